// The Wayland backend's log: the connection to the compositor, and reads it drops.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.wayland=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(waylandLog)
