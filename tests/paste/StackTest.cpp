// Sequential paste: the queue's order and end, the paste-key rules, pruning
// protection, the self-stop and starting.
#include "PasteFixture.h"
#include "Wait.h"

#include "paste/Stack.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"

#include <QFile>

namespace {

class StackTest : public PasteFixture {
protected:
    StackTest()
    {
        // Set whether or not the stack is on, so it is add() that has to ignore clips while
        // sequential paste is off.
        watcher.onCapture = [this](const Clip& clip) { stack.add(clip); };
        stack.onUpdate = [this] { ++updates; };
        stack.onStartFailed = [this] { ++startFailures; };
    }

    // A copy another application made, as the watcher records it.
    void copy(const QString& value)
    {
        pb.copy(value);
        // A tick compares the change count and reads the current text, so two copies before one
        // tick would be recorded as a single clip.
        watcher.tick();
    }

    // Needs a started stack: keyboard.onKey is empty while sequential paste is off.
    void press(const TappedKey& key) { keyboard.onKey(key); }

    Stack stack{paster};
    int updates = 0;
    int startFailures = 0;
};

// The flag called command is Ctrl here; in the cases below option is Alt and control is Super.
constexpr TappedKey ctrlV{VirtualKey::v, ModifierFlag::command};

TEST_F(StackTest, HandsOutCopiesInOrderAndRepeatsTheLast)
{
    ASSERT_TRUE(stack.start());
    for (const char* value : {"架空の1つ目", "架空の2つ目", "架空の3つ目"})
        copy(QString::fromUtf8(value));
    QStringList pasted;
    // Four presses for three clips: the fourth finds nothing left to hand out and must leave the
    // third in place. The clip is on the clipboard by the time press() returns, which is why it
    // can be read at once.
    for (int i = 0; i < 4; ++i) {
        press(ctrlV);
        pasted.append(pb.text.value_or(QString()));
    }
    EXPECT_EQ(pasted, (QStringList{QStringLiteral("架空の1つ目"), QStringLiteral("架空の2つ目"),
                          QStringLiteral("架空の3つ目"), QStringLiteral("架空の3つ目")}));
    // Handing out a clip moves the index and keeps the clip in the queue, so remaining() falls to
    // 0 while the size stays 3.
    EXPECT_EQ(stack.remaining(), 0);
    EXPECT_EQ(stack.queue().size(), 3) << "its own writes were not queued again";
}

TEST_F(StackTest, WhereOnlyReadsAreSeenTheNextClipWaitsOnTheClipboard)
{
    // A paste is heard here as the clipboard being read, too late to swap its contents, so the
    // next clip has to lie there beforehand.
    keyboard.seesReads = true;
    ASSERT_TRUE(stack.start());
    copy(QStringLiteral("一"));
    EXPECT_EQ(pb.text, QStringLiteral("一"));
    // This copy itself replaces 一 on the clipboard, so the stack has to write 一 back.
    copy(QStringLiteral("二"));
    EXPECT_EQ(pb.text, QStringLiteral("一")) << "the first paste must read the first clip";
    QStringList pasted;
    // Straight after the first press the clipboard must still hold 一, or that paste would read the
    // wrong clip; 二 is due by the second press.
    for (int i = 0; i < 2; ++i) {
        press(ctrlV);
        pasted.append(pb.text.value_or(QString()));
    }
    EXPECT_EQ(pasted, (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
    EXPECT_EQ(stack.queue().size(), 2) << "its own writes were not queued again";
}

struct KeyCase {
    // Also the suffix of the generated test's name, so it must be unique and hold just letters,
    // digits and underscores.
    const char* rule;
    TappedKey key;
    bool selfInFront;
    bool advances;
};

class PasteKeyTest : public StackTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PasteKeyTest, OnlyAFreshPasteKeyOfTheUsersAdvances)
{
    const KeyCase& row = GetParam();
    ASSERT_TRUE(stack.start());
    copy(QStringLiteral("一"));
    copy(QStringLiteral("二"));
    workspace.selfInFront = row.selfInFront;
    press(row.key);
    // With two clips queued, an accepted key moves the index from 0 to 1 and an ignored one leaves
    // it at 0.
    EXPECT_EQ(stack.index(), row.advances ? 1 : 0);
}

// Shift and Caps Lock do not spoil Ctrl+V, but Alt or Super makes it another shortcut, and Insert
// pastes with Shift alone. The third field of a key marks auto-repeat, the fourth a key typed by
// this program.
INSTANTIATE_TEST_SUITE_P(Stack, PasteKeyTest,
    ::testing::Values(KeyCase{"ctrl_v", ctrlV, false, true},
        KeyCase{"ctrl_v_with_caps_lock", {VirtualKey::v, ModifierFlag::command | ModifierFlag::capsLock}, false, true},
        KeyCase{"ctrl_shift_v", {VirtualKey::v, ModifierFlag::command | ModifierFlag::shift}, false, true},
        KeyCase{"shift_insert", {VirtualKey::insert, ModifierFlag::shift}, false, true},
        KeyCase{"insert", {VirtualKey::insert, 0}, false, false},
        KeyCase{"ctrl_insert", {VirtualKey::insert, ModifierFlag::command}, false, false},
        KeyCase{"ctrl_alt_v", {VirtualKey::v, ModifierFlag::command | ModifierFlag::option}, false, false},
        KeyCase{"ctrl_super_v", {VirtualKey::v, ModifierFlag::command | ModifierFlag::control}, false, false},
        KeyCase{"repeating_ctrl_v", {VirtualKey::v, ModifierFlag::command, true}, false, false},
        KeyCase{"own_ctrl_v", {VirtualKey::v, ModifierFlag::command, false, true}, false, false},
        KeyCase{"another_key", {8, ModifierFlag::command}, false, false},
        KeyCase{"ctrl_v_into_this_program", ctrlV, true, false}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(StackTest, TheSameImageCopiedTwiceIsQueuedTwice)
{
    ASSERT_TRUE(stack.start());
    const Clip first = image(Qt::red);
    stack.add(first);
    stack.add(image(Qt::blue));
    const Clip again = image(Qt::red);
    stack.add(again);
    // The store gives the same picture the same id, so the queue must not treat a repeated id as a
    // duplicate.
    EXPECT_EQ(again.id, first.id);
    ASSERT_EQ(stack.queue().size(), 3);
    // Had the second red replaced the first, the queue would start with blue and this press would
    // paste that.
    press(ctrlV);
    EXPECT_EQ(pb.bytes.value(PasteboardType::png), png(Qt::red));
}

TEST_F(StackTest, QueuedClipsSurviveAPurgeAndAreReleasedByStop)
{
    // With a limit of 1, a purge would drop two of the three clips if the queue did not hold them.
    Prefs::setMaxCount(1);
    ASSERT_TRUE(stack.start());
    QStringList files;
    for (QColor color : {Qt::red, Qt::green, Qt::blue}) {
        const Clip clip = image(color);
        stack.add(clip);
        files.append(*store.imageURL(clip));
    }
    store.purge();
    EXPECT_EQ(store.clips().size(), 3);
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

    // Stopping lets go of the held clips but deletes nothing itself; the next purge brings the
    // store down to 1.
    stack.stop();
    EXPECT_TRUE(store.hold().isEmpty());
    store.purge();
    EXPECT_EQ(store.clips().size(), 1);
}

TEST_F(StackTest, StopsItselfAfterTheLastClipUnlessAnotherCopyComes)
{
    ASSERT_TRUE(stack.start());
    copy(QStringLiteral("最初"));
    // Hands out the last clip, which starts the delay before the stack stops itself; the copy that
    // follows has to cancel it.
    press(ctrlV);
    copy(QStringLiteral("間に合った"));
    // Waits 700 ms, longer than the 0.4 s delay, so a stop that was not cancelled would show up
    // here.
    EXPECT_FALSE(waitUntil([&] { return !stack.on(); }, 700)) << "a copy within 0.4 s keeps it on";
    // The queue is used up again, so the delay starts afresh and this time runs out.
    press(ctrlV);
    EXPECT_EQ(pb.text, QStringLiteral("間に合った"));
    EXPECT_TRUE(waitUntil([&] { return !stack.on(); }, 2000));
    EXPECT_FALSE(keyboard.onKey) << "the tap went with it";
    EXPECT_TRUE(store.hold().isEmpty());
}

TEST_F(StackTest, CopiesMadeWhileOffAreNotQueued)
{
    copy(QStringLiteral("前"));
    ASSERT_TRUE(stack.start());
    EXPECT_TRUE(stack.queue().isEmpty());
    EXPECT_GT(updates, 0);
}

TEST_F(StackTest, ToggleStartsAndStopsAndReportsWhatKeepsItOff)
{
    // Three states in turn: typing not permitted raises the prompt, a refused tap calls
    // onStartFailed, and with neither in the way the toggle works.
    keyboard.isTrusted = false;
    stack.toggleStack();
    EXPECT_FALSE(stack.on());
    EXPECT_FALSE(keyboard.onKey);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(startFailures, 0) << "no keyboard is told by the prompt alone";
    stack.toggleStack();
    EXPECT_EQ(prompts, 1) << "once per run";

    keyboard.isTrusted = true;
    keyboard.refuseTap = true;
    stack.toggleStack();
    EXPECT_FALSE(stack.on());
    EXPECT_EQ(startFailures, 1);

    keyboard.refuseTap = false;
    stack.toggleStack();
    EXPECT_TRUE(stack.on());
    stack.toggleStack();
    EXPECT_FALSE(stack.on());
    EXPECT_FALSE(keyboard.onKey);
}

// The paste heard as the clipboard being read (a Wayland compositor without a way
// to type, KWin without its fake input) needs no keystroke of ours.
TEST_F(StackTest, WhereReadsAreSeenItStartsWithoutTyping)
{
    // Typing stays forbidden, yet no prompt may appear, since hearing reads needs no permission to
    // type.
    keyboard.isTrusted = false;
    keyboard.seesReads = true;
    stack.toggleStack();
    EXPECT_TRUE(stack.on());
    EXPECT_EQ(prompts, 0);
    copy(QStringLiteral("架空の読まれる1つ目"));
    press(ctrlV);
    EXPECT_EQ(pb.text, QStringLiteral("架空の読まれる1つ目"));
}

}  // namespace
