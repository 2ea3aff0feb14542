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
    // Shift+Insert: pastes the clipboard in GTK and Qt fields and the primary
    // selection in terminals, where Ctrl+V is a control character. Any thread.
    void typePaste();

private:
    WaylandConnection& connection_;
    wl_proxy* keyboard_ = nullptr;
    unsigned shiftMask_ = 0;
};
