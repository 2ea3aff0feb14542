// What the session offers this program, found once at start: the kind of
// session, the compositor that runs it and the protocols it advertises, whether
// an X display (Xorg or Xwayland) answers with XTEST, and which global-shortcut
// services listen on the session bus. DesktopCapabilities chooses from these.
#pragma once

#include "platform/Session.h"

#include <QByteArrayList>
#include <QProcessEnvironment>

class WaylandConnection;

enum class Compositor {
    none,      // an X11 session
    sway,
    hyprland,
    wlroots,   // another compositor on wlroots
    kwin,      // KDE Plasma
    mutter,    // GNOME
    cosmic,
    other,
};

struct SessionFacts {
    Session::Kind session = Session::Kind::x11;
    Compositor compositor = Compositor::none;
    // The global interfaces the compositor advertises.
    QByteArrayList globals;
    // An X display answers: the program's windows can open (through Xwayland under Wayland).
    bool xDisplay = false;
    // It has XTEST, which types into X11 windows.
    bool xtest = false;
    // KDE's global shortcut service (kglobalaccel) is on the session bus.
    bool kglobalaccel = false;
    // The GlobalShortcuts portal is offered (GNOME 48 and later, Hyprland).
    bool shortcutsPortal = false;
    // The RemoteDesktop portal is offered (GNOME): it types into every window once the user allows it.
    bool remoteDesktopPortal = false;
    // sway's control socket is named: it places the program's windows where asked.
    bool swayControl = false;

    bool operator==(const SessionFacts&) const = default;

    bool offers(const char* global) const { return globals.contains(QByteArray(global)); }
    // Watching and writing the clipboard without focus.
    bool dataControl() const { return offers("zwlr_data_control_manager_v1") || offers("ext_data_control_manager_v1"); }

    // The compositor as the session names it (XDG_CURRENT_DESKTOP), else as the
    // protocols only it advertises tell; none in an X11 session.
    static Compositor compositorOf(Session::Kind session, const QProcessEnvironment& environment, const QByteArrayList& globals);
    // Asks the display, the compositor and the session bus. The compositor's
    // globals are read on the connection given: the one the program keeps, so that
    // it opens a single one; null in an X11 session or when no compositor answered.
    static SessionFacts probe(const WaylandConnection* connection);
    // The same for a short run that keeps no connection (the status report): in a
    // Wayland session it opens one for the probe alone.
    static SessionFacts probeOnce();
};
