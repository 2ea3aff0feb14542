/*
 * Holds one table of keys and answers every lookup by scanning it from the top for the first row
 * that matches. Each row ties a model code to an X keycode, up to two Qt keys and the text typed,
 * so the same rows serve both directions of translation. The order of rows therefore matters
 * wherever a value occurs twice, as code 0x72 does. Nothing changes at run time and there is no
 * state to set up first.
 */
#include "platform/KeyPositions.h"

#include <Qt>

#include <array>

namespace {

// One row of the table. A 0 in `key`, `shifted` or `text` means the row has no such value, whereas
// a `code` of 0 is a real key, A.
struct Position {
    // Not unique: 0x72 has a row for Insert and one for Help. Lookups by code take the Insert row
    // because it stands first.
    quint16 code;       // the model's key code
    // For example, Linux numbers the A key 30, so its X keycode is 38.
    quint8 xKey;        // X keycode with the evdev rules (Linux input code + 8)
    // Keypad digits and operators hold 0 here: Qt reports the main row's keys for them, and a
    // second row with Key_1 would make that Qt key ambiguous.
    int key;            // Qt key of the unshifted US key
    // Shift+Tab is the odd case: Qt reports it as Key_Backtab, a key of its own, so it is listed
    // here to lead back to Tab.
    int shifted;        // Qt key with Shift on a US layout, 0 when the same
    // May be a control character: Return, Tab, Backspace, Escape and Delete have text too, so a
    // value here does not mean a printable one.
    char32_t text;      // what it types unshifted on a US layout, 0 for nothing
};

// Letters report the same Qt key with and without Shift.
constexpr std::array positions{
    Position{0x00, 38, Qt::Key_A, 0, U'a'},
    Position{0x01, 39, Qt::Key_S, 0, U's'},
    Position{0x02, 40, Qt::Key_D, 0, U'd'},
    Position{0x03, 41, Qt::Key_F, 0, U'f'},
    Position{0x04, 43, Qt::Key_H, 0, U'h'},
    Position{0x05, 42, Qt::Key_G, 0, U'g'},
    Position{0x06, 52, Qt::Key_Z, 0, U'z'},
    Position{0x07, 53, Qt::Key_X, 0, U'x'},
    Position{0x08, 54, Qt::Key_C, 0, U'c'},
    Position{0x09, 55, Qt::Key_V, 0, U'v'},
    Position{0x0A, 94, 0, 0, U'<'},  // the extra key beside left Shift, absent on US keyboards
    Position{0x0B, 56, Qt::Key_B, 0, U'b'},
    Position{0x0C, 24, Qt::Key_Q, 0, U'q'},
    Position{0x0D, 25, Qt::Key_W, 0, U'w'},
    Position{0x0E, 26, Qt::Key_E, 0, U'e'},
    Position{0x0F, 27, Qt::Key_R, 0, U'r'},
    Position{0x10, 29, Qt::Key_Y, 0, U'y'},
    Position{0x11, 28, Qt::Key_T, 0, U't'},
    Position{0x12, 10, Qt::Key_1, Qt::Key_Exclam, U'1'},
    Position{0x13, 11, Qt::Key_2, Qt::Key_At, U'2'},
    Position{0x14, 12, Qt::Key_3, Qt::Key_NumberSign, U'3'},
    Position{0x15, 13, Qt::Key_4, Qt::Key_Dollar, U'4'},
    Position{0x16, 15, Qt::Key_6, Qt::Key_AsciiCircum, U'6'},
    Position{0x17, 14, Qt::Key_5, Qt::Key_Percent, U'5'},
    Position{0x18, 21, Qt::Key_Equal, Qt::Key_Plus, U'='},
    Position{0x19, 18, Qt::Key_9, Qt::Key_ParenLeft, U'9'},
    Position{0x1A, 16, Qt::Key_7, Qt::Key_Ampersand, U'7'},
    Position{0x1B, 20, Qt::Key_Minus, Qt::Key_Underscore, U'-'},
    Position{0x1C, 17, Qt::Key_8, Qt::Key_Asterisk, U'8'},
    Position{0x1D, 19, Qt::Key_0, Qt::Key_ParenRight, U'0'},
    Position{0x1E, 35, Qt::Key_BracketRight, Qt::Key_BraceRight, U']'},
    Position{0x1F, 32, Qt::Key_O, 0, U'o'},
    Position{0x20, 30, Qt::Key_U, 0, U'u'},
    Position{0x21, 34, Qt::Key_BracketLeft, Qt::Key_BraceLeft, U'['},
    Position{0x22, 31, Qt::Key_I, 0, U'i'},
    Position{0x23, 33, Qt::Key_P, 0, U'p'},
    Position{0x24, 36, Qt::Key_Return, 0, U'\r'},
    Position{0x25, 46, Qt::Key_L, 0, U'l'},
    Position{0x26, 44, Qt::Key_J, 0, U'j'},
    Position{0x27, 48, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, U'\''},
    Position{0x28, 45, Qt::Key_K, 0, U'k'},
    Position{0x29, 47, Qt::Key_Semicolon, Qt::Key_Colon, U';'},
    Position{0x2A, 51, Qt::Key_Backslash, Qt::Key_Bar, U'\\'},
    Position{0x2B, 59, Qt::Key_Comma, Qt::Key_Less, U','},
    Position{0x2C, 61, Qt::Key_Slash, Qt::Key_Question, U'/'},
    Position{0x2D, 57, Qt::Key_N, 0, U'n'},
    Position{0x2E, 58, Qt::Key_M, 0, U'm'},
    Position{0x2F, 60, Qt::Key_Period, Qt::Key_Greater, U'.'},
    Position{0x30, 23, Qt::Key_Tab, Qt::Key_Backtab, U'\t'},
    Position{0x31, 65, Qt::Key_Space, 0, U' '},
    Position{0x32, 49, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, U'`'},
    Position{0x33, 22, Qt::Key_Backspace, 0, U'\b'},
    Position{0x35, 9, Qt::Key_Escape, 0, U'\x1b'},
    Position{0x40, 195, Qt::Key_F17, 0, 0},
    Position{0x41, 91, 0, 0, U'.'},  // keypad keys report the main keys' Qt keys
    Position{0x43, 63, 0, 0, U'*'},
    Position{0x45, 86, 0, 0, U'+'},
    Position{0x4B, 106, 0, 0, U'/'},
    Position{0x4C, 104, Qt::Key_Enter, 0, U'\r'},
    Position{0x4E, 82, 0, 0, U'-'},
    Position{0x4F, 196, Qt::Key_F18, 0, 0},
    Position{0x50, 197, Qt::Key_F19, 0, 0},
    Position{0x51, 125, 0, 0, U'='},
    Position{0x52, 90, 0, 0, U'0'},
    Position{0x53, 87, 0, 0, U'1'},
    Position{0x54, 88, 0, 0, U'2'},
    Position{0x55, 89, 0, 0, U'3'},
    Position{0x56, 83, 0, 0, U'4'},
    Position{0x57, 84, 0, 0, U'5'},
    Position{0x58, 85, 0, 0, U'6'},
    Position{0x59, 79, 0, 0, U'7'},
    Position{0x5A, 198, Qt::Key_F20, 0, 0},
    Position{0x5B, 80, 0, 0, U'8'},
    Position{0x5C, 81, 0, 0, U'9'},
    Position{0x5D, 132, Qt::Key_yen, 0, 0},  // Japanese keyboards
    Position{0x5E, 97, 0, 0, 0},
    Position{0x5F, 129, 0, 0, U','},
    Position{0x60, 71, Qt::Key_F5, 0, 0},
    Position{0x61, 72, Qt::Key_F6, 0, 0},
    Position{0x62, 73, Qt::Key_F7, 0, 0},
    Position{0x63, 69, Qt::Key_F3, 0, 0},
    Position{0x64, 74, Qt::Key_F8, 0, 0},
    Position{0x65, 75, Qt::Key_F9, 0, 0},
    Position{0x66, 131, Qt::Key_Eisu_toggle, 0, 0},
    Position{0x67, 95, Qt::Key_F11, 0, 0},
    Position{0x68, 130, Qt::Key_Kana_Lock, 0, 0},
    Position{0x69, 191, Qt::Key_F13, 0, 0},
    Position{0x6A, 194, Qt::Key_F16, 0, 0},
    Position{0x6B, 192, Qt::Key_F14, 0, 0},
    Position{0x6D, 76, Qt::Key_F10, 0, 0},
    Position{0x6E, 135, Qt::Key_Menu, 0, 0},
    Position{0x6F, 96, Qt::Key_F12, 0, 0},
    Position{0x71, 193, Qt::Key_F15, 0, 0},
    Position{0x72, 118, Qt::Key_Insert, 0, 0},  // Help sits where Insert is,
    Position{0x72, 146, Qt::Key_Help, 0, 0},    // or is a key of its own; Insert is the one grabbed
    Position{0x73, 110, Qt::Key_Home, 0, 0},
    Position{0x74, 112, Qt::Key_PageUp, 0, 0},
    Position{0x75, 119, Qt::Key_Delete, 0, U'\x7f'},
    Position{0x76, 70, Qt::Key_F4, 0, 0},
    Position{0x77, 115, Qt::Key_End, 0, 0},
    Position{0x78, 68, Qt::Key_F2, 0, 0},
    Position{0x79, 117, Qt::Key_PageDown, 0, 0},
    Position{0x7A, 67, Qt::Key_F1, 0, 0},
    Position{0x7B, 113, Qt::Key_Left, 0, 0},
    Position{0x7C, 114, Qt::Key_Right, 0, 0},
    Position{0x7D, 116, Qt::Key_Down, 0, 0},
    Position{0x7E, 111, Qt::Key_Up, 0, 0},
};

// Takes any predicate on a row and returns the first row that satisfies it, or null. The pointer
// leads into the constant table, so it stays valid for the whole run.
const Position* find(auto matches)
{
    for (const Position& position : positions) {
        if (matches(position))
            return &position;
    }
    return nullptr;
}

}  // namespace

// The result is optional because 0 cannot stand for "none": keycode 38 gives code 0, the A key.
// Both 118 (Insert) and 146 (Help) give 0x72, so going back through xKeyOfCode() turns 146 into
// 118.
std::optional<quint16> KeyPositions::codeOfXKey(quint32 keycode)
{
    const Position* found = find([keycode](const Position& p) { return p.xKey == keycode; });
    return found ? std::optional(found->code) : std::nullopt;
}

std::optional<quint32> KeyPositions::xKeyOfCode(quint32 code)
{
    const Position* found = find([code](const Position& p) { return p.code == code; });
    return found ? std::optional<quint32>(found->xKey) : std::nullopt;
}

std::optional<quint16> KeyPositions::codeOfQtKey(int key)
{
    // Must come before the search: 0 marks an absent Qt key in the table, so searching for it
    // would match the very first row through its empty `shifted` and return A.
    if (key == 0)
        return std::nullopt;
    // Matching either column lets a shifted event find its key: Key_Plus and Key_Equal both give
    // 0x18. A keypad 1 arrives as Key_1 and so gives the main row's 0x12, not 0x53.
    const Position* found = find([key](const Position& p) { return p.key == key || p.shifted == key; });
    return found ? std::optional(found->code) : std::nullopt;
}

int KeyPositions::qtKeyOfCode(quint32 code)
{
    // Rows without a Qt key are passed over, so a keypad digit such as 0x53 gives 0, just as an
    // unknown code does. The unshifted key is returned: Key_Exclam, taken through codeOfQtKey(),
    // comes back as Key_1.
    const Position* found = find([code](const Position& p) { return p.code == code && p.key != 0; });
    return found ? found->key : 0;
}

std::optional<QString> KeyPositions::usText(quint16 code)
{
    const Position* found = find([code](const Position& p) { return p.code == code; });
    // An unknown code and a key that types nothing, such as F5, give the same answer here.
    if (!found || found->text == 0)
        return std::nullopt;
    // The length is given because the field is a single character with no terminator after it.
    return QString::fromUcs4(&found->text, 1);
}
