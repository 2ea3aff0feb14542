// The application in front for the panel's X11 tests: one text field in a
// window of its own process, titled by its first argument.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("focus-target"));
    edit.resize(400, 300);
    edit.show();
    edit.activateWindow();
    return app.exec();
}
