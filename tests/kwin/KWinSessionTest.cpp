// The program and its clipboard in a real KDE Plasma session (headless KWin with
// Xwayland). KWin names the application in front of a copy to a program that a
// desktop entry grants its window management, and sequential paste hands out one
// clip per paste of a Wayland-native field. Nothing here types into a Wayland
// window, so the field pastes when the test tells it to, as its Ctrl+V would.
#include "wayland/WaylandDesktop.h"

#include "capture/Sandbox.h"
#include "capture/Watcher.h"
#include "paste/Paster.h"
#include "paste/Stack.h"
#include "platform/MemoryWorkspace.h"
#include "platform/wayland/WaylandKeyboard.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandWorkspace.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString bin(const QString& name)
{
    return qEnvironmentVariable("HANEPO_TEST_BIN") + QLatin1Char('/') + name;
}

// KWin offers its window management and fake input to a program that a desktop
// entry of the user's names by its absolute path and lists them for, as the
// installed entry does. KWin reads the entries anew at a connection after they
// changed, which on a loaded machine takes longer than a program waits for the
// compositor at start: whoever writes one waits until KWin grants them.
void writeGrant(const QString& program)
{
    TempFolder::write(QDir::homePath() + QStringLiteral("/.local/share/applications/granted-")
            + QFileInfo(program).fileName() + QStringLiteral(".desktop"),
        "[Desktop Entry]\nType=Application\nName=Granted\nExec=" + program.toUtf8()
            + "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management\n");
}

QString activeWindowName()
{
    return QString::fromUtf8(runToEnd(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}))
        .trimmed();
}

// The program itself, with a history and settings of the test's own.
class KWinProgramTest : public ::testing::Test {
protected:
    KWinProgramTest()
    {
        environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), folder.file(QStringLiteral("history")));
        environment.insert(QStringLiteral("HANEPO_CLIP_DEBUG"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.file(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    ~KWinProgramTest() override
    {
        app.terminate();
        if (!app.waitForFinished(5000))
            app.kill();
    }

    // The capability report of the program at that path, one "capability=state" line each.
    QStringList status(const QString& program)
    {
        const QString report = folder.file(QStringLiteral("status"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--status"), report});
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }));
        QFile file(report);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
    }

    // The program's report once KWin has answered its connection with the line
    // named: a loaded machine's KWin may answer later than the program waits.
    QStringList statusWith(const QString& program, const QString& line)
    {
        QStringList report;
        EXPECT_TRUE(waitUntil([&] { return (report = status(program)).contains(line); }, 30000))
            << report.join(u' ').toStdString();
        return report;
    }

    QString file(const QString& name) const
    {
        QFile in(folder.file(name));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    TempFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess app;
};

TEST_F(KWinProgramTest, TheReportSaysWhatKWinGivesTheProgramItsEntryNames)
{
    writeGrant(bin(QStringLiteral("hanepo-clip")));
    const QStringList report = statusWith(bin(QStringLiteral("hanepo-clip")), QStringLiteral("front-app=working"));
    EXPECT_TRUE(report.contains(QStringLiteral("recording=working"))) << report.join(u' ').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("sequential-paste=working"))) << report.join(u' ').toStdString();

    // A copy no entry names knows the applications of Xwayland windows only;
    // sequential paste needs the clipboard alone.
    const QString elsewhere = folder.file(QStringLiteral("hanepo-clip"));
    ASSERT_TRUE(QFile::copy(bin(QStringLiteral("hanepo-clip")), elsewhere));
    const QStringList refused = statusWith(elsewhere, QStringLiteral("recording=working"));
    EXPECT_TRUE(refused.contains(QStringLiteral("front-app=xwayland-only"))) << refused.join(u' ').toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("sequential-paste=working"))) << refused.join(u' ').toStdString();
}

TEST_F(KWinProgramTest, ACopyIsCreditedToTheNativeWindowInFrontAndAnIgnoredOnesIsRefused)
{
    // The same field under another name is another application, which the user ignores.
    const QString ignored = folder.file(QStringLiteral("ignored_target"));
    ASSERT_TRUE(QFile::copy(bin(QStringLiteral("paste_target")), ignored));
    TempFolder::write(folder.file(QStringLiteral("config/com.hanepo.clip.conf")), "[General]\nignored=ignored_target\n");
    writeGrant(bin(QStringLiteral("hanepo-clip")));
    statusWith(bin(QStringLiteral("hanepo-clip")), QStringLiteral("front-app=working"));
    app.setProcessEnvironment(environment);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(bin(QStringLiteral("hanepo-clip")), {});
    // Without a tray it opens its settings window once it watches the clipboard.
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == QStringLiteral("設定"); }, 20000));

    {
        const NativeField field;
        wlCopy(QStringLiteral("架空の前面からの写し"));
        ASSERT_TRUE(waitUntil([&] { return file(QStringLiteral("history/clips.json")).contains(QStringLiteral("架空の前面からの写し")); }))
            << file(QStringLiteral("history/debug.log")).toStdString() << QDir(folder.file(QStringLiteral("history"))).entryList().join(u' ').toStdString();
        EXPECT_TRUE(file(QStringLiteral("history/clips.json")).contains(QStringLiteral("\"app\":\"paste_target\"")))
            << file(QStringLiteral("history/clips.json")).toStdString();
    }
    TextField other(QStringLiteral("wayland"), ignored);
    wlCopy(QStringLiteral("架空の無視される写し"));
    // Refused as its copy, or as one made just after it was in front, whichever look saw it first.
    EXPECT_TRUE(waitUntil([&] {
        return file(QStringLiteral("history/debug.log")).contains(QStringLiteral("the ignored application ignored_target"));
    })) << file(QStringLiteral("history/debug.log")).toStdString();
    EXPECT_FALSE(file(QStringLiteral("history/clips.json")).contains(QStringLiteral("架空の無視される写し")));
}

// KWin's window list as this test program sees it, once granted.
struct GrantedHere {
    GrantedHere()
    {
        writeGrant(QCoreApplication::applicationFilePath());
        EXPECT_TRUE(waitUntil([] { return WaylandConnection().globals().contains("org_kde_plasma_window_management"); }, 30000))
            << "KWin did not grant its window list";
    }
};

class KWinWindowsTest : public ::testing::Test, protected GrantedHere {
protected:
    KWinWindowsTest() { session.start(); }
    ~KWinWindowsTest() override { session.connection().stop(); }

    WaylandSession session;
    MemoryWorkspace xwayland;
    WaylandWorkspace workspace{session.plasmaWindows(), xwayland};
};

TEST_F(KWinWindowsTest, TheNativeWindowInFrontIsNamedAndTheOneYouCameFromIsActivatedAgain)
{
    ASSERT_TRUE(session.plasmaWindows().available());
    const NativeField first;
    ASSERT_TRUE(waitUntil([&] { return session.plasmaWindows().activePid() == quint32(first.process.processId()); }));
    EXPECT_EQ(workspace.frontmost(), (AppIdentity{QStringLiteral("paste_target"), QStringLiteral("paste_target")}));
    EXPECT_FALSE(workspace.frontIsSelf());
    const WindowHandle cameFrom = workspace.activeWindow();

    const NativeField second;
    ASSERT_TRUE(waitUntil([&] { return session.plasmaWindows().activePid() == quint32(second.process.processId()); }));
    EXPECT_NE(workspace.activeWindow(), cameFrom);
    workspace.activate(cameFrom);
    EXPECT_TRUE(waitUntil([&] { return workspace.activeWindow() == cameFrom; }));
    EXPECT_EQ(session.plasmaWindows().activePid(), quint32(first.process.processId()));
}

TEST_F(KWinWindowsTest, AnXwaylandWindowInFrontIsNamedByItsClass)
{
    const XwaylandField field;
    ASSERT_TRUE(waitUntil([&] { return session.plasmaWindows().activePid() == quint32(field.process.processId()); }));
    ASSERT_TRUE(workspace.frontmost().has_value());
    EXPECT_EQ(workspace.frontmost()->id.toLower(), QStringLiteral("paste_target"));
}

// Sequential paste through the clipboard alone, with no keyboard that types, or
// with KWin's fake input granted and typing the user's Shift+Insert.
class KWinClipboardTest : public ::testing::TestWithParam<bool> {
protected:
    KWinClipboardTest()
    {
        session.start();
        watcher.start();
    }
    ~KWinClipboardTest() override { session.connection().stop(); }

    // Granted before the connection is made, which KWin judges as it connects.
    static bool grantedFakeInput()
    {
        if (GetParam())
            GrantedHere();
        return GetParam();
    }
    // The user pastes in the field: its own paste, or Shift+Insert typed through fake input.
    void pasteInto(NativeField& field)
    {
        if (fakeInput)
            session.fakeInput().typePaste();
        else
            field.process.write("\n");
    }

    const bool fakeInput = grantedFakeInput();
    Sandbox sandbox;
    WaylandSession session;
    WaylandPasteboard clipboard{session.clipboard(), session.connection()};
    WaylandKeyboard keyboard{fakeInput ? static_cast<KeyTyper&>(session.fakeInput()) : session.keyboard(), clipboard};
    MemoryWorkspace workspace;
    Watcher watcher{sandbox.store, clipboard, workspace};
    Paster paster{sandbox.store, watcher, keyboard, workspace};
};

// Qt caches what it read of a clipboard until another one is offered: each clip
// is offered anew, or the field would paste the first one three times.
TEST_P(KWinClipboardTest, ThreeSequentialPastesIntoANativeFieldGiveThreeClipsInOrder)
{
    if (fakeInput) {
        ASSERT_TRUE(session.fakeInput().available()) << "KWin did not grant fake input";
    }
    NativeField field;
    Stack stack(paster);
    watcher.onCapture = [&stack](const Clip& clip) { stack.add(clip); };
    ASSERT_TRUE(stack.start()) << "sequential paste did not start";
    for (const char* text : {"ONE", "TWO", "THREE"}) {
        const qsizetype queued = stack.queue().size();
        wlCopy(QString::fromLatin1(text));
        ASSERT_TRUE(waitUntil([&] { return stack.queue().size() > queued; })) << text << " was not recorded";
        ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
    }

    QString expected;
    for (const char* text : {"ONE", "TWO", "THREE"}) {
        // A person's pastes come further apart than the compositor's reads of a new clipboard.
        ASSERT_TRUE(waitUntil([&] { return !clipboard.justTaken(); }));
        pasteInto(field);
        expected += QString::fromLatin1(text);
        ASSERT_TRUE(field.shows(expected)) << field.text().toStdString();
    }
    EXPECT_EQ(stack.remaining(), 0);
    EXPECT_TRUE(waitUntil([&] { return !stack.on(); })) << "it ends by itself after the last clip";
    watcher.onCapture = nullptr;
}

INSTANTIATE_TEST_SUITE_P(KWin, KWinClipboardTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FakeInput" : "NoTypingKeyboard"; });

}  // namespace
