// The panel's log: its focus and paste choreography.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.panel=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(panelLog)
