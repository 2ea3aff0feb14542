// Key presses read into the key model: every key the program knows is found by
// its X keycode and, for events that carry none, by the Qt key a US layout
// reports for it, so the panel and the recorder see the same key either way.
#include "platform/KeyInput.h"
#include "platform/KeyPositions.h"
#include "platform/VirtualKey.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace VirtualKey;

struct Place {
    const char* name;
    int qtKey;  // 0 for keys the Qt key alone cannot tell apart
    quint32 xKey;
    quint16 code;
};

constexpr Place places[] = {
    {"return", Qt::Key_Return, 36, returnKey},
    {"keypad enter", Qt::Key_Enter, 104, keypadEnter},
    {"tab", Qt::Key_Tab, 23, tab},
    {"shift tab", Qt::Key_Backtab, 23, tab},
    {"space", Qt::Key_Space, 65, space},
    {"escape", Qt::Key_Escape, 9, escape},
    {"backspace", Qt::Key_Backspace, 22, deleteKey},
    {"delete", Qt::Key_Delete, 119, forwardDelete},
    {"left", Qt::Key_Left, 113, left},
    {"right", Qt::Key_Right, 114, right},
    {"down", Qt::Key_Down, 116, down},
    {"up", Qt::Key_Up, 111, up},
    {"home", Qt::Key_Home, 110, 0x73},
    {"end", Qt::Key_End, 115, 0x77},
    {"page up", Qt::Key_PageUp, 112, 0x74},
    {"page down", Qt::Key_PageDown, 117, 0x79},
    {"help", Qt::Key_Help, 146, 0x72},
    {"f1", Qt::Key_F1, 67, 0x7A},
    {"f5", Qt::Key_F5, 71, 0x60},
    {"f12", Qt::Key_F12, 96, 0x6F},
    {"digit 3", Qt::Key_3, 12, 20},
    {"shifted 3", Qt::Key_NumberSign, 12, 20},
    {"digit 0", Qt::Key_0, 19, 29},
    {"f", Qt::Key_F, 41, f},
    {"v", Qt::Key_V, 55, v},
    {"comma", Qt::Key_Comma, 59, comma},
    {"shifted comma", Qt::Key_Less, 59, comma},
    {"yen", Qt::Key_yen, 132, 0x5D},
    {"ro", 0, 97, 0x5E},
    {"keypad 1", 0, 87, 0x53},
    {"keypad minus", 0, 82, 0x4E},
};

TEST(KeyInput, eachKeyIsTheSameByItsXKeycodeAndByItsQtKey)
{
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        EXPECT_EQ(KeyPositions::codeOfXKey(place.xKey), place.code);
        if (place.qtKey == 0)
            continue;
        const std::optional<KeyPress> press = KeyInput().read(QKeyEvent(QEvent::KeyPress, place.qtKey, Qt::NoModifier));
        ASSERT_TRUE(press);
        EXPECT_EQ(press->code, place.code);
    }
    // A grab for the shared code goes to Insert, the key every PC keyboard has.
    EXPECT_EQ(KeyPositions::xKeyOfCode(0x72), 118u);
}

TEST(KeyInput, modifiersBecomeTheirFlagsAndTheKeypadIsNoModifier)
{
    const struct {
        Qt::KeyboardModifiers held;
        quint64 flags;
    } cases[] = {
        {Qt::ControlModifier, ModifierFlag::command},
        {Qt::AltModifier, ModifierFlag::option},
        {Qt::MetaModifier, ModifierFlag::control},
        {Qt::ShiftModifier | Qt::KeypadModifier, ModifierFlag::shift},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, ModifierFlag::combination},
    };
    for (const auto& c : cases) {
        const std::optional<KeyPress> press = KeyInput().read(QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, c.held));
        ASSERT_TRUE(press);
        EXPECT_EQ(press->flags, c.flags) << c.held.toInt();
    }
}

TEST(KeyInput, keysOutsideTheModelAreNone)
{
    for (const int key : {int(Qt::Key_Shift), int(Qt::Key_MediaPlay), int(Qt::Key_unknown), 0})
        EXPECT_EQ(KeyInput().read(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)), std::nullopt) << key;
    EXPECT_EQ(KeyPositions::codeOfXKey(172), std::nullopt);  // the play key
}

}  // namespace
