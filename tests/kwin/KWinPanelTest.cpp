// The panel in a real KDE Plasma session (headless KWin, the program's windows
// under Xwayland), with a tray, so that the panel is the program's first window:
// opened while the user works in another application, by the command a launcher
// runs or by the KDE hot key, it takes the keyboard, so keys drive it at once,
// whichever window's last keystroke KWin counts as newer.
#include "wayland/WaylandDesktop.h"

#include "support/TempFolder.h"
#include "support/TrayOwner.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString panelName = QStringLiteral("はねぽクリップ");

QString xdotool(const QStringList& arguments)
{
    return QString::fromUtf8(runToEnd(QStringLiteral("xdotool"), arguments)).trimmed();
}

bool panelVisible()
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), panelName}).isEmpty();
}

QString focusedName()
{
    return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
}

// Tells KDE's hot-key service that the user pressed the program's hot key for
// opening the panel (its first action).
void pressPanelHotKey()
{
    runToEnd(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("--object-path"), QStringLiteral("/component/com_hanepo_clip"),
        QStringLiteral("--method"), QStringLiteral("org.kde.kglobalaccel.Component.invokeShortcut"), QStringLiteral("action-1")});
}

// KWin at its strictest focus-stealing prevention: a window gets the keyboard
// only when asked for on the user's behalf, never by its timestamps winning.
void strictFocusStealingPrevention()
{
    TempFolder::write(QDir::homePath() + QStringLiteral("/.config/kwinrc"), "[Windows]\nFocusStealingPreventionLevel=4\n");
    runToEnd(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
        QStringLiteral("org.kde.KWin"), QStringLiteral("--object-path"), QStringLiteral("/KWin"), QStringLiteral("--method"),
        QStringLiteral("org.kde.KWin.reconfigure")});
}

}  // namespace

TEST(KWinPanel, OpenedAsTheFirstWindowItTakesTheKeyboard)
{
    strictFocusStealingPrevention();
    const TrayOwner tray;
    const TempFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), folder.file(QStringLiteral("history")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.file(QStringLiteral("config")));
    const QString program = qEnvironmentVariable("HANEPO_TEST_BIN") + QStringLiteral("/hanepo-clip");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(program, {});
    // Asked once the program listens, as its history folder and socket show.
    ASSERT_TRUE(waitUntil([] {
        return !QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).entryList({QStringLiteral("hanepo-clip-*.socket")}, QDir::System).isEmpty();
    }, 30000));
    const auto toggle = [&] {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {QStringLiteral("--toggle")});
        return second.waitForFinished(30000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    };

    // The user types in another application, which is in front.
    const XwaylandField front;
    runToEnd(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("a")});
    ASSERT_TRUE(front.shows(QStringLiteral("a")));

    ASSERT_TRUE(toggle());
    ASSERT_TRUE(waitUntil(panelVisible, 30000));
    EXPECT_TRUE(waitUntil([] { return focusedName() == panelName; })) << focusedName().toStdString();
    // A key typed goes to the panel: Escape closes it, and the field is in front again.
    runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([] { return !panelVisible(); }));
    EXPECT_TRUE(waitUntil([] { return focusedName() == QStringLiteral("paste-target"); })) << focusedName().toStdString();

    // The KDE hot key, as KWin's hot-key service reports it pressed, opens it with the keyboard too.
    pressPanelHotKey();
    ASSERT_TRUE(waitUntil(panelVisible, 30000));
    EXPECT_TRUE(waitUntil([] { return focusedName() == panelName; })) << focusedName().toStdString();
    runToEnd(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([] { return !panelVisible(); }));

    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
}
