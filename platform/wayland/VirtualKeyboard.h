// A keyboard of this program's own through zwp virtual-keyboard, for typing the
// paste keystroke into the focused window. The device is made once and kept:
// a compositor may drop keys sent right after a device appears.
#pragma once

class WaylandConnection;
struct wl_proxy;

class VirtualKeyboard final {
public:
    explicit VirtualKeyboard(WaylandConnection& connection);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // False when the compositor offers no virtual keyboards.
    bool available() const { return keyboard_ != nullptr; }
    // Ctrl+V: pastes in Wayland-native text fields. Any thread.
    void typePaste();

private:
    WaylandConnection& connection_;
    wl_proxy* keyboard_ = nullptr;
    unsigned controlMask_ = 0;
};
