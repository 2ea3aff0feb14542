// Times in the history are seconds since 2001-01-01 00:00:00 UTC.
#pragma once

#include <QDateTime>

namespace Clock {

// Seconds from 1970-01-01 to 2001-01-01, both UTC.
inline constexpr double referenceOffset = 978307200.0;

double now();
inline double fromUnix(double unixSeconds) { return unixSeconds - referenceOffset; }
inline double toUnix(double referenceSeconds) { return referenceSeconds + referenceOffset; }
QDateTime toDateTime(double referenceSeconds);

}  // namespace Clock
