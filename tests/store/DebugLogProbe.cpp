// Writes each command-line argument as one line of a logging category of this
// program's, at the level the first argument names (debug, info or warning).
#include "store/DebugLog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(probeLog, "hanepo.probe", QtWarningMsg)

int main(int argc, char* argv[])
{
    DebugLog::install();
    for (int i = 2; i < argc; ++i) {
        const QByteArray level = argv[1];
        const QString message = QString::fromUtf8(argv[i]);
        if (level == "info")
            qCInfo(probeLog).noquote() << message;
        else if (level == "warning")
            qCWarning(probeLog).noquote() << message;
        else
            qCDebug(probeLog).noquote() << message;
    }
    return 0;
}
