#include "app/Debug.h"

#include "store/Store.h"

#include <QFile>

#include <charconv>
#include <chrono>

namespace Debug {

bool on()
{
    static const bool enabled = qgetenv("HANEPO_CLIP_DEBUG") == "1";
    return enabled;
}

void log(const QString& message)
{
    // Only with the history folder named in the environment; set but empty, that
    // is the default folder, as for the history itself.
    if (!on() || !qEnvironmentVariableIsSet("HANEPO_CLIP_DIR"))
        return;
    const QString folder = Store::defaultRoot();

    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    char stamp[32];
    const auto end = std::to_chars(stamp, stamp + sizeof stamp, seconds).ptr;
    QByteArray line(stamp, end - stamp);
    line += ' ' + message.toUtf8() + '\n';

    // Appends, creating the file on first use; a missing folder is never created.
    QFile file(folder + QStringLiteral("/debug.log"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.write(line);
}

}  // namespace Debug
