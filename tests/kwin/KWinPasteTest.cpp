// The paste keystroke in a headless KDE Plasma session (KWin with Xwayland). KWin
// hands its fake input and its window list only to a program that a desktop entry
// names by its absolute path: with the entry, Shift+Insert reaches a Wayland-native
// and an Xwayland field alike and the program's panel pastes into either, back in
// the window the user came from; without it, the report says what is missing.
#include "platform/KWinEntry.h"
#include "store/Clock.h"
#include "store/Document.h"
#include "store/PrivateFile.h"
#include "support/SessionPrograms.h"
#include "support/TextClip.h"
#include "wayland/WaylandDesktop.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// An entry naming this test's own executable, so that KWin hands fake input to
// the connections it makes from now on.
bool grantThisTest()
{
    QSaveFile entry(QDir::homePath() + QStringLiteral("/.local/share/applications/kwin_paste_tests.desktop"));
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.local/share/applications"));
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    entry.write("[Desktop Entry]\nType=Application\nName=kwin_paste_tests\nNoDisplay=true\nExec="
        + QCoreApplication::applicationFilePath().toUtf8() + "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n");
    return entry.commit();
}

// A connection of this test's own with fake input. Made once and kept to the end,
// as the program keeps its own: KWin drops the seat's keyboard with the last fake
// device, and windows opened after that never had the keyboard.
WaylandSession* typingSession()
{
    static std::unique_ptr<WaylandSession> session;
    if (session)
        return session.get();
    if (!grantThisTest())
        return nullptr;
    // KWin reads the entries as a program connects, but looks for changed ones only
    // now and then (and reads them all again then, which a loaded machine makes slow):
    // a connection right after a change may still be judged by the old ones.
    if (!waitUntil([&] {
            session = std::make_unique<WaylandSession>();
            return session->fakeInput().available();
        }, 60000))
        return nullptr;
    session->start();
    return session.get();
}

}  // namespace

// Shift+Insert typed through fake input pastes the clipboard in a Qt field on
// Wayland and on Xwayland.
TEST(KWinFakeInput, ShiftInsertPastesIntoWaylandAndXwaylandFields)
{
    WaylandSession* session = typingSession();
    ASSERT_TRUE(session);
    for (const char* platform : {"wayland", "xcb"}) {
        SCOPED_TRACE(platform);
        const TextField field(QString::fromLatin1(platform));
        const QString text = QStringLiteral("架空の %1 への写し").arg(QLatin1String(platform));
        wlCopy(text);
        session->fakeInput().typePaste();
        EXPECT_TRUE(field.shows(text)) << field.text().toStdString();
    }
}

// The program in a home of its own with one clip, and the desktop entry that
// names its copy in the session's folder.
class KWinSession : public ::testing::Test {
protected:
    KWinSession()
    {
        QDir().mkpath(history);
        PrivateFile::write(DocumentCodec::encode({textClip(QStringLiteral("架空の KWin の写し"), Clock::now())}, {}),
            history + QStringLiteral("/clips.json"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), history);
        environment.insert(QStringLiteral("HANEPO_CLIP_DEBUG"), QStringLiteral("1"));
        clip.setProcessEnvironment(environment);
        clip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EXPECT_TRUE(KWinEntry::write(testBin("hanepo-clip")));
    }
    ~KWinSession() override
    {
        clip.terminate();
        clip.waitForFinished(10000);
    }

    // Waits until the report "--status" writes has the line, once KWin has seen the entries as they are.
    bool reportHas(const QByteArray& line)
    {
        return waitUntil([&] { return (report = status()).contains(line); }, 60000);
    }
    // The report "--status" writes.
    QByteArray status()
    {
        const QString path = home.filePath(QStringLiteral("status"));
        QProcess report;
        report.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        report.setProcessEnvironment(environment);
        report.start(testBin("hanepo-clip"), {QStringLiteral("--status"), path});
        EXPECT_TRUE(waitUntil([&] { return report.state() == QProcess::NotRunning; }, 20000));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the panel by the command a KDE shortcut runs, once the program listens, and pastes its newest clip.
    void pasteFromPanel()
    {
        ASSERT_TRUE(waitUntil([&] { return asker.requestToggle(); }, 20000));
        ASSERT_TRUE(waitUntil([&] { return focusedWindowName() == QStringLiteral("はねぽクリップ"); }))
            << focusedWindowName().toStdString();
        runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    }

    void startAndWaitForSettings()
    {
        clip.start(testBin("hanepo-clip"), {});
        ASSERT_TRUE(waitUntil([&] { return focusedWindowName() == QStringLiteral("設定"); }, 20000))
            << focusedWindowName().toStdString();
    }

    // A file of the program's history folder.
    QString saved(const char* name) const
    {
        QFile file(history + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QByteArray report;
    QTemporaryDir home;
    const QString history = home.filePath(QStringLiteral("history"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess clip;
    const SingleInstance asker {history};
};

TEST_F(KWinSession, TheReportSaysWhetherKWinHandsOverFakeInput)
{
    EXPECT_TRUE(reportHas("\nfront-app=working\npaste-keystroke=working\n")) << report.constData();
    EXPECT_TRUE(report.startsWith("accessibility=true\n")) << report.constData();
    EXPECT_FALSE(report.contains(".needs=")) << report.constData();

    ASSERT_TRUE(QFile::remove(KWinEntry::path()));
    EXPECT_TRUE(reportHas("\nfront-app=xwayland-only\nfront-app.needs=desktop-entry\n"
                          "paste-keystroke=unavailable\npaste-keystroke.needs=desktop-entry\n"))
        << report.constData();
    EXPECT_TRUE(report.startsWith("accessibility=false\n")) << report.constData();
}

// The panel pastes into the window the user came from, on Xwayland or Wayland:
// KWin's window list knows a Wayland-native window, which it activates again.
TEST_F(KWinSession, ThePanelPastesIntoTheFieldTheUserCameFrom)
{
    ASSERT_TRUE(reportHas("\nfront-app=working\npaste-keystroke=working\n")) << report.constData();
    // Without a tray the program opens its settings at start; the fields come after it.
    startAndWaitForSettings();
    for (const char* platform : {"xcb", "wayland"}) {
        SCOPED_TRACE(platform);
        const TextField field(QString::fromLatin1(platform));
        // As a user's hot key comes after the program saw the window the user is in.
        ASSERT_TRUE(waitUntil([&] {
            return saved("debug.log").contains(QStringLiteral("KWin's active window: process %1").arg(field.process.processId()));
        }, 20000)) << saved("debug.log").toStdString();
        pasteFromPanel();
        EXPECT_TRUE(field.shows(QStringLiteral("架空の KWin の写し")))
            << field.text().toStdString() << saved("debug.log").toStdString();
    }
}
