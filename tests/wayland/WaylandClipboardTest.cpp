// The clipboard in a real Wayland session (headless sway): Wayland-native copies
// are recorded and marked ones are not, clips go back with all their types and
// outlive the program that copied, and pasting, one clip or one after another,
// reaches Wayland-native and Xwayland text fields, whoever else reads the clipboard.
#include "WaylandDesktop.h"

#include "capture/Environment.h"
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
#include "support/TempFolder.h"

namespace {

class WaylandClipboardTest : public ::testing::Test {
protected:
    WaylandClipboardTest()
    {
        session.start();
        watcher.start();
    }
    ~WaylandClipboardTest() override { session.connection().stop(); }

    bool recorded(const QString& text)
    {
        return waitUntil([&] { return sandbox.texts().contains(text); });
    }

    // Sequential paste of three copies, one Ctrl+V each, into the field in front;
    // with another clipboard manager, each paste waits until it has read every
    // clipboard so far.
    template <typename Field>
    void pasteThreeInOrder(const Field& field, const OtherClipboardManager* other = nullptr)
    {
        Stack stack(paster);
        watcher.onCapture = [&stack](const Clip& clip) { stack.add(clip); };
        ASSERT_TRUE(stack.start());
        for (const char* text : {"ONE", "TWO", "THREE"}) {
            const qsizetype queued = stack.queue().size();
            wlCopy(QString::fromLatin1(text));
            ASSERT_TRUE(waitUntil([&] { return stack.queue().size() > queued; })) << text << " was not recorded";
            // Sequential paste puts its next clip back on the clipboard before the next copy.
            ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
        }
        ASSERT_EQ(stack.queue().size(), 3);

        QString expected;
        for (const char* text : {"ONE", "TWO", "THREE"}) {
            // A person's pastes come further apart than the reads a compositor or another
            // clipboard manager makes of a new clipboard.
            ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
            if (other) {
                ASSERT_TRUE(other->settles());
            }
            typeCtrlV();
            expected += QString::fromLatin1(text);
            ASSERT_TRUE(field.shows(expected)) << field.text().toStdString();
        }
        EXPECT_EQ(stack.remaining(), 0);
        EXPECT_TRUE(waitUntil([&] { return !stack.on(); })) << "it ends by itself after the last clip";
        watcher.onCapture = nullptr;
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

TEST_F(WaylandClipboardTest, ACopyOfMoreTypesThanAreKeptIsRefusedAndOverlongNamesAreSkipped)
{
    // A marker could hide among the types not kept.
    QList<std::pair<QString, QByteArray>> tooMany = {{QStringLiteral("text/plain;charset=utf-8"), QByteArray("架空の多すぎる型")}};
    for (int i = 0; i < DataControl::maxTypes; ++i)
        tooMany.append({QStringLiteral("application/x-many-%1").arg(i), QByteArray()});
    {
        const qint64 before = clipboard.changeCount();
        const Copier copier(tooMany);
        ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before; }));
        EXPECT_TRUE(session.clipboard().offered().types.isEmpty());
    }

    // The text, a name longer than any MIME type, and as many types as are kept.
    QList<std::pair<QString, QByteArray>> contents = {{QStringLiteral("text/plain;charset=utf-8"), QByteArray("架空の多い型")},
        {QStringLiteral("application/x-") + QString(DataControl::maxTypeBytes, u'x'), QByteArray()}};
    for (int i = 1; i < DataControl::maxTypes; ++i)
        contents.append({QStringLiteral("application/x-many-%1").arg(i), QByteArray()});
    const Copier many(contents);
    ASSERT_TRUE(recorded(QStringLiteral("架空の多い型")));
    const QStringList kept = session.clipboard().offered().types;
    EXPECT_EQ(kept.size(), DataControl::maxTypes);
    EXPECT_EQ(kept.first(), QStringLiteral("text/plain;charset=utf-8"));
    EXPECT_EQ(kept.at(1), QStringLiteral("application/x-many-1"));
    EXPECT_EQ(sandbox.texts(), QStringList{QStringLiteral("架空の多い型")});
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

// Installed applications of the test's own, in place before the workspace first looks.
struct InstalledApps {
    InstalledApps()
    {
        TempFolder::write(folder.file(QStringLiteral("data/applications/org.keepassxc.KeePassXC.desktop")),
            "[Desktop Entry]\nType=Application\nName=KeePassXC\n");
        TempFolder::write(folder.file(QStringLiteral("data/applications/org.example.paste_target.desktop")),
            "[Desktop Entry]\nType=Application\nName=架空の欄\n");
        environment.set("XDG_DATA_HOME", folder.file(QStringLiteral("data")));
        environment.set("XDG_DATA_DIRS", folder.file(QStringLiteral("none")));
    }
    TempFolder folder;
    Environment environment;
};

class WaylandAppIdTest : protected InstalledApps, public WaylandClipboardTest {};

TEST_F(WaylandAppIdTest, XwaylandClassesAndBareAppIdsAreMatchedToDesktopEntries)
{
    // A native window whose app id is its program's name: the entry ending in it.
    {
        const NativeField field;
        ASSERT_TRUE(waitUntil([&] { return workspace.frontmost().has_value(); }));
        EXPECT_EQ(workspace.frontmost(), (AppIdentity{QStringLiteral("org.example.paste_target"), QStringLiteral("架空の欄")}));
    }

    // A password manager through Xwayland: the compositor names it by its X11 class,
    // and its entry is on the default ignored list.
    QProcess vault;
    vault.start(QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("KeePassXC"), QStringLiteral("-e"),
                                             QStringLiteral("sleep"), QStringLiteral("600")});
    ASSERT_TRUE(waitUntil([&] {
        return workspace.frontmost() && workspace.frontmost()->id == QStringLiteral("org.keepassxc.KeePassXC");
    }));
    EXPECT_EQ(workspace.frontmost()->name, QStringLiteral("KeePassXC"));
    const qint64 before = clipboard.changeCount();
    wlCopy(QStringLiteral("架空のパスワード"));
    ASSERT_TRUE(waitUntil([&] { return clipboard.changeCount() > before && watcher.reading() == 0; }));
    vault.kill();
    vault.waitForFinished(5000);
    ASSERT_TRUE(waitUntil([&] { return !workspace.frontmost() || workspace.frontmost()->id != QStringLiteral("org.keepassxc.KeePassXC"); }));
    // A copy seen right after an ignored application was in front may be its own.
    watcher.tick();
    wlCopy(QStringLiteral("架空の次の写し"));
    ASSERT_TRUE(recorded(QStringLiteral("架空の次の写し")));
    EXPECT_FALSE(sandbox.texts().contains(QStringLiteral("架空のパスワード")));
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
    pasteThreeInOrder(field);
}

TEST_F(WaylandClipboardTest, ThreeSequentialPastesIntoXwaylandWindowsGiveThreeClipsInOrder)
{
    {
        SCOPED_TRACE("Qt on Xwayland");
        const XwaylandField field;
        pasteThreeInOrder(field);
    }
    {
        // Xwayland's bridge reads each of its pastes twice.
        SCOPED_TRACE("Chromium on Xwayland");
        const ChromiumField field;
        pasteThreeInOrder(field);
    }
}

TEST_F(WaylandClipboardTest, AnotherClipboardManagersReadsAreNotPastes)
{
    const NativeField field;
    const OtherClipboardManager other;
    pasteThreeInOrder(field, &other);
    EXPECT_GE(other.reads(), 3) << "it read the clipboard after each paste";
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
