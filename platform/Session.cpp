/*
 * Lower-cases the session type before comparing, so "X11" matches too, and falls back to X11 when
 * neither variable decides.
 */
#include "platform/Session.h"

namespace Session {

Kind detect(const QProcessEnvironment& environment)
{
    const QString type = environment.value(QStringLiteral("XDG_SESSION_TYPE")).toLower();
    if (type == QLatin1String("x11"))
        return Kind::x11;
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() || type == QLatin1String("wayland"))
        return Kind::wayland;
    return Kind::x11;
}

}  // namespace Session
