// The desktop around the program on X11: the application of the active window
// (as the window manager announces it), the installed applications from their
// desktop entries, and activating a window through the window manager.
#pragma once

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"
#include "platform/x11/Xcb.h"

#include <QSocketNotifier>

#include <memory>

class X11Workspace final : public Workspace {
public:
    X11Workspace();

    std::optional<AppIdentity> frontmost() override;
    bool frontIsSelf() override;
    WindowHandle activeWindow() override;
    void activate(WindowHandle window) override;

    bool isInstalled(const QString& id) override;
    std::optional<QString> displayName(const QString& id) override;
    QList<AppIdentity> installedApps() override;
    QIcon icon(const QString& id) override;

private:
    struct Window {
        std::optional<AppIdentity> app;
        quint32 pid = 0;
    };

    // Follows the window manager's changes of the active window, without waiting.
    void pump();
    void noteFrontChange();
    const Window& active();
    Window describe(xcb_window_t window);

    Xcb xcb_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool frontChangePending_ = false;
    xcb_atom_t activeAtom_ = XCB_NONE;
    xcb_window_t active_ = XCB_NONE;
    bool activeKnown_ = false;
    // What the active window was found to be, until the window manager next announces one.
    Window current_;
    DesktopEntries entries_;
};
