// An optional trace of the panel's focus and paste choreography, appended to
// debug.log in $HANEPO_CLIP_DIR when HANEPO_CLIP_DEBUG is exactly "1".
#pragma once

#include <QString>

namespace Debug {

// Decided once per process from the environment.
bool on();
// Appends "<seconds since 1970> <message>\n"; every failure is swallowed.
void log(const QString& message);

}  // namespace Debug
