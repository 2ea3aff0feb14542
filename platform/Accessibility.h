// Whether this session lets the program type into other applications: true on
// an X11 display (the one $DISPLAY names) with the XTEST extension. There is no
// permission to grant on Linux, only a session that has it or not.
#pragma once

namespace Accessibility {

// Asks the display itself, on a connection of its own, so it needs no
// application object and never shows anything.
bool trusted();

}  // namespace Accessibility
