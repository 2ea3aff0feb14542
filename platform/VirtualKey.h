// The program's own model of a key press: the virtual key codes (the physical
// key position, whatever the layout) and modifier flags that the panel's key
// table and the stored shortcuts speak, translated from Qt's key events.
#pragma once

#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace VirtualKey {

// Key codes used by name in the program.
inline constexpr quint16 f = 3;
inline constexpr quint16 returnKey = 36;
inline constexpr quint16 comma = 43;
inline constexpr quint16 tab = 48;
inline constexpr quint16 space = 49;
inline constexpr quint16 deleteKey = 51;  // Backspace
inline constexpr quint16 escape = 53;
inline constexpr quint16 keypadEnter = 76;
inline constexpr quint16 forwardDelete = 117;  // Delete
inline constexpr quint16 left = 123;
inline constexpr quint16 right = 124;
inline constexpr quint16 down = 125;
inline constexpr quint16 up = 126;

// Modifier flags. Ctrl is the command key here, Super the control key and Alt
// the option key.
inline constexpr quint64 shift = 0x20000;
inline constexpr quint64 control = 0x40000;
inline constexpr quint64 option = 0x80000;
inline constexpr quint64 command = 0x100000;
inline constexpr quint64 modifierMask = shift | control | option | command;

// The key of the digit 1…9 on the main block, or 0 for another code.
int digit(quint16 code);

// The virtual key code of a key event: from the X11 key code when the event has
// one (so the position counts, not the layout), else from Qt's key. None for a
// key the model has no code for (a modifier pressed alone, for instance).
std::optional<quint16> code(const QKeyEvent& event);
// The modifier flags of a key event.
quint64 flags(const QKeyEvent& event);

}  // namespace VirtualKey
