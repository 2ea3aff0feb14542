// The history, its pinboards and their payloads in one archive file, and such a
// file read back as clips ready to be merged. The archive holds the history
// folder's own layout (clips.json, images/, rich/) as a ustar archive.
// Both operations do file work only and may run on any thread: they read and
// write the payload folders under the root by name, never the store itself.
#pragma once

#include "store/ClipList.h"
#include "store/Tar.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace HistoryArchive {

// Writes the archive at `path`, replacing a file there only once it is whole.
// A clip whose payload file is gone is written without it. Answers why it
// failed, as a sentence for the user, or nothing when it worked.
std::optional<QString> write(const QString& path, const ClipList& clips, const QList<Board>& boards, const QString& root);

struct Imported {
    // Only the clips not already among `present`, in the archive's order, each
    // with a fresh id and its payloads already written under the root.
    QList<Clip> clips;
    // The archive's pinboards, as it holds them; the clips name these ids.
    QList<Board> boards;
};

// Reads and checks the whole archive before anything is written: a damaged or
// hostile one is refused (the reason, as a sentence for the user) and leaves the
// folder as it was. Compressed archives are refused unread.
std::variant<Imported, QString> read(const QString& path, const ClipList& present, const QList<Board>& presentBoards,
    const QString& root, const Tar::Limits& limits = {});

// What makes a clip the same as another when merging: its kind, its signature,
// and the name of its pinboard (an empty view for a history entry).
QString identity(const Clip& clip, const std::optional<QString>& boardName);

}  // namespace HistoryArchive
