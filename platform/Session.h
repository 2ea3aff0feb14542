// Which kind of desktop session the program runs in, decided once at start from
// the environment the session gives its programs.
#pragma once

#include <QProcessEnvironment>

namespace Session {

enum class Kind { x11, wayland };

// Wayland when a Wayland display is named (WAYLAND_DISPLAY) or the session says
// it is one (XDG_SESSION_TYPE=wayland); an X11 session said so explicitly stays X11.
Kind detect(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace Session
