// The X11 keyboard against real windows: the paste keystroke lands in the front
// application, terminals included, and the paste-key grab sees the user's paste
// keys first, tells repeats apart, lets other combinations by, follows keymap
// changes and never keeps the keyboard frozen, however busy the program is.
#include "X11Desktop.h"

#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "platform/x11/X11Keyboard.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace {

class KeyboardX11 : public ::testing::Test {
protected:
    ~KeyboardX11() override { keyboard.stopTap(); }

    X11Keyboard keyboard;
    QList<TappedKey> tapped;
};

TEST_F(KeyboardX11, IsTrustedOnAnX11DisplayWithXtest)
{
    EXPECT_TRUE(keyboard.trusted());
}

TEST_F(KeyboardX11, PasteKeystrokeLandsInTheFrontApplicationWhateverModifiersAreHeld)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("貼られた"));
    keyboard.postPaste();
    ASSERT_TRUE(front.shows(QStringLiteral("貼られた")));

    // Ctrl still down from the shortcut that chose the clip.
    xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl")});
    keyboard.postPaste();
    ASSERT_TRUE(front.shows(QStringLiteral("貼られた貼られた")));
    xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")});
    xdotool({QStringLiteral("type"), QStringLiteral("v")});
    EXPECT_TRUE(front.shows(QStringLiteral("貼られた貼られたv"))) << "no modifier was left down";
}

TEST_F(KeyboardX11, PasteKeystrokeReachesXterm)
{
    FrontApp xterm(QStringLiteral("stty -icanon -echo; exec cat > '%1'"));
    // In front is not yet taking keys: a key typed by hand arriving says it is.
    xdotool({QStringLiteral("type"), QStringLiteral(">")});
    ASSERT_TRUE(xterm.shows(QStringLiteral(">")));
    copyWithXclip(QStringLiteral("into xterm"), QStringLiteral("primary"));
    keyboard.postPaste();
    EXPECT_TRUE(xterm.shows(QStringLiteral(">into xterm")));
}

TEST_F(KeyboardX11, TapPutsTheNextTextOnTheClipboardBeforeTheKeystrokeArrives)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("古い"));
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey& key) {
        tapped.append(key);
        QGuiApplication::clipboard()->setText(QStringLiteral("次の%1").arg(tapped.size()));
    }));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    ASSERT_TRUE(front.shows(QStringLiteral("次の1")));
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.first().key, VirtualKey::v);
    EXPECT_EQ(tapped.first().flags, ModifierFlag::command);
    EXPECT_FALSE(tapped.first().repeat);
    EXPECT_FALSE(tapped.first().own);

    keyboard.stopTap();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    EXPECT_TRUE(front.shows(QStringLiteral("次の1次の1")));
    EXPECT_EQ(tapped.size(), 1) << "a stopped tap sees nothing";
}

TEST_F(KeyboardX11, TapTakesThePasteKeysOfLinuxProgramsAndLetsOtherCombinationsBy)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("x"));
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey& key) { tapped.append(key); }));
    // Typed into the text field as they are: Ctrl+Alt+V and Alt+V are nobody's paste key.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v"), QStringLiteral("alt+v"), QStringLiteral("ctrl+shift+v"),
        QStringLiteral("shift+Insert")});
    ASSERT_TRUE(waitUntil([&] { return tapped.size() == 2; }));
    EXPECT_EQ(tapped.at(0).key, VirtualKey::v);
    EXPECT_EQ(tapped.at(0).flags, ModifierFlag::command | ModifierFlag::shift);
    EXPECT_EQ(tapped.at(1).key, VirtualKey::insert);
    EXPECT_EQ(tapped.at(1).flags, ModifierFlag::shift);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    ASSERT_TRUE(waitUntil([&] { return tapped.size() == 3; }));
    EXPECT_EQ(tapped.at(2).flags, ModifierFlag::command) << "nothing else reached the tap";
}

TEST_F(KeyboardX11, TapFollowsKeymapChanges)
{
    FrontApp front;
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey& key) { tapped.append(key); }));
    // Dvorak puts v on another key: the old key types k now.
    run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("dvorak")});
    const bool seen = waitUntil([&] {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
        return !tapped.isEmpty();
    }, 5000);
    run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")});
    EXPECT_TRUE(seen);
}

TEST_F(KeyboardX11, KeyArrivesWhileThisThreadIsBlocked)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("止まっていても届く"));
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey& key) { tapped.append(key); }));
    QProcess typist;
    typist.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    // Blocked without handling a single event, as a stalled clipboard read once did.
    QDeadlineTimer deadline(5000);
    bool arrived = false;
    while (!deadline.hasExpired() && !arrived) {
        arrived = front.text() == QStringLiteral("止まっていても届く");
        QThread::msleep(5);
    }
    EXPECT_TRUE(arrived);
    typist.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return tapped.size() == 1; })) << "the press is still handed on";
}

TEST_F(KeyboardX11, HeldPasteKeyRepeatsAreMarked)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("x"));
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey& key) { tapped.append(key); }));
    xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+v")});
    const bool repeated = waitUntil([&] { return tapped.size() >= 3; });
    xdotool({QStringLiteral("keyup"), QStringLiteral("v"), QStringLiteral("ctrl")});
    ASSERT_TRUE(repeated);
    EXPECT_FALSE(tapped.first().repeat);
    for (qsizetype i = 1; i < tapped.size(); ++i)
        EXPECT_TRUE(tapped.at(i).repeat) << i;

    // A fresh press after the release (repeats still in flight may come first).
    tapped.clear();
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(tapped.cbegin(), tapped.cend(), [](const TappedKey& key) { return !key.repeat; });
    }));
}

TEST_F(KeyboardX11, KeyboardIsFreedWhileTheProgramIsStillBusy)
{
    FrontApp front;
    copyWithXclip(QStringLiteral("待たずに届いた"));
    bool arrivedWhileBusy = false;
    ASSERT_TRUE(keyboard.startTap([&](const TappedKey&) {
        // Busy without returning to the event loop, for up to 5 s.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && !arrivedWhileBusy) {
            arrivedWhileBusy = front.text() == QStringLiteral("待たずに届いた");
            QThread::msleep(5);
        }
    }));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    ASSERT_TRUE(waitUntil([&] { return arrivedWhileBusy; }));
}

}  // namespace
