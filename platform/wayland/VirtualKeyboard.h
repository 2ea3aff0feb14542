// A keyboard of this program's own through zwp virtual-keyboard, for typing the
// paste keystroke into the focused window. The device is made once and kept:
// a compositor may drop keys sent right after a device appears (and a new one
// is made only when the connection is made again).
#pragma once

#include "platform/KeyTyper.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandObject.h"

#include <mutex>

struct zwp_virtual_keyboard_v1;

class VirtualKeyboard final : public WaylandConnection::Part, public KeyTyper {
public:
    explicit VirtualKeyboard(WaylandConnection& connection);
    ~VirtualKeyboard() override;
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // False when the compositor offered no virtual keyboards at start.
    bool available() const override { return available_; }
    void typePaste() override;

    // Makes the device on the connection as it is now; lets it go.
    void attach() override;
    void detach() override;

private:
    WaylandConnection& connection_;
    bool available_ = false;
    std::mutex mutex_;
    WaylandObject<zwp_virtual_keyboard_v1> keyboard_;
    unsigned shiftMask_ = 0;
};
