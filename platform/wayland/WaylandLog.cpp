#include "platform/wayland/WaylandLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(waylandLog, "hanepo.wayland", QtWarningMsg)
