// The recorder button, driven by key events on the offscreen platform.
#include "BindingsFile.h"
#include "keys/ShortcutField.h"
#include "platform/KeyInput.h"
#include "support/Wait.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = {};
};

// Two fields in a window, with an owner that stores what they record and
// refreshes both, as the settings window does.
class Recorder : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        for (ShortcutField* field : {first, second}) {
            layout->addWidget(field);
            // Storing a combination can unbind the other action, so both fields are refreshed and
            // not just the one that recorded.
            field->onChange = [this, field](const std::optional<KeyCombo>& combo) {
                changes.append(combo ? combo->display() : u"(none)"_s);
                Shortcuts::set(field->actionID(), combo);
                first->refresh();
                second->refresh();
            };
        }
        window.show();
        window.activateWindow();
        // The tests start only once the window is active, since they depend on its keyboard input
        // and shortcuts.
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    }

    // The keys are sent to the window and not to a field, so a recording field has to pick them up
    // from there.
    void press(const QList<Key>& keys)
    {
        for (const Key& key : keys)
            QTest::keyClick(&window, Qt::Key(key.key), key.modifiers);
    }

    // Declared before the window, so the settings are still there while the window and the fields
    // it owns are destroyed.
    BindingsFile file;
    KeyInput keyInput;
    QWidget window;
    // Without hot keys there is nothing to suspend, and recording has to work all the same.
    ShortcutField* first = new ShortcutField(1, keyInput, nullptr, &window);
    ShortcutField* second = new ShortcutField(2, keyInput, nullptr, &window);
    QStringList changes;
};

TEST_F(Recorder, showsTheBindingOrNone)
{
    EXPECT_EQ(first->text(), u"Ctrl+Alt+V"_s);
    EXPECT_EQ(second->text(), u"Ctrl+Alt+C"_s);
    EXPECT_EQ(first->toolTip(), u"押してからキーを押す（delete＝なし・esc＝やめる）"_s);
    // This changes the binding behind the field's back; the new text is checked after refresh().
    Shortcuts::set(1, std::nullopt);
    first->refresh();
    EXPECT_EQ(first->text(), u"なし"_s);
}

// Keys pressed in one recording, the changes reported in order, and the button's text afterwards.
struct Session {
    const char* name;
    QList<Key> keys;
    QStringList changes;
    QString title;
};

class RecordKeys : public Recorder, public testing::WithParamInterface<Session> {};

TEST_P(RecordKeys, decidesOnEachPress)
{
    const Session& session = GetParam();
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(first->recording());
    EXPECT_EQ(first->text(), u"キーを押す"_s);

    press(session.keys);
    EXPECT_EQ(changes, session.changes);
    EXPECT_EQ(first->text(), session.title);
    // The expected title also tells the expected state: if the prompt is still shown, the field
    // must still be recording.
    EXPECT_EQ(first->recording(), session.title == u"キーを押す"_s);
}

// Each row starts with action 1 on Ctrl+Alt+V, which is why a cancelled recording shows that text
// again. A refused key leaves the field recording: plain V changes nothing, and Ctrl+Shift+X after
// it is taken. Delete clears only without modifiers. Exclam with Shift is read as the key it sits
// on, so the result is Ctrl+Shift+1.
INSTANTIATE_TEST_SUITE_P(Recorder, RecordKeys, testing::Values(
    Session{"deleteClears", {{Qt::Key_Delete}}, {u"(none)"_s}, u"なし"_s},
    Session{"backspaceClears", {{Qt::Key_Backspace}}, {u"(none)"_s}, u"なし"_s},
    Session{"escapeCancels", {{Qt::Key_Escape}}, {}, u"Ctrl+Alt+V"_s},
    Session{"plainKeyIsRefusedThenACombinationTaken", {{Qt::Key_V}, {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier}},
        {u"Ctrl+Shift+X"_s}, u"Ctrl+Shift+X"_s},
    Session{"ctrlEscapeIsRefused", {{Qt::Key_Escape, Qt::ControlModifier}}, {}, u"キーを押す"_s},
    Session{"shiftDeleteNeitherClearsNorBinds", {{Qt::Key_Delete, Qt::ShiftModifier}}, {}, u"キーを押す"_s},
    Session{"functionKeyAlone", {{Qt::Key_F6}}, {u"F6"_s}, u"F6"_s},
    Session{"modifierAloneWaitsForTheKey", {{Qt::Key_Control, Qt::ControlModifier}}, {}, u"キーを押す"_s},
    Session{"shiftedDigitShowsTheDigit", {{Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier}},
        {u"Ctrl+Shift+1"_s}, u"Ctrl+Shift+1"_s},
    Session{"allModifiers", {{Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier}},
        {u"Ctrl+Alt+Shift+Super+K"_s}, u"Ctrl+Alt+Shift+Super+K"_s}),
    [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

TEST_F(Recorder, clickingAgainCancels)
{
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_FALSE(first->recording());
    EXPECT_EQ(first->text(), u"Ctrl+Alt+V"_s);
    // Delete would clear the binding if the field were still recording, so an empty list shows
    // that it no longer listens.
    press({{Qt::Key_Delete}});
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Recorder, ownerStopEndsRecordingUnchanged)
{
    first->start();
    first->stop();
    EXPECT_FALSE(first->recording());
    EXPECT_EQ(first->text(), u"Ctrl+Alt+V"_s);
    // A combination that recording would accept, so the empty list can't be due to a refused key.
    press({{Qt::Key_X, Qt::ControlModifier}});
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Recorder, takingAnotherActionsCombinationUnbindsIt)
{
    QTest::mouseClick(second, Qt::LeftButton);
    // Ctrl+Alt+V belongs to action 1. Storing it for action 2 unbinds action 1, and the owner's
    // refresh makes the first field show that.
    press({{Qt::Key_V, Qt::ControlModifier | Qt::AltModifier}});
    EXPECT_EQ(second->text(), u"Ctrl+Alt+V"_s);
    EXPECT_EQ(first->text(), u"なし"_s);
}

TEST_F(Recorder, applicationShortcutsDoNotTakeTheKeys)
{
    QAction action(&window);
    action.setShortcut(QKeySequence(u"Ctrl+Alt+K"_s));
    window.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });

    first->start();
    // The same keys are the action's shortcut. The field must get them first, leaving triggered at
    // 0.
    press({{Qt::Key_K, Qt::ControlModifier | Qt::AltModifier}});
    EXPECT_EQ(changes, QStringList{u"Ctrl+Alt+K"_s});
    EXPECT_EQ(triggered, 0);
    // Once recording is over the shortcut is the window's again.
    press({{Qt::Key_K, Qt::ControlModifier | Qt::AltModifier}});
    // This also proves that the simulated keys can reach the shortcut at all; otherwise the 0
    // above would mean nothing.
    EXPECT_EQ(triggered, 1);
}

}  // namespace
