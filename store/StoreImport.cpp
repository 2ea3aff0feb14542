// Store: merging clips read from an archive into the history.
#include "store/Store.h"

#include "store/HistoryArchive.h"

#include <QHash>

#include <algorithm>

Store::Merged Store::merge(const HistoryArchive::Imported& imported)
{
    finishOpening();
    Merged merged;
    QHash<QUuid, QUuid> boardIds;  // the archive's pinboard → the one here
    for (const Board& board : imported.boards) {
        const auto same = std::find_if(boards_.cbegin(), boards_.cend(), [&](const Board& here) { return here.name == board.name; });
        if (same != boards_.cend()) {
            boardIds.insert(board.id, same->id);
            continue;
        }
        boards_.append(Board{QUuid::createUuid(), board.name, board.color});
        boardIds.insert(board.id, boards_.last().id);
        ++merged.boards;
    }
    QHash<QUuid, QString> names;
    for (const Board& board : std::as_const(boards_))
        names.insert(board.id, board.name);
    auto identity = [&](const Clip& clip) {
        return HistoryArchive::identity(clip, clip.board ? std::optional(names.value(*clip.board)) : std::nullopt);
    };
    // The archive was read against the history as it was then; what came since counts too.
    QSet<QString> known;
    for (const Clip& clip : std::as_const(clips_))
        known.insert(identity(clip));
    QList<Clip> incoming;
    for (Clip clip : imported.clips) {
        if (clip.board)
            clip.board = boardIds.value(*clip.board);
        const QString key = identity(clip);
        if (known.contains(key)) {
            deleteBlobs(clip);
            continue;
        }
        known.insert(key);
        incoming.append(std::move(clip));
    }
    merged.clips = incoming.size();
    if (merged.clips == 0 && merged.boards == 0)
        return merged;

    // Newest first, as the history is kept; a clip already here keeps its place
    // before any imported one of the same date.
    std::stable_sort(incoming.begin(), incoming.end(), [](const Clip& a, const Clip& b) { return a.date > b.date; });
    ClipList result;
    auto next = incoming.cbegin();
    for (const Clip& clip : std::as_const(clips_)) {
        for (; next != incoming.cend() && next->date > clip.date; ++next)
            result.append(*next);
        result.append(clip);
    }
    for (; next != incoming.cend(); ++next)
        result.append(*next);
    clips_ = std::move(result);
    save();
    return merged;
}
