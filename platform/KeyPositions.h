// Where each key of the program's key model sits on a PC keyboard: its X
// keycode (evdev numbering) and, for events that carry no keycode, the Qt key a
// US layout reports for it. Positions, not letters, so the layout does not matter.
#pragma once

#include <QString>

#include <optional>

class KeyPositions final {
public:
    KeyPositions() = delete;

    // The model's key code of the key at an X keycode, or none.
    static std::optional<quint16> codeOfXKey(quint32 keycode);
    // The X keycode of a model key code, or none.
    static std::optional<quint32> xKeyOfCode(quint32 code);
    // The model's key code of a Qt key as a US layout produces it, shifted or not.
    static std::optional<quint16> codeOfQtKey(int key);
    // The Qt key of a model key code on a US layout, unshifted; 0 when it has none.
    static int qtKeyOfCode(quint32 code);
    // What the key types on a US layout without modifiers, or none.
    static std::optional<QString> usText(quint16 code);
};
