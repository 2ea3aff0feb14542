#include "store/DebugLog.h"

#include "store/Store.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>

#include <charconv>
#include <chrono>

namespace {

QtMessageHandler passOn = nullptr;
QMutex appending;

void append(const QString& message)
{
    // Only with the history folder named in the environment; set but empty, that
    // is the default folder, as for the history itself.
    if (!qEnvironmentVariableIsSet("HANEPO_CLIP_DIR"))
        return;
    const QString folder = Store::defaultRoot();

    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    char stamp[32];
    const auto end = std::to_chars(stamp, stamp + sizeof stamp, seconds).ptr;
    QByteArray line(stamp, end - stamp);
    line += ' ' + message.toUtf8() + '\n';

    // Appends, creating the file on first use; a missing folder is never created.
    const QMutexLocker lock(&appending);
    QFile file(folder + QStringLiteral("/debug.log"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.write(line);
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArrayView(context.category).startsWith("hanepo."))
        append(message);
    // The lines still go where they would without the file.
    passOn(type, context, message);
}

}  // namespace

namespace DebugLog {

void install()
{
    static const bool on = [] {
        if (qgetenv("HANEPO_CLIP_DEBUG") != "1")
            return false;
        QLoggingCategory::setFilterRules(QStringLiteral("hanepo.*=true"));
        passOn = qInstallMessageHandler(handle);
        return true;
    }();
    Q_UNUSED(on);
}

}  // namespace DebugLog
