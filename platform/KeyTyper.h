// Typing into the focused window where the program cannot post key events
// itself (a Wayland session): a virtual keyboard types today; a compositor's own
// input protocol or the remote-desktop portal may stand in.
#pragma once

class KeyTyper {
public:
    virtual ~KeyTyper() = default;

    // False when nothing can be typed this way in this session.
    virtual bool available() const = 0;
    // Shift+Insert: pastes the clipboard in GTK and Qt fields and the primary
    // selection in terminals, where Ctrl+V is a control character. Any thread.
    virtual void typePaste() = 0;
};
