// Key presses on an X display, where the keycode names the key's place: what
// the keymap makes of a key still wins for keys that are the same on every layout.
#include "platform/KeyInput.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(KeyInput, aNamedKeyIsTakenForWhatItIsWhereverItSits)
{
    const KeyInput keys;
    // A virtual keyboard with a keymap of its own puts Return where Escape sits on a PC keyboard.
    const QKeyEvent returnAtEscapesPlace(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9, 0, 0, QStringLiteral("\r"));
    ASSERT_TRUE(keys.read(returnAtEscapesPlace));
    EXPECT_EQ(keys.read(returnAtEscapesPlace)->code, 0x24);
    // A swapped Caps Lock that types Escape closes the panel as Escape does.
    const QKeyEvent escapeOnCapsLock(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 66, 0, 0);
    ASSERT_TRUE(keys.read(escapeOnCapsLock));
    EXPECT_EQ(keys.read(escapeOnCapsLock)->code, 0x35);
}

}  // namespace
