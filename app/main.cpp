// Hanepo Clip: a clipboard history for the X11 desktop.
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hanepo-clip"));
    QApplication::setApplicationDisplayName(QStringLiteral("はねぽクリップ"));
    // A tray application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
