#include "platform/x11/X11Log.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(x11Log, "hanepo.x11", QtWarningMsg)
