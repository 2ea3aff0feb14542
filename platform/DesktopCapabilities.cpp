#include "platform/DesktopCapabilities.h"

namespace {

using State = CapabilityState;

CapabilityChoice choice(Capability capability, State state, Mechanism mechanism)
{
    return {capability, state, mechanism, Obstacle::none};
}

CapabilityChoice none(Capability capability)
{
    return {capability, State::unavailable, Mechanism::none, Obstacle::none};
}

// The clipboard: the X11 one, data-control, or Xwayland's, which GNOME hands
// Wayland copies to and other compositors only their Xwayland applications' ones.
CapabilityChoice recording(const SessionFacts& facts)
{
    if (facts.session == Session::Kind::x11)
        return facts.xDisplay ? choice(Capability::recording, State::working, Mechanism::x11) : none(Capability::recording);
    if (facts.dataControl())
        return choice(Capability::recording, State::working, Mechanism::dataControl);
    if (!facts.xDisplay)
        return none(Capability::recording);
    return choice(Capability::recording, facts.compositor == Compositor::mutter ? State::working : State::xwaylandOnly,
        Mechanism::xwayland);
}

// The front application: the Wayland window list (KWin's own on KWin) goes with the
// Wayland clipboard; without it the X11 one serves, which under Wayland knows
// Xwayland windows only.
CapabilityChoice frontApp(const SessionFacts& facts, bool waylandClipboard)
{
    if (facts.session == Session::Kind::x11)
        return facts.xDisplay ? choice(Capability::frontApp, State::working, Mechanism::x11) : none(Capability::frontApp);
    if (waylandClipboard && facts.offers("zwlr_foreign_toplevel_manager_v1"))
        return choice(Capability::frontApp, State::working, Mechanism::foreignToplevel);
    const bool kwin = facts.compositor == Compositor::kwin;
    if (waylandClipboard && kwin && facts.offers("org_kde_plasma_window_management"))
        return choice(Capability::frontApp, State::working, Mechanism::plasmaWindows);
    CapabilityChoice x11 = facts.xDisplay ? choice(Capability::frontApp, State::xwaylandOnly, Mechanism::xwayland)
                                          : none(Capability::frontApp);
    if (kwin && !facts.offers("org_kde_plasma_window_management"))
        x11.obstacle = Obstacle::desktopEntry;
    return x11;
}

// The paste keystroke goes with the clipboard: a virtual keyboard (KWin's fake input
// on KWin) beside the Wayland one, XTEST beside an X11 one, which under Wayland
// reaches Xwayland windows only.
CapabilityChoice pasteKeystroke(const SessionFacts& facts, bool waylandClipboard)
{
    if (waylandClipboard) {
        const bool kwin = facts.compositor == Compositor::kwin;
        if (kwin && facts.offers("org_kde_kwin_fake_input"))
            return choice(Capability::pasteKeystroke, State::working, Mechanism::kwinFakeInput);
        if (facts.offers("zwp_virtual_keyboard_manager_v1"))
            return choice(Capability::pasteKeystroke, State::working, Mechanism::virtualKeyboard);
        CapabilityChoice refused = none(Capability::pasteKeystroke);
        if (kwin)
            refused.obstacle = Obstacle::desktopEntry;
        return refused;
    }
    if (!facts.xDisplay || !facts.xtest)
        return none(Capability::pasteKeystroke);
    return choice(Capability::pasteKeystroke,
        facts.session == Session::Kind::x11 ? State::working : State::xwaylandOnly, Mechanism::xtest);
}

// Where the user chose the RemoteDesktop portal (GNOME), it types into every
// window once the desktop has asked the user; XTEST serves Xwayland ones meanwhile.
CapabilityChoice remoteDesktop(const SessionFacts& facts, const LiveFacts& live, const CapabilityChoice& xtest)
{
    if (!facts.remoteDesktopPortal || !live.remoteDesktopChosen)
        return xtest;
    return choice(Capability::pasteKeystroke, live.remoteDesktopGranted ? State::working : State::needsPermission,
        Mechanism::remoteDesktopPortal);
}

// X11 grabs in an X11 session. In a Wayland one a grab fires only while an Xwayland
// window has the keyboard, so there it is KDE's service or the portal, or the user
// binds the keys in the desktop.
CapabilityChoice hotKeys(const SessionFacts& facts, const LiveFacts& live)
{
    CapabilityChoice keys = none(Capability::hotKeys);
    if (facts.session == Session::Kind::x11) {
        if (facts.xDisplay)
            keys = choice(Capability::hotKeys, State::working, Mechanism::x11);
    } else if (facts.compositor == Compositor::kwin && facts.kglobalaccel) {
        keys = choice(Capability::hotKeys, State::working, Mechanism::kglobalaccel);
    } else if (facts.shortcutsPortal) {
        keys = choice(Capability::hotKeys, live.hotKeysGranted ? State::working : State::needsPermission,
            Mechanism::shortcutsPortal);
    }
    if (keys.state == State::working && live.hotKeysTaken)
        keys.state = State::taken;
    return keys;
}

// The next clip is handed out as the paste key is pressed (an X11 grab, which under
// Wayland sees the keys of Xwayland windows only, and needs the keystroke's XTEST)
// or as the Wayland clipboard is read, which needs the copies alone: every
// application that pastes reads it, whatever types the user's keys.
CapabilityChoice sequentialPaste(const CapabilityChoice& recording, const CapabilityChoice& typing, Session::Kind session)
{
    if (recording.mechanism == Mechanism::dataControl)
        return choice(Capability::sequentialPaste, recording.state, Mechanism::dataControl);
    if (!recording.serves() || !typing.serves())
        return none(Capability::sequentialPaste);
    const Mechanism mechanism = session == Session::Kind::x11 ? Mechanism::x11 : Mechanism::xwayland;
    const bool both = recording.state == State::working && typing.state == State::working;
    return choice(Capability::sequentialPaste, both ? State::working : State::xwaylandOnly, mechanism);
}

// The program's windows are X11 ones everywhere; sway centres a managed one, so
// there it is placed through sway's control socket.
CapabilityChoice panel(const SessionFacts& facts)
{
    if (!facts.xDisplay)
        return none(Capability::panel);
    if (facts.session == Session::Kind::x11)
        return choice(Capability::panel, State::working, Mechanism::x11);
    return choice(Capability::panel, State::working, facts.swayControl ? Mechanism::swayControl : Mechanism::xwayland);
}

}  // namespace

DesktopCapabilities::DesktopCapabilities()
{
    for (const Capability capability : {Capability::recording, Capability::frontApp, Capability::pasteKeystroke,
             Capability::hotKeys, Capability::sequentialPaste, Capability::panel})
        choices_ << none(capability);
}

DesktopCapabilities DesktopCapabilities::choose(const SessionFacts& facts, const LiveFacts& live)
{
    DesktopCapabilities chosen;
    chosen.facts_ = facts;
    chosen.live_ = live;
    QList<CapabilityChoice>& choices = chosen.choices_;
    choices[int(Capability::recording)] = recording(facts);
    const bool waylandClipboard = choices[int(Capability::recording)].mechanism == Mechanism::dataControl;
    choices[int(Capability::frontApp)] = frontApp(facts, waylandClipboard);
    // The paste key is watched through the X display whichever way the keystroke goes.
    const CapabilityChoice tapReach = pasteKeystroke(facts, waylandClipboard);
    choices[int(Capability::pasteKeystroke)] = remoteDesktop(facts, live, tapReach);
    choices[int(Capability::hotKeys)] = hotKeys(facts, live);
    choices[int(Capability::panel)] = panel(facts);
    // What goes through the program's own Wayland connection stops with it.
    if (live.waylandLost) {
        for (CapabilityChoice& choice : choices) {
            if (choice.mechanism == Mechanism::dataControl || choice.mechanism == Mechanism::foreignToplevel
                || choice.mechanism == Mechanism::virtualKeyboard || choice.mechanism == Mechanism::kwinFakeInput
                || choice.mechanism == Mechanism::plasmaWindows)
                choice.state = State::unavailable;
        }
    }
    const bool portalTypes = choices[int(Capability::pasteKeystroke)].mechanism == Mechanism::remoteDesktopPortal;
    choices[int(Capability::sequentialPaste)] = sequentialPaste(choices[int(Capability::recording)],
        portalTypes ? tapReach : choices[int(Capability::pasteKeystroke)], facts.session);
    return chosen;
}

bool DesktopCapabilities::canType() const
{
    // While the portal's question waits, XTEST still types into Xwayland applications.
    const CapabilityChoice& typing = (*this)[Capability::pasteKeystroke];
    return typing.serves()
        || (typing.mechanism == Mechanism::remoteDesktopPortal && facts_.session == Session::Kind::wayland
            && facts_.xDisplay && facts_.xtest);
}
