// Key presses as the program's key model sees them: the key's code by its place
// on the keyboard, the modifier flags, and what the key types without modifiers.
// Used wherever a widget turns a key event into a combination or a command.
#pragma once

#include "platform/Modifiers.h"

#include <QString>
#include <Qt>

#include <memory>
#include <optional>

class QKeyEvent;
class X11Keymap;

struct KeyPress {
    quint16 code = 0;
    quint64 flags = 0;
    // The text the key types with no modifiers applied; none for keys that type nothing.
    std::optional<QString> chars;

    bool operator==(const KeyPress&) const = default;
};

class KeyInput final {
public:
    // Reads keys through the key mapping of the X display the application is
    // on, followed as it changes; off X11, by their place on a US keyboard.
    KeyInput();
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // True for a press of a modifier or lock key alone, which is no key press of its own.
    static bool isModifier(const QKeyEvent& event);
    // The press as the model sees it, or none for a key the model has no code for.
    std::optional<KeyPress> read(const QKeyEvent& event) const;
    static quint64 flags(Qt::KeyboardModifiers held);

private:
    std::unique_ptr<X11Keymap> keymap_;
};
