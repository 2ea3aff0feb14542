#include "store/DocumentSaver.h"

#include "store/PrivateFile.h"

DocumentSaver::DocumentSaver(QString path)
    : path_(std::move(path))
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

void DocumentSaver::save(QByteArray document)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(document);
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
        if (!pending_)
            return;  // quitting with nothing left to write
        const QByteArray document = *std::exchange(pending_, std::nullopt);
        writing_ = true;
        lock.unlock();
        PrivateFile::write(document, path_);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}
