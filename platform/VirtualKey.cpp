/*
 * Translates Qt key events into the key codes and modifier flags of the program's key model. On
 * X11, code first looks up the native scan code, which tells the key's place whatever the layout;
 * otherwise, or when that finds nothing, it looks up the Qt key as a US keyboard would place it.
 * An event that neither table knows gives no code. Modifiers are translated separately by flags,
 * so a shifted key keeps the code of its place.
 */
#include "platform/VirtualKey.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

namespace VirtualKey {

namespace {

// Linux input (evdev) key codes to virtual key codes; X servers number keys as
// evdev + 8.
const QHash<quint32, quint16>& byEvdev()
{
    // The code 0 is a real key here (evdev 30, the A key), so a missing key has to be told by the
    // lookup failing, not by a zero.
    static const QHash<quint32, quint16> table = {
        {1, escape}, {2, 18}, {3, 19}, {4, 20}, {5, 21}, {6, 23}, {7, 22}, {8, 26}, {9, 28}, {10, 25}, {11, 29},
        {12, 27}, {13, 24}, {14, deleteKey}, {15, tab}, {16, 12}, {17, 13}, {18, 14}, {19, 15}, {20, 17}, {21, 16},
        {22, 32}, {23, 34}, {24, 31}, {25, 35}, {26, 33}, {27, 30}, {28, returnKey}, {30, 0}, {31, 1}, {32, 2},
        {33, f}, {34, 5}, {35, 4}, {36, 38}, {37, 40}, {38, 37}, {39, 41}, {40, 39}, {41, 50}, {43, 42}, {44, 6},
        {45, 7}, {46, 8}, {47, 9}, {48, 11}, {49, 45}, {50, 46}, {51, comma}, {52, 47}, {53, 44}, {55, 67},
        {57, space}, {59, 122}, {60, 120}, {61, 99}, {62, 118}, {63, 96}, {64, 97}, {65, 98}, {66, 100}, {67, 101},
        {68, 109}, {71, 89}, {72, 91}, {73, 92}, {74, 78}, {75, 86}, {76, 87}, {77, 88}, {78, 69}, {79, 83},
        {80, 84}, {81, 85}, {82, 82}, {83, 65}, {86, 10}, {87, 103}, {88, 111}, {96, keypadEnter}, {98, 75},
        {102, 115}, {103, up}, {104, 116}, {105, left}, {106, right}, {107, 119}, {108, down}, {109, 121},
        {111, forwardDelete}, {117, 81}, {138, 114},
        // The yen and ro keys of Japanese keyboards.
        {124, 93}, {89, 94},
    };
    return table;
}

// Qt keys to virtual key codes, by the US layout, for events without an X11
// key code (other platforms, synthesised events).
const QHash<int, quint16>& byQtKey()
{
    static const QHash<int, quint16> table = [] {
        // Both characters of a US key lead to one code, as minus and underscore both give 27,
        // because Qt reports the shifted character as the key. Backtab is what Qt reports for
        // Shift+Tab.
        QHash<int, quint16> keys = {
            {Qt::Key_Escape, escape}, {Qt::Key_Return, returnKey}, {Qt::Key_Enter, keypadEnter},
            {Qt::Key_Tab, tab}, {Qt::Key_Backtab, tab}, {Qt::Key_Space, space}, {Qt::Key_Backspace, deleteKey},
            {Qt::Key_Delete, forwardDelete}, {Qt::Key_Left, left}, {Qt::Key_Right, right}, {Qt::Key_Down, down},
            {Qt::Key_Up, up}, {Qt::Key_Home, 115}, {Qt::Key_End, 119}, {Qt::Key_PageUp, 116},
            {Qt::Key_PageDown, 121}, {Qt::Key_Help, 114},
            {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27}, {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24},
            {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33}, {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30},
            {Qt::Key_Semicolon, 41}, {Qt::Key_Colon, 41}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39},
            {Qt::Key_QuoteLeft, 50}, {Qt::Key_AsciiTilde, 50}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42},
            {Qt::Key_Comma, comma}, {Qt::Key_Less, comma}, {Qt::Key_Period, 47}, {Qt::Key_Greater, 47},
            {Qt::Key_Slash, 44}, {Qt::Key_Question, 44},
            // Shifted digits, as a US keyboard types them.
            {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
            {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26}, {Qt::Key_Asterisk, 28},
            {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29},
        };
        // Indexed by the digit, which relies on Qt numbering these keys consecutively. The codes
        // themselves are not in order: 5 has 23 and 6 has 22.
        const quint16 digits[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
        for (int i = 0; i < 10; ++i)
            keys.insert(Qt::Key_0 + i, digits[i]);
        // From A to Z, so index 5 (F) gives 3, the same value as the constant f; the two must stay
        // in step.
        const quint16 letters[] = {0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};
        for (int i = 0; i < 26; ++i)
            keys.insert(Qt::Key_A + i, letters[i]);
        // From F1 to F12: index 1 gives 120, which is f2, and index 9 gives 109, which is f10.
        const quint16 functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
        for (int i = 0; i < 12; ++i)
            keys.insert(Qt::Key_F1 + i, functionKeys[i]);
        return keys;
    }();
    return table;
}

bool isX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

int digit(quint16 code)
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

std::optional<quint16> code(const QKeyEvent& event)
{
    const quint32 scanCode = event.nativeScanCode();
    // The subtraction is unsigned, so a scan code below 8 would wrap round to a huge number. X11
    // key code 38 becomes evdev 30 and gives 0.
    if (scanCode > 8 && isX11()) {
        const auto found = byEvdev().constFind(scanCode - 8);
        if (found != byEvdev().constEnd())
            return *found;
    }
    // Also reached on X11, when the scan code is absent or not in the table.
    const auto found = byQtKey().constFind(event.key());
    if (found != byQtKey().constEnd())
        return *found;
    return std::nullopt;
}

quint64 flags(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Modifiers not tested below, such as Qt's keypad modifier, are dropped.
    quint64 result = 0;
    if (modifiers & Qt::ShiftModifier)
        result |= shift;
    // Qt's Control becomes command and Qt's Meta becomes control, so Ctrl+Shift gives shift and
    // command together.
    if (modifiers & Qt::ControlModifier)
        result |= command;
    if (modifiers & Qt::AltModifier)
        result |= option;
    if (modifiers & Qt::MetaModifier)
        result |= control;
    return result;
}

}  // namespace VirtualKey
