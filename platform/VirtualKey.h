// The key codes of the program's key model that it uses by name: the place of
// a key on the keyboard, whatever the layout (KeyPositions holds them all).
#pragma once

#include <QtGlobal>

namespace VirtualKey {

inline constexpr quint16 f = 3;
inline constexpr quint16 e = 14;
inline constexpr quint16 v = 9;
inline constexpr quint16 returnKey = 36;
inline constexpr quint16 comma = 43;
inline constexpr quint16 tab = 48;
inline constexpr quint16 space = 49;
inline constexpr quint16 deleteKey = 51;  // Backspace
inline constexpr quint16 escape = 53;
inline constexpr quint16 keypadEnter = 76;
inline constexpr quint16 f10 = 109;
inline constexpr quint16 menu = 110;  // the context-menu key
inline constexpr quint16 insert = 114;  // where Help sits on Apple keyboards
inline constexpr quint16 forwardDelete = 117;  // Delete
inline constexpr quint16 f2 = 120;
inline constexpr quint16 left = 123;
inline constexpr quint16 right = 124;
inline constexpr quint16 down = 125;
inline constexpr quint16 up = 126;

// The digit 1…9 of a key on the main block, or 0 for any other key (the keypad's
// digits among them).
constexpr int digit(quint16 code)
{
    switch (code) {
    case 18: return 1;
    case 19: return 2;
    case 20: return 3;
    case 21: return 4;
    case 23: return 5;
    case 22: return 6;
    case 26: return 7;
    case 28: return 8;
    case 25: return 9;
    default: return 0;
    }
}

}  // namespace VirtualKey
