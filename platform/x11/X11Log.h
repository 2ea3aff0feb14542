// The X11 backend's log: reads of the selection it drops.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.x11=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(x11Log)
