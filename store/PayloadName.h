// What the history folder's file names may be. Names come from clips.json, which
// anything could have written: a payload name is only ever a plain name inside
// its own folder, and only files of the program's own naming are ever cleaned up.
#pragma once

#include <QStringView>

namespace PayloadName {

// A bare file name: not empty, no separator, no NUL, not "." or "..".
bool isPlain(QStringView name);

// A payload file the program names itself: a clip id in upper-case text form and
// one of its payload extensions ("3F2504E0-4F89-11D3-9A0C-0305E82C3301.png"), or
// the temporary file an interrupted write of one left behind (".NAME.XXXXXX").
bool isOwn(QStringView name);

// The temporary file an interrupted save of clips.json left behind.
bool isStaleDocumentSave(QStringView name);

}  // namespace PayloadName
