// Key presses as the program's key model sees them: the key's code by its place
// on the keyboard, the modifier flags, and what the key types without modifiers.
// Used wherever a widget turns a key event into a combination or a command.
#pragma once

#include "platform/Modifiers.h"

#include <QString>
#include <Qt>

#include <optional>

class QKeyEvent;

struct KeyPress {
    quint16 code = 0;
    quint64 flags = 0;
    // The text the key types with no modifiers applied; none for keys that type nothing.
    std::optional<QString> chars;

    bool operator==(const KeyPress&) const = default;
};

class KeyInput final {
public:
    KeyInput() = delete;

    // True for a press of a modifier or lock key alone, which is no key press of its own.
    static bool isModifier(const QKeyEvent& event);
    // The press as the model sees it, or none for a key the model has no code for.
    static std::optional<KeyPress> read(const QKeyEvent& event);
    static quint64 flags(Qt::KeyboardModifiers held);
};
