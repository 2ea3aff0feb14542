// The desktop around the program in a Wayland session: the application in front
// from the compositor's list of windows, where it has one (without it, no source
// application is recorded). The program's own windows run through Xwayland, so
// the installed applications and activating an Xwayland window are the X11
// workspace's.
#pragma once

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"

class WindowList;

class WaylandWorkspace final : public Workspace {
public:
    WaylandWorkspace(WindowList& windows, Workspace& xwayland);

    std::optional<AppIdentity> frontmost() override;
    bool frontIsSelf() override;
    // An Xwayland window by its X11 id, a Wayland one by a number marked as such.
    WindowHandle activeWindow() override;
    void activate(WindowHandle window) override;

    bool isInstalled(const QString& id) override { return xwayland_.isInstalled(id); }
    std::optional<QString> displayName(const QString& id) override { return xwayland_.displayName(id); }
    QIcon icon(const QString& id) override { return xwayland_.icon(id); }
    QList<AppIdentity> installedApps() override { return xwayland_.installedApps(); }

private:
    WindowList& windows_;
    Workspace& xwayland_;
    // Matches the app ids the compositor reports to installed entries.
    DesktopEntries entries_;
};
