// The two-line report of the program's permissions that "--status PATH" writes,
// for scripts that check a set-up without starting the program.
#pragma once

#include <QByteArray>
#include <QString>

namespace StatusReport {

// "accessibility=true" or "=false", then "pasteboard=" and the access state,
// each line ended by a line feed; UTF-8.
QByteArray text(bool trusted, const QString& pasteboardState);
// Writes this session's report to the path, replacing the file at once so that
// a reader never sees half of it. A failure to write is ignored.
void write(const QString& path);

}  // namespace StatusReport
