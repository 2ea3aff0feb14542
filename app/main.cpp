// Hanepo Clip: a clipboard history for the Linux desktop. The command line picks
// a one-shot mode or the normal start as a tray application.
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "icon/AppIcon.h"
#include "panel/Strip.h"
#include "platform/DisplayCheck.h"
#include "platform/Language.h"
#include "selfcheck/SelfTest.h"
#include "settings/StatusReport.h"
#include "store/DebugLog.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

int quitPipe[2] = {-1, -1};
bool quitRequested = false;

void requestQuit(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
}

// SIGTERM (a logout, systemd, kill), SIGINT and SIGHUP end the event loop at
// once, as "終了" does, so everything is closed and saved on the way out. The
// handler only writes to a pipe the event loop watches. A signal that comes
// before the main event loop runs (a dialog of the start is open) ends every
// loop running and the start too.
void quitOnSignals(QApplication& app)
{
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        while (::read(quitPipe[0], bytes, sizeof bytes) > 0) {
        }
        quitRequested = true;
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = requestQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// The one-shot modes need no desktop: they draw off screen.
void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// sequential: start sequential paste once launched (asked for by --sequential
// while no instance ran).
int start(int argc, char* argv[], bool sequential)
{
    // The windows and hot keys are X11's, through Xwayland in a Wayland session; the
    // clipboard and keystrokes follow the session (platform/Desktop.h).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The toolkit aborts with a core dump when it cannot open the display.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !x11DisplayReachable()) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr,
            "hanepo-clip: cannot open the X11 display %s.\n"
            "Hanepo Clip needs an X11 session (Xorg, or Xwayland under Wayland); start it from\n"
            "within the desktop session, or set DISPLAY.\n",
            display.isEmpty() ? "(DISPLAY is not set)" : ("\"" + display + "\"").constData());
        return 1;
    }
    QApplication app(argc, argv);
    // Before any text is made: the menus, the hot-key names and the alerts of the start.
    Language::install(Language::choose(QLocale::system().uiLanguages()));
    QApplication::setApplicationName(QStringLiteral("hanepo-clip"));
    // No display name: the toolkit would add it to every window title ("設定 — …").
    QApplication::setDesktopFileName(QStringLiteral("com.hanepo.clip"));
    quitOnSignals(app);
    // A tray application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString root = Store::defaultRoot();
    SingleInstance instance(root);
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::running) {
        // Another process records this history: ask it to open its panel instead.
        // It may have started a moment ago and still be opening the history.
        if (instance.request(sequential ? SingleInstance::Request::sequential : SingleInstance::Request::toggle,
                SingleInstance::startingTimeoutMs, SingleInstance::Instance::holdsTheHistory))
            return 0;
        std::fprintf(stderr, "hanepo-clip: already running, but it did not answer\n");
        return 1;
    }
    // A folder that cannot be used leaves the program running on a history in
    // memory; the launch tells the user, visibly, that nothing is saved.
    if (instance.failure())
        std::fprintf(stderr, "hanepo-clip: %s\n", qPrintable(*instance.failure()));
    if (instance.unreachable())
        std::fprintf(stderr, "hanepo-clip: %s\n", qPrintable(*instance.unreachable()));
    AppDelegate delegate(root, instance.failure());
    instance.onToggle = [&delegate] { delegate.strip().toggle(); };
    instance.onSequential = [&delegate] { delegate.toggleStack(); };
    delegate.launch();
    if (quitRequested)
        return 0;
    if (sequential)
        delegate.toggleStack();
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before anything writes a line: the history opening, the recorder, the panel.
    DebugLog::install();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const Command command = Command::parse(args);

    switch (command.mode) {
    case Command::Mode::icons: {
        useOffscreenUnlessChosen();
        if (!AppIcon::writeIconset(command.path)) {
            std::fprintf(stderr, "hanepo-clip: could not write the icons into %s\n", qPrintable(command.path));
            return 1;
        }
        return 0;
    }
    case Command::Mode::selftest:
    case Command::Mode::shot: {
        useOffscreenUnlessChosen();
        QApplication app(argc, argv);
        if (command.mode == Command::Mode::shot) {
            SelfTest::shot(command.path);
            return 0;
        }
        return SelfTest::run() ? 0 : 1;
    }
    case Command::Mode::status: {
        // No window opens; the application object only serves the session bus.
        QCoreApplication app(argc, argv);
        if (const auto failure = StatusReport::write(command.path)) {
            std::fprintf(stderr, "hanepo-clip: could not write the status into %s: %s\n", qPrintable(command.path),
                qPrintable(*failure));
            return 1;
        }
        return 0;
    }
    case Command::Mode::toggle:
    case Command::Mode::sequential:
        // Without a running instance, the program starts and does what was asked.
        if (SingleInstance(Store::defaultRoot())
                .request(command.mode == Command::Mode::toggle ? SingleInstance::Request::toggle
                                                               : SingleInstance::Request::sequential))
            return 0;
        break;
    case Command::Mode::help:
        std::fputs(Command::usage().toUtf8().constData(), stdout);
        return 0;
    case Command::Mode::version:
        std::printf("hanepo-clip %s\n", HANEPO_VERSION);
        return 0;
    case Command::Mode::start:
        break;
    }
    return start(argc, argv, command.mode == Command::Mode::sequential);
}
