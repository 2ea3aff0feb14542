// What this program can do in the running session, capability by capability:
// the mechanism that serves it and how far it reaches. It is chosen here, in one
// place, from what the session's backends report; the parts that act (the
// clipboard, the keyboard and the window list of Desktop, the global keys, the
// panel's placement) are made from it, and everything that tells the user
// (the settings window, its notes, alerts, "--status") words it. Nothing else
// decides. Plain values: no system calls.
#pragma once

#include "platform/SessionFacts.h"

#include <QList>

enum class Capability { recording, frontApp, pasteKeystroke, hotKeys, sequentialPaste, panel };

enum class CapabilityState {
    working,
    // Works for applications running under Xwayland, not for Wayland-native ones.
    xwaylandOnly,
    // Waits for the user to agree in a question of the desktop's.
    needsPermission,
    // Another program holds a key combination the user chose.
    taken,
    unavailable,
};

enum class Mechanism {
    none,
    x11,              // the X11 display of an X11 session
    xwayland,         // the X11 display Xwayland gives a Wayland session
    dataControl,      // the Wayland clipboard, watched and written without focus
    foreignToplevel,  // the Wayland window list
    plasmaWindows,    // KWin's window management
    xtest,            // keystrokes typed through the X display's XTEST extension
    virtualKeyboard,  // keystrokes typed on a Wayland virtual keyboard
    kwinFakeInput,    // keystrokes typed through KWin's fake input
    kglobalaccel,     // KDE's shortcut service
    shortcutsPortal,  // the GlobalShortcuts portal
    swayControl,      // an Xwayland window placed through sway's control socket
    remoteDesktopPortal,  // keystrokes typed through the RemoteDesktop portal, once the user allows it
};

// Why the desktop keeps a mechanism it has from this program.
enum class Obstacle {
    none,
    // KWin offers its privileged protocols only to a program that a desktop entry
    // names by its absolute path and lists them for (X-KDE-Wayland-Interfaces).
    desktopEntry,
};

struct CapabilityChoice {
    Capability capability = Capability::recording;
    CapabilityState state = CapabilityState::unavailable;
    Mechanism mechanism = Mechanism::none;
    Obstacle obstacle = Obstacle::none;

    bool operator==(const CapabilityChoice&) const = default;
    // It does something, if only for some applications.
    bool serves() const { return state == CapabilityState::working || state == CapabilityState::xwaylandOnly; }
};

// What the running program learns after start from the parts it made.
struct LiveFacts {
    // The compositor dropped the program's Wayland connection and it could not be made again.
    bool waylandLost = false;
    // The shortcuts portal has bound the keys (it asks the user first).
    bool hotKeysGranted = false;
    // Another program holds one of the combinations the user chose.
    bool hotKeysTaken = false;
    // The user chose to type through the RemoteDesktop portal, and the desktop has allowed it.
    bool remoteDesktopChosen = false;
    bool remoteDesktopGranted = false;

    bool operator==(const LiveFacts&) const = default;
};

class DesktopCapabilities final {
public:
    // Nothing works: no session was looked at.
    DesktopCapabilities();

    static DesktopCapabilities choose(const SessionFacts& facts, const LiveFacts& live = {});

    const CapabilityChoice& operator[](Capability capability) const { return choices_.at(int(capability)); }
    // The six capabilities, in the order of the enumeration.
    const QList<CapabilityChoice>& all() const { return choices_; }
    const SessionFacts& facts() const { return facts_; }
    const LiveFacts& live() const { return live_; }
    // The paste keystroke can be typed into some application: what the accessibility
    // permission stands for, and what the paster and sequential paste need.
    bool canType() const;
    // The clipboard is the Wayland one (data-control) rather than an X11 display's.
    bool waylandClipboard() const { return (*this)[Capability::recording].mechanism == Mechanism::dataControl; }
    // Started outside any desktop: no display of either kind answers.
    bool noDisplay() const { return facts_.session == Session::Kind::x11 && !facts_.xDisplay; }

    bool operator==(const DesktopCapabilities&) const = default;

private:
    SessionFacts facts_;
    LiveFacts live_;
    QList<CapabilityChoice> choices_;
};
