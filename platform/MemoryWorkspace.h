// A desktop held in memory: the self-check's sandbox, where nothing is in front
// and nothing installed, and the stand-in for the desktop in tests of logic. Its
// owner sets what it answers; the windows it is asked to activate are recorded.
#pragma once

#include "platform/Workspace.h"

#include <QMap>

class MemoryWorkspace final : public Workspace {
public:
    std::optional<AppIdentity> frontmost() override { return front; }
    bool frontIsSelf() override;
    WindowHandle activeWindow() override { return active; }
    void activate(WindowHandle window) override { activated.append(window); }

    bool isInstalled(const QString& id) override { return installed.contains(id); }
    std::optional<QString> displayName(const QString& id) override;
    // A plain square for an installed application.
    QIcon icon(const QString& id) override;
    QList<AppIdentity> installedApps() override;

    std::optional<AppIdentity> front;
    bool selfInFront = false;
    WindowHandle active = 0;
    // Display names by desktop-entry id.
    QMap<QString, QString> installed;
    QList<WindowHandle> activated;
    // How often it was asked whether this program is in front.
    int selfChecks = 0;
};
