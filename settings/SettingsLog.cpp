#include "settings/SettingsLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(settingsLog, "hanepo.settings", QtWarningMsg)
