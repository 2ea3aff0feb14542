// The hot keys' log: keys the session would not give this program.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.keys=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(keysLog)
