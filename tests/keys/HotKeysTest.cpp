// Global hot keys on a real X server, pressed with xdotool.
#include "BindingsFile.h"
#include "HotKeyHolder.h"
#include "keys/HotKeys.h"
#include "keys/ShortcutField.h"
#include "platform/KeyInput.h"
#include "platform/x11/X11Keymap.h"
#include "support/Wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The call blocks until xdotool exits. A failed ASSERT here returns from press alone, so the
// calling test runs on into its own waits.
void press(const QString& keys)
{
    // xdotool waits until the server has taken each key.
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, keys}), 0) << keys.toStdString();
}

class HotKeysX11 : public testing::Test {
protected:
    void SetUp() override
    {
        // Action 1 counts in opened and action 2 in stacked. With the default bindings, Ctrl+Alt+V
        // runs the first and Ctrl+Alt+C the second.
        hotKeys.actions = {{1, [this] { ++opened; }}, {2, [this] { ++stacked; }}};
    }

    BindingsFile file;
    // Owns the grabs, which outlive the hot keys.
    QObject owner;
    HotKeys hotKeys{GlobalKeys::x11Grabs(&owner)};
    KeyInput keyInput;
    int opened = 0;
    int stacked = 0;
};

TEST_F(HotKeysX11, defaultsRunTheirActionsWhateverTheLocks)
{
    hotKeys.apply();
    EXPECT_TRUE(hotKeys.failed().isEmpty());
    int expected = 0;
    // An X key grab matches the exact modifier state, locks included, so each combination has to
    // work with no lock (the empty string), with Caps Lock and with Num Lock. The counters are
    // never reset: expected goes 1, 2, 3.
    for (const QString& lock : {QString(), u"Caps_Lock"_s, u"Num_Lock"_s}) {
        SCOPED_TRACE(lock.toStdString());
        if (!lock.isEmpty())
            press(lock);
        ++expected;
        press(u"ctrl+alt+v"_s);
        EXPECT_TRUE(waitUntil([&] { return opened == expected; }));
        press(u"ctrl+alt+c"_s);
        EXPECT_TRUE(waitUntil([&] { return stacked == expected; }));
        // A second press turns the lock off again, so the next pass and the next test don't
        // inherit it from the server.
        if (!lock.isEmpty())
            press(lock);
    }
}

TEST_F(HotKeysX11, combinationAnotherClientHoldsFails)
{
    {
        // Code 8 with cmdOption is Ctrl+Alt+C, the default of action 2. The holder's constructor
        // waits for its answer, so the combination is taken before apply tries it.
        HotKeyHolder holder(8, Shortcuts::cmdOption);
        ASSERT_EQ(holder.answer, u"held"_s);
        hotKeys.apply();
        EXPECT_EQ(hotKeys.failed(), QSet<quint32>{2});
        press(u"ctrl+alt+v"_s);
        EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
    }
    // Once the other client is gone the next apply takes the combination.
    hotKeys.apply();
    EXPECT_TRUE(hotKeys.failed().isEmpty());
    press(u"ctrl+alt+c"_s);
    EXPECT_TRUE(waitUntil([&] { return stacked == 1; }));
}

TEST_F(HotKeysX11, nothingFiresBetweenSuspendAndApply)
{
    hotKeys.apply();
    hotKeys.suspend();
    press(u"ctrl+alt+v"_s);
    hotKeys.apply();
    // Ctrl+Alt+C serves as a marker: it is pressed after Ctrl+Alt+V, so once it has run, an
    // earlier press that still got through would have been counted too. No fixed delay is needed.
    press(u"ctrl+alt+c"_s);
    ASSERT_TRUE(waitUntil([&] { return stacked == 1; }));
    EXPECT_EQ(opened, 0);
}

TEST_F(HotKeysX11, applyingTwiceLeavesOneGrabEach)
{
    hotKeys.apply();
    hotKeys.apply();
    press(u"ctrl+alt+v"_s);
    press(u"ctrl+alt+c"_s);
    ASSERT_TRUE(waitUntil([&] { return stacked == 1; }));
    EXPECT_EQ(opened, 1);

    // Suspending releases everything: another client can take the combinations.
    hotKeys.suspend();
    // Code 9 is V. The temporary holder lives to the end of this statement, and its destructor
    // then ends the other client.
    EXPECT_EQ(HotKeyHolder(9, Shortcuts::cmdOption).answer, u"held"_s);
}

TEST_F(HotKeysX11, unboundActionIsNeitherGrabbedNorFailed)
{
    Shortcuts::set(2, std::nullopt);
    hotKeys.apply();
    EXPECT_TRUE(hotKeys.failed().isEmpty());
    // An empty failed() could also mean that the combination was grabbed after all; another client
    // getting it shows that it was left free.
    EXPECT_EQ(HotKeyHolder(8, Shortcuts::cmdOption).answer, u"held"_s);
}

TEST_F(HotKeysX11, recordingTakesTheKeysInsteadOfRunningThem)
{
    hotKeys.apply();
    QWidget window;
    auto* field = new ShortcutField(1, keyInput, &hotKeys);
    (new QVBoxLayout(&window))->addWidget(field);
    QStringList recorded;
    // The callback only notes what was recorded and stores nothing, so action 1 keeps Ctrl+Alt+V
    // for the last press of the test.
    field->onChange = [&](const std::optional<KeyCombo>& combo) {
        recorded.append(combo ? combo->display() : u"(none)"_s);
    };
    window.show();
    window.activateWindow();
    // Keys that no client has grabbed go to the focused window, so it must be active before the
    // first one is typed.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));

    // The keys are read by their place and their unshifted text.
    const QList<std::pair<QString, QString>> keys = {
        {u"ctrl+alt+c"_s, u"Ctrl+Alt+C"_s},
        {u"ctrl+shift+1"_s, u"Ctrl+Shift+1"_s},
        {u"super+F5"_s, u"Super+F5"_s},
    };
    for (const auto& [typed, shown] : keys) {
        field->click();
        ASSERT_TRUE(field->recording());
        press(typed);
        EXPECT_TRUE(waitUntil([&] { return !recorded.isEmpty() && recorded.last() == shown; })) << typed.toStdString();
    }
    // Ctrl+Alt+C was typed above and is the combination of action 2, yet it was only recorded.
    EXPECT_EQ(stacked, 0);

    // Recording over, the hot keys are back.
    press(u"ctrl+alt+v"_s);
    EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
}

TEST_F(HotKeysX11, fieldClosedWhileRecordingGivesTheHotKeysBack)
{
    hotKeys.apply();
    {
        // The block ends with the field still recording, so its destruction alone has to bring the
        // hot keys back.
        ShortcutField field(1, keyInput, &hotKeys);
        field.start();
    }
    press(u"ctrl+alt+v"_s);
    EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
}

TEST_F(HotKeysX11, grabsFollowANewModifierMapping)
{
    hotKeys.apply();
    // A mapping of the test's own, read again with the grabs' one.
    const std::unique_ptr<X11Keymap> mapping = X11Keymap::ofToolkit();
    // Move Num Lock from its usual modifier bit to another one.
    QTemporaryDir dir;
    const QString original = dir.filePath(u"original.xkb"_s);
    const QString moved = dir.filePath(u"moved.xkb"_s);
    const QString display = qEnvironmentVariable("DISPLAY");
    ASSERT_EQ(QProcess::execute(u"xkbcomp"_s, {u"-xkb"_s, display, original}), 0);
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray keymap = in.readAll();
    // Without this exact text the replacement would change nothing, and the test would pass with
    // Num Lock still in its old place.
    ASSERT_TRUE(keymap.contains("modifier_map Mod2 { <NMLK> };"));
    keymap.replace("modifier_map Mod2 { <NMLK> };", "modifier_map Mod3 { <NMLK> };");
    QFile out(moved);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(keymap);
    out.close();

    ASSERT_EQ(QProcess::execute(u"xkbcomp"_s, {u"-w0"_s, moved, display}), 0);
    // 0x20 is the X mask of Mod3, where Mod2 is 0x10. The wait also runs the event loop, so the
    // process has taken in the new mapping before any key is pressed.
    ASSERT_TRUE(waitUntil([&] { return mapping->masks().numLock == 0x20; }));

    press(u"Num_Lock"_s);
    press(u"ctrl+alt+v"_s);
    EXPECT_TRUE(waitUntil([&] { return opened == 1; }));
    // Num Lock goes off before the original keymap is loaded back, as the display is shared with
    // the other tests.
    press(u"Num_Lock"_s);
    QProcess::execute(u"xkbcomp"_s, {u"-w0"_s, original, display});
}

}  // namespace
