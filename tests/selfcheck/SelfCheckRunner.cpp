// Runs the self-check or the screenshot mode as the program's command line does,
// so the tests see its output and exit status.
#include "selfcheck/SelfTest.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args.at(1) == QLatin1String("--selftest"))
        return SelfTest::run() ? 0 : 1;
    if (args.size() >= 3 && args.at(1) == QLatin1String("--shot")) {
        SelfTest::shot(args.at(2));
        return 0;
    }
    return 2;
}
