// The clipboard in a real Wayland session (headless sway): Wayland-native copies
// are recorded and marked ones are not, clips go back with all their types and
// outlive the program that copied, and pasting, one clip or one after another,
// reaches a Wayland-native text field.
#include "WaylandDesktop.h"

#include "capture/Restorer.h"
#include "capture/Sandbox.h"
#include "capture/Watcher.h"
#include "paste/Paster.h"
#include "paste/Stack.h"
#include "platform/MemoryWorkspace.h"
#include "platform/wayland/WaylandKeyboard.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/wayland/WaylandWorkspace.h"
#include "store/Prefs.h"

namespace {

class WaylandClipboardTest : public ::testing::Test {
protected:
    WaylandClipboardTest()
    {
        Paster::asked = false;
        Paster::told = false;
        session.start();
        watcher.start();
    }
    ~WaylandClipboardTest() override { session.connection().stop(); }

    bool recorded(const QString& text)
    {
        return waitUntil([&] { return sandbox.texts().contains(text); });
    }

    Sandbox sandbox;
    WaylandSession session;
    WaylandPasteboard clipboard{session.clipboard(), session.connection()};
    WaylandKeyboard keyboard{session.keyboard(), clipboard};
    MemoryWorkspace xwayland;
    WaylandWorkspace workspace{session.toplevels(), xwayland};
    Watcher watcher{sandbox.store, clipboard, workspace};
    Restorer restorer{sandbox.store, watcher};
    Paster paster{sandbox.store, watcher, keyboard, workspace};
};

TEST_F(WaylandClipboardTest, SwayOffersEverythingTheClipboardNeeds)
{
    EXPECT_TRUE(clipboard.connected());
    EXPECT_TRUE(session.toplevels().available());
    EXPECT_TRUE(keyboard.trusted());
}

TEST_F(WaylandClipboardTest, ANativeCopyIsRecordedAndAMarkedOneIsNot)
{
    wlCopy(QStringLiteral("架空の Wayland の写し"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の Wayland の写し")));

    {
        const qint64 before = clipboard.changeCount();
        const Copier passwordManager({{QStringLiteral("text/plain;charset=utf-8"), QByteArray("架空の合言葉")},
            {QStringLiteral("org.nspasteboard.ConcealedType"), QByteArray()}});
        // Each change is looked at as soon as it is seen.
        ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before; }));
        wlCopy(QStringLiteral("その後の写し"));
        ASSERT_TRUE(recorded(QStringLiteral("その後の写し")));
    }
    EXPECT_EQ(sandbox.texts(), (QStringList{QStringLiteral("その後の写し"), QStringLiteral("架空の Wayland の写し")}));
}

TEST_F(WaylandClipboardTest, AMarkedCopyOfAnXwaylandClientIsNotRecorded)
{
    // A password manager running through Xwayland: the compositor's bridge passes
    // its text on to Wayland, but not the hint beside it.
    XwaylandOwner passwordManager({QStringLiteral("UTF8_STRING=架空の合言葉"), QStringLiteral("x-kde-passwordManagerHint=secret")});
    ASSERT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("-n")}) == "架空の合言葉"; }));

    wlCopy(QStringLiteral("その後の写し"));
    ASSERT_TRUE(recorded(QStringLiteral("その後の写し")));
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("その後の写し")});

    XwaylandOwner editor({QStringLiteral("UTF8_STRING=架空の X11 の写し")});
    EXPECT_TRUE(recorded(QStringLiteral("架空の X11 の写し"))) << "an unmarked one is";
}

TEST_F(WaylandClipboardTest, ASlowX11OwnerIsKnownToHoldTheClipboardWithoutBeingAsked)
{
    // Taken for an empty clipboard, its copy would be restored over.
    XwaylandOwner slow({QStringLiteral("--delay=1500"), QStringLiteral("UTF8_STRING=架空の遅い X11 の写し")});
    ASSERT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("-l")}).contains("text/plain"); }));
    EXPECT_FALSE(clipboard.unowned());
}

TEST_F(WaylandClipboardTest, EveryTypeOfAnotherClientsCopyIsRead)
{
    const QByteArray rtf = "{\\rtf1 架空の{\\b 太字}}";
    const Copier editor({{QStringLiteral("text/plain;charset=utf-8"), QByteArray("架空の太字")},
        {QStringLiteral("text/rtf"), rtf}});
    ASSERT_TRUE(recorded(QStringLiteral("架空の太字")));
    EXPECT_EQ(sandbox.store.richData(sandbox.store.clips().first()), rtf);
}

TEST_F(WaylandClipboardTest, WhatIsKeptOfACopysTypesIsBounded)
{
    // The text first, then more types than are kept, and one name longer than any MIME type.
    QList<std::pair<QString, QByteArray>> contents = {{QStringLiteral("text/plain;charset=utf-8"), QByteArray("架空の多い型")},
        {QStringLiteral("application/x-") + QString(DataControl::maxTypeBytes, u'x'), QByteArray()}};
    for (int i = 0; i < DataControl::maxTypes + 50; ++i)
        contents.append({QStringLiteral("application/x-many-%1").arg(i), QByteArray()});
    const Copier many(contents);
    ASSERT_TRUE(recorded(QStringLiteral("架空の多い型")));
    const QStringList kept = session.clipboard().offered().types;
    EXPECT_EQ(kept.size(), DataControl::maxTypes);
    EXPECT_EQ(kept.first(), QStringLiteral("text/plain;charset=utf-8"));
    EXPECT_EQ(kept.at(1), QStringLiteral("application/x-many-0"));
}

TEST_F(WaylandClipboardTest, AClipWrittenBackCarriesAllItsTypes)
{
    Captured copy;
    copy.text = QStringLiteral("架空の書式つき");
    copy.rtf = QByteArray("{\\rtf1 架空の書式つき}");
    const Clip clip = sandbox.store.add(copy);
    ASSERT_TRUE(paster.write(clip, PasteMode::normal()));

    ASSERT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("-l")}).contains("text/rtf"); }));
    const QList<QByteArray> types = wlPaste({QStringLiteral("-l")}).split('\n');
    for (const char* type : {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING", "text/rtf", "application/rtf"})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_EQ(wlPaste({QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("text/plain;charset=utf-8")}),
        clip.text.utf8());
    EXPECT_EQ(wlPaste({QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("text/rtf")}), *copy.rtf);
    EXPECT_EQ(sandbox.store.clips().size(), 1) << "its own write is not recorded again";
}

TEST_F(WaylandClipboardTest, TheClipboardOutlivesTheProgramThatCopied)
{
    QProcess owner;
    owner.setStandardOutputFile(QProcess::nullDevice());
    owner.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("架空の残る写し")});
    ASSERT_TRUE(recorded(QStringLiteral("架空の残る写し")));
    owner.kill();
    owner.waitForFinished(5000);

    EXPECT_TRUE(waitUntil([] { return wlPaste({QStringLiteral("-n")}) == "架空の残る写し"; }));
    EXPECT_EQ(sandbox.store.clips().size(), 1);
}

TEST_F(WaylandClipboardTest, CopiesAreAttributedToTheWindowInFrontAndAnIgnoredOnesAreNot)
{
    const NativeField field;
    ASSERT_TRUE(waitUntil([&] { return workspace.frontmost().has_value(); }));
    EXPECT_EQ(workspace.frontmost()->id, QStringLiteral("paste_target"));
    EXPECT_FALSE(workspace.frontIsSelf());

    wlCopy(QStringLiteral("架空の前面からの写し"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の前面からの写し")));
    EXPECT_EQ(sandbox.store.clips().first().app, QStringLiteral("paste_target"));

    Prefs::setIgnored({QStringLiteral("paste_target")});
    const qint64 before = clipboard.changeCount();
    wlCopy(QStringLiteral("架空の無視される写し"));
    ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before; }));
    Prefs::setIgnored({});
    wlCopy(QStringLiteral("架空の次の写し"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の次の写し")));
    EXPECT_FALSE(sandbox.texts().contains(QStringLiteral("架空の無視される写し")));
}

TEST_F(WaylandClipboardTest, AWindowThatLostTheFrontIsActivatedAgain)
{
    const NativeField first;
    ASSERT_TRUE(waitUntil([&] { return workspace.activeWindow() != 0; }));
    const WindowHandle firstWindow = workspace.activeWindow();
    const NativeField second;
    ASSERT_TRUE(waitUntil([&] { return workspace.activeWindow() != firstWindow && workspace.activeWindow() != 0; }));

    workspace.activate(firstWindow);
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == firstWindow; }));
}

TEST_F(WaylandClipboardTest, AClipIsPastedIntoANativeField)
{
    const NativeField field;
    wlCopy(QStringLiteral("架空の貼る文"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の貼る文")));
    paster.paste(sandbox.store.clips().first(), PasteMode::normal());
    EXPECT_TRUE(field.shows(QStringLiteral("架空の貼る文"))) << field.text().toStdString();
}

TEST_F(WaylandClipboardTest, ThreeSequentialPastesGiveThreeClipsInOrder)
{
    const NativeField field;
    Stack stack(paster);
    watcher.onCapture = [&stack](const Clip& clip) { stack.add(clip); };
    ASSERT_TRUE(stack.start());
    for (const char* text : {"ONE", "TWO", "THREE"}) {
        wlCopy(QString::fromLatin1(text));
        ASSERT_TRUE(recorded(QString::fromLatin1(text)));
    }
    ASSERT_EQ(stack.queue().size(), 3);

    QString expected;
    for (const char* text : {"ONE", "TWO", "THREE"}) {
        // A person's pastes come further apart than the reads a compositor makes of a new clipboard.
        ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
        typeCtrlV();
        expected += QString::fromLatin1(text);
        ASSERT_TRUE(field.shows(expected)) << field.text().toStdString();
    }
    EXPECT_EQ(stack.remaining(), 0);
    EXPECT_TRUE(waitUntil([&] { return !stack.on(); })) << "it ends by itself after the last clip";
}

TEST_F(WaylandClipboardTest, APasteOfTheProgramsOwnDoesNotAdvanceSequentialPaste)
{
    const NativeField field;
    Stack stack(paster);
    watcher.onCapture = [&stack](const Clip& clip) { stack.add(clip); };
    wlCopy(QStringLiteral("架空のパネルから"));
    ASSERT_TRUE(recorded(QStringLiteral("架空のパネルから")));
    const Clip fromPanel = sandbox.store.clips().first();
    ASSERT_TRUE(stack.start());
    wlCopy(QStringLiteral("ONE"));
    ASSERT_TRUE(recorded(QStringLiteral("ONE")));

    ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
    paster.paste(fromPanel, PasteMode::normal());
    ASSERT_TRUE(field.shows(QStringLiteral("架空のパネルから"))) << field.text().toStdString();
    EXPECT_EQ(stack.index(), 0);
}

}  // namespace
