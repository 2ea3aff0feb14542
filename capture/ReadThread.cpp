#include "capture/ReadThread.h"

#include "platform/Pasteboard.h"

ReadThread::ReadThread(QObject* parent)
    : QObject(parent)
{
    thread_.setObjectName(QStringLiteral("clipboard reads"));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

ReadThread::~ReadThread()
{
    thread_.quit();
    thread_.wait();
}

void ReadThread::read(std::unique_ptr<Pasteboard> view, Read read, Done done)
{
    ++pending_;
    // Shared so the call can be copied into the queue; used by one thread at a time.
    std::shared_ptr<Pasteboard> shared = std::move(view);
    // The answer is posted to this object: should it be gone by then, it is dropped
    // with its other events (its destructor waits for the read under way).
    QMetaObject::invokeMethod(worker_, [this, shared, read = std::move(read), done = std::move(done)] {
        std::optional<Captured> captured = read(*shared);
        QMetaObject::invokeMethod(this, [this, done, captured = std::move(captured)] {
            --pending_;
            done(captured);
        });
    });
}
