// The paster's log: what is pasted, by kind.
// Its warnings show; the rest only when asked for, as QT_LOGGING_RULES="hanepo.paste=true" does.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(pasteLog)
