// Private, durable file operations for the history folder: folders 0700, files
// 0600 whatever the umask, and whole-file replacement that survives a power cut.
#pragma once

#include <QByteArray>
#include <QString>

namespace PrivateFile {

// Writes the bytes to a temporary file in the destination's folder, syncs it,
// renames it over the destination and syncs the folder, so a crash at any moment
// leaves either the old or the new whole file. Answers whether all of it worked.
bool write(const QByteArray& bytes, const QString& path);

// Creates the folder and any missing parents as 0700, then narrows the folder
// itself to 0700 in case it already existed with wider permissions.
bool makeFolder(const QString& path);

}  // namespace PrivateFile
