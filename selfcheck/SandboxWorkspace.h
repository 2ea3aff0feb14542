// The desktop as the self-check sees it: no application in front, no windows,
// nothing installed. The checks name the front application themselves.
#pragma once

#include "platform/Workspace.h"

class SandboxWorkspace final : public Workspace {
public:
    QList<AppIdentity> installedApps() override { return {}; }
    std::optional<AppIdentity> frontmost() override { return std::nullopt; }
    bool frontIsSelf() override { return false; }
    WindowHandle activeWindow() override { return 0; }
    void activate(WindowHandle) override {}
    bool isInstalled(const QString&) override { return false; }
    std::optional<QString> displayName(const QString&) override { return std::nullopt; }
    QIcon icon(const QString&) override { return {}; }
};
