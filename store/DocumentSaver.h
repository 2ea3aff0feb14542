// Writes the history document on a thread of its own, so that saving a long
// history never holds up the caller. Each write is durable (PrivateFile: fsync,
// then rename); while one is under way only the newest document handed in waits,
// so the file always moves forward to the latest state.
#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class DocumentSaver final {
public:
    explicit DocumentSaver(QString path);
    // Writes what is still waiting before it returns.
    ~DocumentSaver();
    DocumentSaver(const DocumentSaver&) = delete;
    DocumentSaver& operator=(const DocumentSaver&) = delete;

    void save(QByteArray document);
    // Waits until everything handed in is on disk.
    void flush();

private:
    void run();

    const QString path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QByteArray> pending_;
    bool writing_ = false;
    bool quit_ = false;
    std::thread thread_;
};
