#include "keys/KeysLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(keysLog, "hanepo.keys", QtWarningMsg)
