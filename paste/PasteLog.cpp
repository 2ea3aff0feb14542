#include "paste/PasteLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(pasteLog, "hanepo.paste", QtWarningMsg)
