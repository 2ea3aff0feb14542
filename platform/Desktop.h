// The system parts for the session the program runs in, made once at start as
// DesktopCapabilities chooses them from the session's facts: in a Wayland session
// whose compositor offers data-control, the clipboard goes through it, the front
// application through its window list where it offers one, and the paste keystroke
// through KWin's fake input or a virtual keyboard where it offers one. Everything else (X11 sessions,
// and desktops such as GNOME that bridge Wayland copies to Xwayland) goes through X11.
#pragma once

#include "platform/DesktopCapabilities.h"

#include <functional>
#include <memory>

class Keyboard;
class Pasteboard;
class RemoteDesktopPortal;
class WaylandSession;
class Workspace;
class X11Workspace;

class Desktop final {
public:
    // Probes the session: in a Wayland one through the connection made here and
    // kept for the clipboard, so that the program opens a single one.
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Pasteboard& clipboard() { return *clipboard_; }
    Workspace& workspace() { return *workspace_; }
    Keyboard& keyboard() { return *keyboard_; }
    // The primary selection, which terminals paste with the paste keystroke.
    Pasteboard& primary() { return *primary_; }
    // The primary selection as other clients' selected text is read from it; none
    // in a Wayland session whose data-control has no primary selection.
    Pasteboard* selectedText() { return selectedText_.get(); }
    // The RemoteDesktop portal the keyboard types through once the user allows it;
    // none where the desktop does not offer it.
    RemoteDesktopPortal* remoteDesktop() { return remoteDesktop_.get(); }
    // What the parts made here can do, chosen from what their backends found.
    const DesktopCapabilities& capabilities() const { return capabilities_; }
    const SessionFacts& facts() const { return capabilities_.facts(); }
    // Told on this thread when the compositor dropped the Wayland connection
    // (false; it is being made again) and when it was made again (true).
    std::function<void(bool connected)> onWaylandConnection;

private:
    DesktopCapabilities capabilities_;
    // The program's own windows are X11 ones in every session (Xwayland under Wayland).
    std::unique_ptr<X11Workspace> x11Workspace_;
    std::unique_ptr<WaylandSession> session_;
    std::unique_ptr<Pasteboard> clipboard_;
    std::unique_ptr<Pasteboard> primary_;
    std::unique_ptr<Pasteboard> selectedText_;
    std::unique_ptr<Workspace> waylandWorkspace_;
    Workspace* workspace_ = nullptr;
    std::unique_ptr<RemoteDesktopPortal> remoteDesktop_;
    std::unique_ptr<Keyboard> keyboard_;
};
