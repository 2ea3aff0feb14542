// Everything this program speaks to a Wayland compositor over its own
// connection: the clipboard, the list of windows and a keyboard (a virtual one,
// or KWin's fake input). Make the parts
// that listen (pasteboard, keyboard), then start(): events flow from then on.
#pragma once

#include "platform/wayland/DataControl.h"
#include "platform/wayland/KWinFakeInput.h"
#include "platform/wayland/PlasmaWindows.h"
#include "platform/wayland/Toplevels.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"

class WaylandSession final {
public:
    // $WAYLAND_DISPLAY, or the socket named.
    explicit WaylandSession(const QByteArray& socket = {});
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    bool connected() const { return connection_.connected(); }
    void start() { connection_.start(); }

    WaylandConnection& connection() { return connection_; }
    DataControl& clipboard() { return clipboard_; }
    Toplevels& toplevels() { return toplevels_; }
    PlasmaWindows& plasmaWindows() { return plasmaWindows_; }
    VirtualKeyboard& keyboard() { return keyboard_; }
    KWinFakeInput& fakeInput() { return fakeInput_; }

private:
    // Declared first: it outlives the parts, which destroy their objects on it.
    WaylandConnection connection_;
    DataControl clipboard_;
    Toplevels toplevels_;
    PlasmaWindows plasmaWindows_;
    VirtualKeyboard keyboard_;
    KWinFakeInput fakeInput_;
};
