/*
 * Reads the system clock on the history's own time scale and turns such times into UTC dates, cut
 * to whole milliseconds.
 */
#include "store/Clock.h"

#include <chrono>

namespace Clock {

double now()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch());
    return fromUnix(sinceEpoch.count());
}

QDateTime toDateTime(double referenceSeconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(toUnix(referenceSeconds) * 1000.0), Qt::UTC);
}

}  // namespace Clock
