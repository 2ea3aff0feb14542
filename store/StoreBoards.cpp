// Store: pinboards, pinned copies, clip titles and edited texts.
#include "store/Store.h"

#include "store/Palette.h"
#include "store/PrivateFile.h"

#include <QFile>

namespace {

// A pinned copy owns its payloads; they are written as privately and durably as
// every other payload.
bool copyPrivate(const PrivateFile::Folder& folder, const QString& from, const QString& to)
{
    const PrivateFile::Read source = PrivateFile::readRegular(folder, from, Store::readLimit);
    // False covers a source that is missing, over the limit or not a plain file as well as a
    // failed write; the callers decide what a lost payload means.
    return source.status == PrivateFile::Read::Status::ok && PrivateFile::write(source.bytes, folder, to);
}

}  // namespace

Board Store::addBoard(const QString& name)
{
    // The last value follows the current number of boards and wraps at pigmentCount. It can repeat
    // after a removal: with 0, 1 and 2 given out and the first board gone, the next gets 2 again.
    const Board board{QUuid::createUuid(), name, boards_.size() % Palette::pigmentCount};
    boards_.append(board);
    save();
    return board;
}

void Store::renameBoard(const QUuid& id, const QString& name)
{
    for (Board& board : boards_) {
        if (board.id == id) {
            board.name = name;
            save();
            return;
        }
    }
}

void Store::removeBoard(const QUuid& id)
{
    clips_.removeIf([&](const Clip& clip) {
        // A history clip has no board, which compares unequal to every id, so it stays.
        if (clip.board != id)
            return false;
        deleteBlobs(clip);
        return true;
    });
    boards_.removeIf([&](const Board& board) { return board.id == id; });
    save();
}

std::optional<Clip> Store::pin(const QUuid& clipId, const QUuid& boardId)
{
    const qsizetype index = indexOf(clipId);
    if (index < 0)
        return std::nullopt;
    const Clip& source = clips_[index];
    for (const Clip& clip : std::as_const(clips_)) {
        // Pinning twice gives back the clip already on the board, with nothing copied or saved.
        if (clip.board == boardId && clip.sig == source.sig)
            return clip;
    }

    Clip copy = source;
    // Payload files are named after the id, so a fresh one lets either clip be deleted without
    // taking the other's files.
    copy.id = QUuid::createUuid();
    copy.board = boardId;
    copy.date = Clock::now();
    if (source.image) {
        const QString name = uuidText(copy.id) + QStringLiteral(".png");
        // Without its image the pin is given up, before the list has changed; a lost rich text
        // below only costs the formatting.
        if (!copyPrivate(images_, *source.image, name))
            return std::nullopt;
        copy.image = name;
    }
    if (source.rich) {
        // The extension tells which kind of rich text the file holds.
        const bool html = source.rich->endsWith(QLatin1String(".html"));
        const QString name = uuidText(copy.id) + (html ? QStringLiteral(".html") : QStringLiteral(".rtf"));
        if (copyPrivate(rich_, *source.rich, name))
            copy.rich = name;
        else
            copy.rich.reset();
    }
    // This comes last because `source` refers into the list being changed.
    clips_.prepend(copy);
    save();
    return copy;
}

void Store::rename(const QUuid& id, const std::optional<QString>& title)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    Clip& clip = clips_.modify(index);
    clip.title = title && !title->isEmpty() ? title : std::nullopt;
    cache_.forget(id);
    save();
}

void Store::editText(const QUuid& id, const QString& text)
{
    const qsizetype index = indexOf(id);
    // Unchanged text stops here too, so its rich text survives.
    if (index < 0 || text.isEmpty() || !editable(clips_.at(index)) || clips_.at(index).text.toString() == text)
        return;
    Clip& clip = clips_.modify(index);
    // A text's signature is the text itself: one copy serves both.
    clip.text = Utf8Text(text);
    clip.sig = clip.text;
    if (clip.rich) {
        PrivateFile::removeRegular(rich_, *clip.rich);
        clip.rich.reset();
    }
    // The id stays the same, so the old search text would otherwise still be found under it.
    cache_.forget(id);
    save();
}
