// The application as a user starts it, on a real X server: the launch alert,
// the launch purge, one instance per history, the default hot key, and a copy
// going back through the panel into the program in front; a start without a
// tray (its note, which waits for the panel, and the settings window's keys),
// without a display, --help, --version and SIGTERM; a request nobody answers;
// saves that fail and work again.
#include "store/Clock.h"
#include "store/Document.h"
#include "store/PrivateFile.h"
#include "support/TempFolder.h"
#include "support/TextClip.h"
#include "support/TrayOwner.h"
#include "support/Wait.h"
#include "support/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// The program with its own history folder and settings.
class App {
public:
    explicit App(const TempFolder& home)
        : history(home.file("history"))
    {
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HANEPO_CLIP_DIR", history);
        env.insert("XDG_CONFIG_HOME", home.file("config"));
        env.insert("XDG_DATA_HOME", home.file("data"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        // The windows are looked for by their Japanese titles.
        env.insert("LANGUAGE", "ja");
        process.setProcessEnvironment(env);
    }
    ~App()
    {
        process.kill();
        process.waitForFinished(10000);
    }

    void start() { process.start(QStringLiteral(HANEPO_CLIP), {}); }

    // Runs another start of the program to its end; answers its exit status.
    int runAgain(const QStringList& args = {}, const QStringList& unset = {}) const
    {
        QProcess second;
        QProcessEnvironment secondEnv = env;
        for (const QString& name : unset)
            secondEnv.remove(name);
        second.setProcessEnvironment(secondEnv);
        second.start(QStringLiteral(HANEPO_CLIP), args);
        // One that keeps running took the history for itself: no answer either.
        if (!second.waitForFinished(30000)) {
            second.kill();
            second.waitForFinished(10000);
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QString history;
    QProcessEnvironment env;
    QProcess process;
};

// Visible windows of the program whose title contains the text (all of them when empty).
bool visibleWindow(const QString& name = {})
{
    QProcess search;
    QStringList args = {"search", "--onlyvisible"};
    args << (name.isEmpty() ? QStringList{"--class", "hanepo-clip"} : QStringList{"--name", name});
    search.start("xdotool", args);
    search.waitForFinished(10000);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

// Kilobytes of shared memory the process has mapped: the window buffers it
// shares with the X server.
qint64 sharedKilobytes(const QProcess& process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssShmem:"))
            return line.mid(9).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void key(const QString& combination)
{
    QProcess::execute("xdotool", {"key", combination});
}

void writeHistory(const QString& folder, const QList<Clip>& clips)
{
    QDir().mkpath(folder);
    PrivateFile::write(DocumentCodec::encode(clips, {}), folder + "/clips.json");
}

}  // namespace

TEST(App, WithoutATrayTheSettingsWindowSaysSoAndHoldsTheMenu)
{
    TempFolder home;
    App app(home);
    app.start();
    // Once the tray has had time to appear, the settings window opens with the note.
    ASSERT_TRUE(waitUntil([] { return visibleWindow(QStringLiteral("設定")); }, 30000));
    // For a look at the screen: HANEPO_SHOTS names a folder for a screenshot.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        QProcess::execute("convert", {"x:root", qEnvironmentVariable("HANEPO_SHOTS") + "/no-tray.png"});
    // Closing it leaves the program running, and it does not come back by itself.
    // What the window held is given back, its buffer on the X server among it.
    ASSERT_TRUE(waitUntil([&] { return sharedKilobytes(app.process) > 0; }, 30000));
    key("ctrl+w");
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(QStringLiteral("設定")); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return sharedKilobytes(app.process) == 0; }, 30000));
    EXPECT_EQ(app.process.state(), QProcess::Running);

    // Opened again from the panel, Ctrl+Q, as the menu shows it, quits there.
    key("ctrl+alt+v");
    ASSERT_TRUE(waitUntil([] { return visibleWindow(); }, 30000));
    key("ctrl+comma");
    ASSERT_TRUE(waitUntil([] { return visibleWindow(QStringLiteral("設定")); }, 30000));
    key("ctrl+q");
    EXPECT_TRUE(app.process.waitForFinished(30000));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
}

TEST(App, WithoutATrayTheNoteWaitsUntilThePanelIsClosed)
{
    TempFolder home;
    App app(home);
    app.start();
    // The panel opened before the note: a second start opens it, once the first
    // one listens (its history folder comes before that).
    ASSERT_TRUE(waitUntil([&] {
        return !QDir(home.path()).entryList({QStringLiteral("hanepo-clip-*.socket")}, QDir::System).isEmpty();
    }, 30000));
    ASSERT_EQ(app.runAgain(), 0);
    const QString panel = QStringLiteral("はねぽクリップ");
    ASSERT_TRUE(waitUntil([&] { return visibleWindow(panel); }, 30000));
    // Well past the tray's grace the panel is still open: the note waits.
    EXPECT_FALSE(waitUntil([&] { return !visibleWindow(panel); }, 5000));
    key("Escape");
    EXPECT_TRUE(waitUntil([] { return visibleWindow(QStringLiteral("設定")); }, 30000));
}

TEST(App, SigtermEndsPromptlyAndCleanly)
{
    TrayOwner tray;
    TempFolder home;
    App app(home);
    app.start();
    ASSERT_TRUE(app.process.waitForStarted(30000));
    // Running when it has written its history folder's lock or document.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(app.history); }, 30000));
    QElapsedTimer clock;
    clock.start();
    app.process.terminate();
    ASSERT_TRUE(app.process.waitForFinished(30000));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    RecordProperty("sigterm_ms", int(clock.elapsed()));
}

TEST(App, WithoutADisplayItSaysWhatItNeedsAndFails)
{
    TempFolder home;
    App app(home);
    app.env.remove("DISPLAY");
    app.env.remove("QT_QPA_PLATFORM");
    QProcess run;
    run.setProcessEnvironment(app.env);
    run.start(QStringLiteral(HANEPO_CLIP), {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const QString said = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("needs an X11 session"))) << said.toStdString();
}

TEST(App, HelpAndVersionAnswerWithoutStarting)
{
    TempFolder home;
    App app(home);
    for (const char* option : {"--help", "--version"}) {
        QProcess run;
        run.setProcessEnvironment(app.env);
        run.start(QStringLiteral(HANEPO_CLIP), {QString::fromLatin1(option)});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << option;
        const QString said = QString::fromUtf8(run.readAllStandardOutput());
        if (QByteArray(option) == "--help") {
            for (const char* listed : {"--toggle", "--selftest", "--shot", "--icons", "--status", "--help", "--version"})
                EXPECT_TRUE(said.contains(QLatin1String(listed))) << listed;
        } else {
            EXPECT_EQ(said.trimmed(), QStringLiteral("hanepo-clip " HANEPO_VERSION));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(app.history));  // nothing started
}

TEST(App, AStatusThatCannotBeWrittenSaysWhyAndFails)
{
    TempFolder home;
    App app(home);
    QProcess run;
    run.setProcessEnvironment(app.env);
    const QString path = home.file("no such folder/status.txt");
    run.start(QStringLiteral(HANEPO_CLIP), {"--status", path});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const QString said = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(said.contains(path)) << said.toStdString();
}

TEST(App, DamagedHistoryIsReportedOnceAtLaunchAndSigtermIsObeyedMeanwhile)
{
    TrayOwner tray;
    TempFolder home;
    App app(home);
    QDir().mkpath(app.history);
    QFile file(app.history + "/clips.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{壊れた");
    file.close();
    app.start();
    ASSERT_TRUE(waitUntil([] { return visibleWindow("履歴を読めませんでした"); }, 30000));
    EXPECT_FALSE(QDir(app.history).entryList({"clips.corrupt-*.json"}).isEmpty());
    // SIGTERM is obeyed while the alert is shown.
    app.process.terminate();
    ASSERT_TRUE(app.process.waitForFinished(10000));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
}

TEST(App, LaunchPrunesSecondStartTogglesAndTheHotKeyOpensThePanel)
{
    TrayOwner tray;
    TempFolder home;
    App app(home);
    const double now = Clock::now();
    writeHistory(app.history, {textClip("recent", now - 60), textClip("forty days old", now - 40 * 86400)});
    app.start();
    // Pruned during launch: the document no longer holds the old clip.
    ASSERT_TRUE(waitUntil([&] {
        QFile file(app.history + "/clips.json");
        return file.open(QIODevice::ReadOnly) && !file.readAll().contains("forty days old");
    }, 30000));

    // A second start opens the running one's panel and ends.
    ASSERT_FALSE(visibleWindow());
    EXPECT_EQ(app.runAgain(), 0);
    EXPECT_TRUE(waitUntil([] { return visibleWindow(); }, 30000));
    EXPECT_EQ(app.runAgain({"--toggle"}), 0);
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(); }, 30000));
    EXPECT_EQ(app.process.state(), QProcess::Running);
    // Asking needs no display at all: the toolkit is not started for it.
    const QStringList noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    EXPECT_EQ(app.runAgain({"--toggle"}, noDisplay), 0);
    EXPECT_TRUE(waitUntil([] { return visibleWindow(); }, 30000));
    EXPECT_EQ(app.runAgain({"--toggle"}, noDisplay), 0);
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(); }, 30000));

    // The default hot key opens it too.
    key("ctrl+alt+v");
    EXPECT_TRUE(waitUntil([] { return visibleWindow(); }, 30000));
    key("Escape");
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(); }, 30000));
}

TEST(App, ACopyIsPastedFromThePanelIntoTheProgramInFront)
{
    TrayOwner tray;
    TempFolder home;
    App app(home);
    app.start();
    FrontApp front;
    const QString text = QStringLiteral("パネルから貼る 42");
    // Copies until the program has started watching and keeps the copy.
    ASSERT_TRUE(waitUntil([&] {
        copyWithXclip(text);
        return waitUntil([&] {
            QFile file(app.history + "/clips.json");
            return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
        }, 2000);
    }, 60000));
    ASSERT_TRUE(front.inFront());

    key("ctrl+alt+v");
    ASSERT_TRUE(waitUntil([] { return visibleWindow(); }, 30000));
    key("Return");
    EXPECT_TRUE(front.shows(text, 30000));
    EXPECT_TRUE(waitUntil([] { return !visibleWindow(); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return front.inFront(); }, 30000));
}

TEST(App, SpecialFilesAndUnusableFoldersAreToldAndTheProgramRunsOn)
{
    const struct {
        const char* what;
        std::function<void(const App&, const TempFolder&)> prepare;
        const char* alert;
    } cases[] = {
        {"a FIFO for the history and the settings",
            [](const App& app, const TempFolder& home) {
                QDir().mkpath(app.history);
                QDir().mkpath(home.file("config"));
                ::mkfifo(QFile::encodeName(app.history + "/clips.json").constData(), 0600);
                ::mkfifo(QFile::encodeName(home.file("config/com.hanepo.clip.conf")).constData(), 0600);
            },
            "履歴を読めませんでした"},
        {"a lock that cannot be taken",
            [](const App& app, const TempFolder&) { QDir().mkpath(app.history + "/.lock"); }, "履歴を保存できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        App app(home);
        c.prepare(app, home);
        app.start();
        EXPECT_TRUE(waitUntil([&] { return visibleWindow(c.alert); }, 30000));
        EXPECT_EQ(app.process.state(), QProcess::Running);
    }
}

TEST(App, ARequestThatTheRunningInstanceDoesNotAnswerFails)
{
    TempFolder home;
    App app(home);
    QDir().mkpath(app.history);
    // Holds the history's lock without ever answering.
    QProcess holder;
    holder.start("flock", {app.history + "/.lock", "sleep", "60"});
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(app.history + "/.lock"); }, 30000));
    EXPECT_NE(app.runAgain({"--toggle"}), 0);
    EXPECT_NE(app.runAgain(), 0);
    holder.kill();
    holder.waitForFinished();
}

TEST(App, ASaveThatFailsIsToldOnceAndAgainWhenSavingWorks)
{
    TrayOwner tray;
    TempFolder home;
    App app(home);
    app.start();
    const QString document = app.history + "/clips.json";
    const auto savedWith = [&](const QString& text) {
        QFile file(document);
        return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
    };
    ASSERT_TRUE(waitUntil([&] {
        copyWithXclip("saved");
        return waitUntil([&] { return savedWith("saved"); }, 2000);
    }, 60000));
    // Something in the document's place that no save can replace, as a full disk
    // or a folder made read-only would refuse it.
    ASSERT_TRUE(QFile::remove(document));
    ASSERT_TRUE(QDir().mkpath(document + "/in the way"));
    copyWithXclip("not saved");
    EXPECT_TRUE(waitUntil([] { return visibleWindow("履歴を保存できません"); }, 30000));
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS"))
        QProcess::execute("convert", {"x:root", qEnvironmentVariable("HANEPO_SHOTS") + "/save-failed.png"});
    ASSERT_TRUE(QDir(document).removeRecursively());
    copyWithXclip("saved again");
    EXPECT_TRUE(waitUntil([&] { return savedWith("saved again") && savedWith("not saved"); }, 30000));
    EXPECT_TRUE(waitUntil([] { return visibleWindow("履歴をまた保存しています"); }, 30000));
    EXPECT_EQ(app.process.state(), QProcess::Running);
}
