// Store: opening a long history without waiting for all of it. The newest clips
// come first, the rest is read on a thread of its own and taken in later.
#include "store/Store.h"

#include "store/PrivateFile.h"
#include "store/StoreOpening.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// How long the rest of a long history waits once its newest clips are shown.
constexpr auto restDelay = std::chrono::milliseconds(250);

}  // namespace

void Store::openInBackground(const QString& path)
{
    constexpr qint64 headBytes = qint64(1) << 20;
    opening_ = std::make_unique<Opening>();
    Opening* const opening = opening_.get();
    opening->thread = std::thread([opening, path, onRestRead = onRestRead_] {
        // Read at the program's own priority: on a busy machine a lower one would
        // leave the rest, and every save and the quit waiting on it, unread for long.
        const auto abandoned = [opening] { return opening->abandoned.load(); };
        const DocumentCodec::Head head{openingHead,
            [opening](const ClipList& clips) {
                std::lock_guard lock(opening->mutex);
                opening->head = clips;
                opening->changed.notify_all();
            },
            abandoned};
        // The newest clips are read from the start of the file first, so they
        // need not wait for all of it to come off the disk.
        const PrivateFile::Read start = PrivateFile::readRegular(path, headBytes, PrivateFile::Beyond::cut);
        if (start.status == PrivateFile::Read::Status::ok)
            DocumentCodec::decode(start.bytes, head);
        {
            // With the newest clips shown, the rest waits until the program has
            // started: reading it meanwhile would compete with the start.
            std::unique_lock lock(opening->mutex);
            if (opening->head)
                opening->changed.wait_for(lock, restDelay, [opening] { return opening->hurry; });
        }
        std::optional<Document> document;
        PrivateFile::Read read;
        if (!abandoned()) {
            read = PrivateFile::readRegular(path, readLimit);
            if (read.status == PrivateFile::Read::Status::ok) {
                std::unique_lock lock(opening->mutex);
                const bool headRead = opening->head.has_value();
                lock.unlock();
                document = DocumentCodec::decode(
                    std::move(read.bytes), headRead ? DocumentCodec::Head{0, {}, abandoned} : head);
            }
        }
        // Searching the whole history then costs no more the first time than later.
        // A rest wanted at once (a change waits to be saved with it, or the program
        // is on its way out) is folded in idle moments instead.
        const bool fold = document && [opening] {
            std::lock_guard lock(opening->mutex);
            return !opening->hurry;
        }();
        SearchCache::Folded folded = fold ? SearchCache::fold(document->clips) : SearchCache::Folded();
        {
            std::lock_guard lock(opening->mutex);
            opening->damaged = !document && !abandoned() && read.status != PrivateFile::Read::Status::missing;
            opening->document = std::move(document);
            opening->folded = std::move(folded);
            opening->done = true;
            opening->changed.notify_all();
        }
        if (!abandoned())
            onRestRead();
    });
    std::unique_lock lock(opening->mutex);
    opening->changed.wait(lock, [opening] { return opening->head || opening->done; });
    if (!opening->head) {
        // Damaged before its newest clips: nothing to show meanwhile.
        lock.unlock();
        finishOpening();
        return;
    }
    clips_ = *opening->head;
    for (const Clip& clip : std::as_const(clips_))
        opening->headIds.insert(clip.id);
}

void Store::hurryOpening()
{
    {
        std::lock_guard lock(opening_->mutex);
        opening_->hurry = true;
    }
    opening_->changed.notify_all();
}

void Store::abandonOpening()
{
    if (!opening_)
        return;
    // The file still holds the rest as it was; only what was changed meanwhile
    // needs it, to be saved with it.
    if (!changedWhileOpening_)
        opening_->abandoned = true;
    finishOpening();
}

void Store::finishOpening()
{
    if (!opening_)
        return;
    hurryOpening();
    opening_->thread.join();
    std::optional<Document> document = std::move(opening_->document);
    const bool damaged = opening_->damaged;
    const bool abandoned = opening_->abandoned;
    const QSet<QUuid> headIds = std::move(opening_->headIds);
    SearchCache::Folded folded = std::move(opening_->folded);
    opening_.reset();
    if (abandoned)
        return;
    if (document) {
        // The newest clips are as the user left them, maybe changed meanwhile.
        cache_.take(std::move(folded), headIds);
        takeInRest(std::move(*document), headIds);
    } else if (damaged) {
        // The newest clips came from a document that turned out damaged: they go
        // with it, and what was copied meanwhile stays.
        clips_.removeIf([&](const Clip& clip) { return headIds.contains(clip.id); });
        for (const QUuid& id : headIds)
            cache_.forget(id);
        warmed_ = std::min(warmed_, clips_.size());
        loadFailed_ = true;
        moveAside();
    }
    cleanOrphans();
    if (std::exchange(changedWhileOpening_, false))
        save();
    purge();
}

void Store::takeInRest(Document document, const QSet<QUuid>& headIds)
{
    // A copy made meanwhile that repeats an older clip takes its place, as when
    // the older one was in memory; so does clearing the history.
    const auto key = [](const Clip& clip) { return kindText(clip.kind).toUtf8() + ':' + clip.sig.utf8(); };
    QSet<QByteArray> copiedMeanwhile;
    QSet<qsizetype> copiedSizes;  // tells most older clips apart without building their key
    for (const Clip& clip : std::as_const(clips_)) {
        if (!clip.board && !headIds.contains(clip.id)) {
            copiedMeanwhile.insert(key(clip));
            copiedSizes.insert(clip.sig.utf8().size());
        }
    }
    const auto replaced = [&](const Clip& clip) {
        if (clip.board)
            return false;
        return clearedWhileOpening_ || (copiedSizes.contains(clip.sig.utf8().size()) && copiedMeanwhile.contains(key(clip)));
    };
    // Built in the document's own list, so a long history is never held twice:
    // the rest stays where it is and what is in memory already goes in front.
    ClipList all = std::move(document.clips);
    all.removeIf([&](const Clip& clip) {
        if (headIds.contains(clip.id))
            return true;  // in memory already, as the user left it
        if (!replaced(clip))
            return false;
        deleteBlobs(clip);
        return true;
    });
    const QList<Clip> inMemory = clips_.toList();
    for (auto clip = inMemory.crbegin(); clip != inMemory.crend(); ++clip)
        all.prepend(*clip);
    clips_ = std::move(all);
    clearedWhileOpening_ = false;
    // The document's boards come after its clips: none were shown before.
    boards_ = document.boards + boards_;
}
