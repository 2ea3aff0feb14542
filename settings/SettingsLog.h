// The settings' log: choices that could not be written.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.settings=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(settingsLog)
