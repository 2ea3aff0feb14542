// The standard byte forms of what a clipboard carries: files as a text/uri-list,
// images as PNG. Shared by every pasteboard so they all speak the same formats.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace Representation {

// Files are named by their paths; a path whose bytes are not UTF-8 is named by
// its file: URL instead ("file:///tmp/%FF.txt"), whose percent-encoding keeps
// every byte. No path begins with "file:", so the two never mix.

// True for a file named by its URL rather than its path.
bool namedByUrl(const QString& file);
// The file: URL of a file, named either way.
QUrl fileUrl(const QString& file);
// One file: URL per file, each line ended by CR LF.
QByteArray uriList(const QStringList& paths);
// The local files of the file: URLs in a text/uri-list, in order; comments and
// URLs of any other scheme are left out. None when no file: URL is there, and
// when one of them names another host, is relative, or holds a line feed or NUL
// (a path with a line feed would read as two); NUL bytes at the end of the list
// only end it.
std::optional<QStringList> localPaths(const QByteArray& uriList);
// The image encoded as PNG; empty when it cannot be encoded.
QByteArray png(const QImage& image);

}  // namespace Representation
