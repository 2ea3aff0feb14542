/*
 * Passes document states from callers to one background thread through a single slot. save() fills
 * the slot, run() empties it and calls write() with the lock released, and flush() waits for an
 * empty slot and no running write. The mutex guards the slot and both flags, and one condition
 * variable wakes the thread and the waiters in flush() alike.
 */
#include "store/DocumentSaver.h"

#include "store/Document.h"
#include "store/PrivateFile.h"
#include "store/StoreLog.h"

#include <cerrno>
#include <system_error>

DocumentSaver::DocumentSaver(QString path, std::function<void(int error)> onWritten)
    : path_(std::move(path))
    , onWritten_(std::move(onWritten))
    , thread_([this] { run(); })
{
}

DocumentSaver::~DocumentSaver()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DocumentSaver::save(ClipList clips, QList<Board> boards)
{
    {
        std::lock_guard lock(mutex_);
        // With A being written and B waiting, saving C replaces B, which is then never written.
        pending_ = State{std::move(clips), std::move(boards)};
    }
    changed_.notify_all();
}

void DocumentSaver::flush()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

void DocumentSaver::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || pending_; });
        // A waiting state comes before quit_, so the destructor's join() lasts until that state is
        // written.
        if (!pending_)
            return;  // quitting with nothing left to write
        std::optional<State> state = std::exchange(pending_, std::nullopt);
        // Set under the same lock that emptied the slot, else flush() could return between the
        // two.
        writing_ = true;
        lock.unlock();
        const int error = write(path_, state->clips, state->boards);
        // Let go of the lists here, so the caller's next change need not copy them.
        state.reset();
        // Runs while writing_ is still true: flush() returns only after this call, so the callback
        // must not call flush() itself.
        if (onWritten_)
            onWritten_(error);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

int DocumentSaver::write(const QString& path, const ClipList& clips, const QList<Board>& boards)
{
    PrivateFile::Replacement file(path);
    if (DocumentCodec::encodeTo([&](QByteArrayView piece) { return file.append(piece); }, clips, boards) && file.commit())
        return 0;
    // A failure that set no errno (none is known): an I/O error is the likeliest.
    const int error = file.error() != 0 ? file.error() : EIO;
    qCWarning(storeLog, "Saving %s failed: %s", qUtf8Printable(path), std::generic_category().message(error).c_str());
    return error;
}
