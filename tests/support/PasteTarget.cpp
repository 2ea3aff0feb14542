// The application in front for the X11 tests: one text field whose whole text
// is rewritten to the file named first on the command line after every change,
// in a window titled by the second argument ("paste-target" without one).
// The file first appears once the window has the keyboard: by then the toolkit
// has sent its own request for it, which could otherwise reach the window
// manager late and take the keyboard from a window the test opened meanwhile.
// Each line on its standard input pastes the clipboard as Ctrl+V would, for a
// session where the test cannot type.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QWindow>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("paste-target"));
    const auto save = [&] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(edit.toPlainText().toUtf8());
            file.commit();
        }
    };
    QObject::connect(&edit, &QPlainTextEdit::textChanged, save);
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [&](QWindow* window) {
        if (window && !QFile::exists(path))
            save();
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t got = ::read(STDIN_FILENO, line, sizeof line);
        if (got <= 0)
            input.setEnabled(false);
        for (ssize_t i = 0; i < got; ++i) {
            if (line[i] == '\n')
                edit.paste();
        }
    });
    edit.resize(400, 300);
    edit.show();
    return app.exec();
}
