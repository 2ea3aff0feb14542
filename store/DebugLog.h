// The debug log: with HANEPO_CLIP_DEBUG exactly "1", every line of this
// program's logging categories (hanepo.*) is also appended to debug.log in
// $HANEPO_CLIP_DIR, as "<seconds since 1970> <message>\n".
#pragma once

namespace DebugLog {

// Reads HANEPO_CLIP_DEBUG once per process; when it is on, turns every hanepo.*
// category on and installs the message handler that writes the file. Call on the
// main thread before the first line is logged; later calls do nothing.
// The handler then takes lines from any thread; every failure is swallowed.
void install();

}  // namespace DebugLog
