// For tests that run inside a desktop session of their own (run-mutter.sh,
// run-kwin.sh): the programs copied beside the test, and the X11 window that
// has the keyboard, as xdotool sees it on Xwayland.
#pragma once

#include "Run.h"

#include <QString>

// A program copied beside the test, by its file name.
inline QString testBin(const char* name)
{
    return qEnvironmentVariable("HANEPO_TEST_BIN") + QLatin1Char('/') + QLatin1String(name);
}

// The title of the X11 window that has the keyboard; empty when none has it.
inline QString focusedWindowName()
{
    return QString::fromUtf8(runToEnd(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}))
        .trimmed();
}
