// Whether the program may read what other applications copy. On X11 every
// client may read the clipboard, so access is always allowed.
#pragma once

#include <QString>

namespace PasteboardAccess {

// False only where reading copies is refused; never on X11.
bool allowed();
// The access as the status report words it: "常に許可" (always allowed).
QString state();

}  // namespace PasteboardAccess
