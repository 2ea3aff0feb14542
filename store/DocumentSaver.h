// Writes the history document on a thread of its own, so that saving a long
// history never holds up the caller. Each write is durable (fsync, then rename);
// while one is under way only the newest state handed in waits, so the file
// always moves forward to the latest state.
#pragma once

#include "store/ClipList.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class DocumentSaver final {
public:
    // `onWritten` is called on the saver's thread after each write, with the
    // write's outcome (see write()).
    explicit DocumentSaver(QString path, std::function<void(int error)> onWritten = {});
    // Writes what is still waiting before it returns.
    ~DocumentSaver();
    DocumentSaver(const DocumentSaver&) = delete;
    DocumentSaver& operator=(const DocumentSaver&) = delete;

    // The lists are shared, not copied: the caller's next change to them copies
    // them only while a write of them is still under way.
    void save(ClipList clips, QList<Board> boards);
    // Waits until everything handed in is on disk.
    void flush();

    // Encodes and writes the document durably in pieces, never whole in memory.
    // Answers 0 when all of it is on disk, else the errno of the step that failed.
    static int write(const QString& path, const ClipList& clips, const QList<Board>& boards);

private:
    struct State {
        ClipList clips;
        QList<Board> boards;
    };
    void run();

    const QString path_;
    const std::function<void(int error)> onWritten_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<State> pending_;
    bool writing_ = false;
    bool quit_ = false;
    std::thread thread_;
};
