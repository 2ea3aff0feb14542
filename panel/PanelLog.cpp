#include "panel/PanelLog.h"

// Warnings show by default; the everyday lines (debug, info) only when enabled.
Q_LOGGING_CATEGORY(panelLog, "hanepo.panel", QtWarningMsg)
