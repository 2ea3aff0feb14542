// Hanepo Clip: a clipboard history for the Linux desktop. The command line picks
// a one-shot mode or the normal start as a tray application.
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "icon/AppIcon.h"
#include "panel/Strip.h"
#include "selfcheck/SelfTest.h"
#include "settings/StatusReport.h"

#include <QApplication>

#include <cstdio>

namespace {

// The one-shot modes need no desktop: they draw off screen.
void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int start(int argc, char* argv[])
{
    // The windows and hot keys are X11's, through Xwayland in a Wayland session; the
    // clipboard and keystrokes follow the session (platform/Desktop.h).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hanepo-clip"));
    QApplication::setApplicationDisplayName(QStringLiteral("はねぽクリップ"));
    // A tray application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString root = Store::defaultRoot();
    SingleInstance instance(root);
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::running) {
        // Another process records this history: ask it to open its panel instead.
        if (!instance.requestToggle())
            std::fprintf(stderr, "hanepo-clip: already running, but it did not answer\n");
        return 0;
    }
    // A folder that cannot be used leaves the program running on a history in
    // memory; the launch tells the user, visibly, that nothing is saved.
    if (instance.failure())
        std::fprintf(stderr, "hanepo-clip: %s\n", qPrintable(*instance.failure()));
    AppDelegate delegate(root, instance.failure());
    instance.onToggle = [&delegate] { delegate.strip().toggle(); };
    delegate.launch();
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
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
    case Command::Mode::status:
        StatusReport::write(command.path);
        return 0;
    case Command::Mode::toggle:
        if (SingleInstance(Store::defaultRoot()).requestToggle())
            return 0;
        break;
    case Command::Mode::start:
        break;
    }
    return start(argc, argv);
}
