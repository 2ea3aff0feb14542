// A desktop for the panel's tests: which window is in front is set by the test,
// and the windows the panel hands the keyboard to are recorded.
#pragma once

#include "platform/Workspace.h"

#include <QList>
#include <QSet>

class FakeWorkspace final : public Workspace {
public:
    std::optional<AppIdentity> frontmost() override { return std::nullopt; }
    bool frontIsSelf() override { return self; }
    WindowHandle activeWindow() override { return front; }
    void activate(WindowHandle window) override { activated.append(window); }
    bool isInstalled(const QString& id) override { return installed.contains(id); }
    std::optional<QString> displayName(const QString& id) override
    {
        return installed.contains(id) ? std::optional<QString>(id) : std::nullopt;
    }
    QIcon icon(const QString&) override { return {}; }

    WindowHandle front = 0;
    bool self = false;
    QList<WindowHandle> activated;
    QSet<QString> installed;
};
