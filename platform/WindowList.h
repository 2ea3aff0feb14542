// The compositor's list of windows where the X11 one does not reach (a Wayland
// session): which application's window is active, and activating one. The
// wlroots window list serves, or a compositor's own protocol (KWin's).
#pragma once

#include <QString>

#include <optional>

class WindowList {
public:
    virtual ~WindowList() = default;

    // The app id of the active window; none when no window is active or it has no id. Any thread.
    virtual std::optional<QString> activeAppId() = 0;
    // The process of the active window; 0 when none is active or the compositor does not tell. Any thread.
    virtual quint32 activePid() { return 0; }
    // The active window as a number that stays the same while it is open; 0 when none is active. Any thread.
    virtual quint64 activeWindow() = 0;
    // Asks the compositor to activate a window activeWindow() gave, if it is still open.
    virtual void activate(quint64 window) = 0;
};
