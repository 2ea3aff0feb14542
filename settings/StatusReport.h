// The report of the program's permissions and capabilities that "--status PATH"
// writes, for scripts that check a set-up without starting the program.
#pragma once

#include "settings/Capabilities.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace StatusReport {

// "accessibility=true" or "=false" (whether the paste keystroke can be typed into
// some application), then "pasteboard=" and the access state,
// then one "capability=state" line each (Capabilities::report); every line
// ended by a line feed; UTF-8.
QByteArray text(bool trusted, const QString& pasteboardState, const QList<CapabilityStatus>& capabilities = {});
// This session's capabilities chosen from its facts, with the user's bindings for
// the lines that bind them by hand; asks KDE's shortcut service whether another
// program holds them.
DesktopCapabilities capabilities(const SessionFacts& facts, Capabilities::Bindings& bindings);
// Writes this session's report to the path, replacing the file at once so that
// a reader never sees half of it. Answers why it could not, or nothing.
std::optional<QString> write(const QString& path);

}  // namespace StatusReport
