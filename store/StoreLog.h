// The history's log: saves that fail.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.store=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(storeLog)
