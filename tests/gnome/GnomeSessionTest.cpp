// The program itself in a headless GNOME session (Mutter with Xwayland): with a
// Wayland-native text field in front, which Xwayland's keystrokes cannot reach,
// a paste from the panel leaves the clip on the clipboard and says so through
// the desktop's notifications, once per run; and the panel is an opaque window,
// which Mutter copies instead of blending.
#include "store/Clock.h"
#include "store/Document.h"
#include "store/PrivateFile.h"
#include "support/Run.h"
#include "support/SessionPrograms.h"
#include "support/TextClip.h"
#include "support/TrayOwner.h"
#include "support/Wait.h"

#include "app/SingleInstance.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

#include <gtest/gtest.h>

// The desktop's notification service, as GNOME Shell runs it; it keeps the summaries.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
        const QVariantMap&, int)
    {
        summaries.append(summary);
        return uint(summaries.size());
    }
};

namespace {

bool fileHas(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

}  // namespace

// The program in a home of its own with one clip, and a tray as GNOME's
// extensions give one (without one it opens its settings at every start).
class GnomeSession : public ::testing::Test {
protected:
    GnomeSession()
    {
        QDir().mkpath(history);
        PrivateFile::write(DocumentCodec::encode({textClip(QStringLiteral("gnome clip"), Clock::now())}, {}),
            history + QStringLiteral("/clips.json"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), history);
        clip.setProcessEnvironment(environment);
        clip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~GnomeSession() override
    {
        clip.terminate();
        clip.waitForFinished(10000);
    }

    // The first start tells in its settings window what GNOME does not give;
    // once that is stored, the next start opens nothing by itself.
    void startQuietly()
    {
        const QString settings = home.filePath(QStringLiteral("config/com.hanepo.clip.conf"));
        clip.start(testBin("hanepo-clip"), {});
        ASSERT_TRUE(waitUntil([&] { return fileHas(settings, "toldMissing"); }, 20000));
        clip.terminate();
        ASSERT_TRUE(clip.waitForFinished(10000));
        clip.start(testBin("hanepo-clip"), {});
    }

    // Opens the panel by the command GNOME's own shortcut runs, once the program listens.
    void openPanel()
    {
        ASSERT_TRUE(waitUntil([&] { return focusedWindowName() != QStringLiteral("はねぽクリップ"); }));
        ASSERT_TRUE(waitUntil([&] { return asker.requestToggle(); }, 20000));
        ASSERT_TRUE(waitUntil([&] { return focusedWindowName() == QStringLiteral("はねぽクリップ"); }));
    }

    // A Wayland-native field in front; its file appears once it has the keyboard.
    void openWaylandField(QProcess& field, const QString& typed)
    {
        QProcessEnvironment fieldEnvironment = environment;
        fieldEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        field.setProcessEnvironment(fieldEnvironment);
        field.start(testBin("paste_target"), {typed, QStringLiteral("wayland-field")});
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(typed); }, 20000));
    }

    QSettings preferences() const
    {
        return QSettings(home.filePath(QStringLiteral("config/com.hanepo.clip.conf")), QSettings::IniFormat);
    }

    // Answers the RemoteDesktop portal's question: accept, refuse, or (absent) checks that none shows.
    static bool answerQuestion(const QString& answer, const QStringList& more = {})
    {
        QProcess dialog;
        dialog.setProcessChannelMode(QProcess::ForwardedChannels);
        dialog.start(testBin("portal-dialog.py"), QStringList{answer} + more);
        return dialog.waitForFinished(60000) && dialog.exitStatus() == QProcess::NormalExit && dialog.exitCode() == 0;
    }

    void pasteFromPanel()
    {
        openPanel();
        runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    }

    QTemporaryDir home;
    const QString history = home.filePath(QStringLiteral("history"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A tray as GNOME's extensions give one; without it the settings open at every start.
    std::optional<TrayOwner> tray {std::in_place};
    QProcess clip;
    const SingleInstance asker {history};
};

TEST_F(GnomeSession, PasteIntoWaylandWindowLeavesClipAndSaysSoOnce)
{
    FakeNotifications notifications;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    openWaylandField(field, typed);

    startQuietly();
    for (int paste = 0; paste < 2; ++paste) {
        openPanel();
        runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(waitUntil([&] { return notifications.summaries.size() == 1; }));
    }
    // The second paste was given up as the first was, and said nothing more.
    ASSERT_FALSE(waitUntil([&] { return notifications.summaries.size() > 1; }, 2000));
    EXPECT_EQ(notifications.summaries, QStringList{QStringLiteral("コピーしました: Ctrl+V で貼り付けてください")});
    EXPECT_EQ(runToEnd(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}),
        QByteArray("gnome clip"));
    EXPECT_FALSE(fileHas(typed, "gnome clip"));

    field.terminate();
    field.waitForFinished(10000);
}

// GNOME 43 with its portals: the X11 clipboard through Xwayland, keys to Xwayland
// applications, and the RemoteDesktop portal, whose question is still to come
// once chosen (only the running program's session can have been allowed).
TEST_F(GnomeSession, TheReportSaysWhatGnomeOffersWithAndWithoutThePortalChosen)
{
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        preferences().setValue(QStringLiteral("remoteDesktopTyping"), chosen);
        const QString report = home.filePath(QStringLiteral("status"));
        QProcess status;
        status.setProcessEnvironment(environment);
        status.start(testBin("hanepo-clip"), {QStringLiteral("--status"), report});
        ASSERT_TRUE(status.waitForFinished(30000));
        ASSERT_EQ(status.exitCode(), 0);
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(),
            QByteArray("accessibility=true\npasteboard=常に許可\nrecording=working\nfront-app=xwayland-only\n")
                + (chosen ? "paste-keystroke=needs-permission\n" : "paste-keystroke=xwayland-only\n")
                + "hot-keys=unavailable\nsequential-paste=xwayland-only\npanel=working\n");
    }
}

// With typing through the RemoteDesktop portal chosen, nothing is asked at
// start; the first paste into a Wayland-native window asks, and once the user
// allows it the paste is typed there, as is the next one without a question.
TEST_F(GnomeSession, ChosenPortalAsksAtFirstPasteAndTypesIntoWaylandWindowOnceAllowed)
{
    preferences().setValue(QStringLiteral("remoteDesktopTyping"), true);
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    openWaylandField(field, typed);
    startQuietly();
    // Once it listens (its panel opens), no question has come.
    ASSERT_TRUE(waitUntil([&] { return asker.requestToggle(); }, 20000));
    EXPECT_TRUE(answerQuestion(QStringLiteral("absent")));
    runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});

    pasteFromPanel();
    ASSERT_TRUE(answerQuestion(QStringLiteral("accept")));
    EXPECT_TRUE(waitUntil([&] { return fileHas(typed, "gnome clip"); }, 10000));
    pasteFromPanel();
    EXPECT_TRUE(waitUntil([&] { return fileHas(typed, "gnome clipgnome clip"); }, 10000));
    EXPECT_TRUE(answerQuestion(QStringLiteral("absent")));
    // GNOME 43 remembers no answer: there is no token to keep.
    EXPECT_TRUE(preferences().value(QStringLiteral("remoteDesktopTyping")).toBool());
    EXPECT_FALSE(preferences().contains(QStringLiteral("remoteDesktopToken")));

    field.terminate();
    field.waitForFinished(10000);
}

// Ticking the choice in the settings window brings the question; once allowed,
// a paste into a Wayland-native window is typed without one.
TEST_F(GnomeSession, TickingTheChoiceInTheSettingsAsksThenPastesAreTyped)
{
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    openWaylandField(field, typed);
    startQuietly();
    clip.terminate();
    ASSERT_TRUE(clip.waitForFinished(10000));
    tray.reset();
    // Qt's windows are read through AT-SPI only when asked to be.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    clip.setProcessEnvironment(environment);
    clip.start(testBin("hanepo-clip"), {});
    ASSERT_TRUE(answerQuestion(QStringLiteral("tick"), {QStringLiteral("リモートデスクトップのポータルでキーを送る")}));
    ASSERT_TRUE(answerQuestion(QStringLiteral("accept")));
    EXPECT_TRUE(waitUntil([&] { return preferences().value(QStringLiteral("remoteDesktopTyping")).toBool(); }));
    // The settings window goes; the field has the keyboard again.
    ASSERT_TRUE(waitUntil([&] { return focusedWindowName() == QStringLiteral("設定"); }));
    runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    pasteFromPanel();
    EXPECT_TRUE(waitUntil([&] { return fileHas(typed, "gnome clip"); }, 10000));
    EXPECT_TRUE(answerQuestion(QStringLiteral("absent")));

    field.terminate();
    field.waitForFinished(10000);
}

// A "no" types nothing, leaves the clip on the clipboard with a word once, and turns the choice off.
TEST_F(GnomeSession, RefusedPortalLeavesClipSaysSoAndTurnsTheChoiceOff)
{
    FakeNotifications notifications;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    preferences().setValue(QStringLiteral("remoteDesktopTyping"), true);
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    openWaylandField(field, typed);
    startQuietly();

    pasteFromPanel();
    ASSERT_TRUE(answerQuestion(QStringLiteral("refuse")));
    ASSERT_TRUE(waitUntil([&] { return notifications.summaries.size() == 1; }));
    EXPECT_EQ(notifications.summaries, QStringList{QStringLiteral("コピーしました: Ctrl+V で貼り付けてください")});
    EXPECT_TRUE(waitUntil([&] { return !preferences().value(QStringLiteral("remoteDesktopTyping")).toBool(); }));
    // The next paste asks nothing.
    pasteFromPanel();
    EXPECT_TRUE(answerQuestion(QStringLiteral("absent")));
    EXPECT_EQ(runToEnd(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}),
        QByteArray("gnome clip"));
    EXPECT_FALSE(fileHas(typed, "gnome clip"));

    field.terminate();
    field.waitForFinished(10000);
}

// Mutter blends a see-through window over everything below it, on its main
// loop; with a software renderer every opening held the desktop for a second.
TEST_F(GnomeSession, PanelIsAnOpaqueWindow)
{
    startQuietly();
    openPanel();
    const QByteArray id = runToEnd(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
    const QByteArray info = runToEnd(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(id)});
    EXPECT_TRUE(info.contains("Depth: 24")) << info.constData();
}

#include "GnomeSessionTest.moc"
