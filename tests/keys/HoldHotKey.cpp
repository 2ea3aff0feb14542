// Another X client for the hot-key tests: registers one global combination
// (key code and modifier mask of the key model, from the command line), says
// "held" or "refused" on its own line, and keeps it until its input closes.
#include "platform/GlobalKeys.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    GlobalKeys* keys = GlobalKeys::x11Grabs(&app);
    const bool held = keys && keys->add(QByteArray(argv[1]).toUInt(), QByteArray(argv[2]).toUInt(), 1);
    std::printf(held ? "held\n" : "refused\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    return app.exec();
}
