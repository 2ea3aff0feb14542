// The recorder's log: copies it refuses, and why (never what they hold).
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.capture=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(captureLog)
