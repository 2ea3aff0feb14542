#include "capture/CaptureLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(captureLog, "hanepo.capture", QtWarningMsg)
