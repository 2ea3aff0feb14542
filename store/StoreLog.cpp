#include "store/StoreLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(storeLog, "hanepo.store", QtWarningMsg)
