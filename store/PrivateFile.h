// Private, durable file operations for the history folder: folders 0700, files
// 0600 whatever the umask, and whole-file replacement that survives a power cut.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PrivateFile {

// Reading a file the program wrote, trusting nothing about what is there now:
// links are not followed, a FIFO or device never blocks or streams forever, and
// a file larger than the limit is not read.
struct Read {
    enum class Status { ok, missing, notRegular, tooLarge, failed };
    Status status = Status::failed;
    QByteArray bytes;
    int error = 0;  // errno when opening or reading failed
};
// Beyond the limit a file is too large, or with `Beyond::cut` read up to it.
enum class Beyond { tooLarge, cut };
Read readRegular(const QString& path, qint64 limit, Beyond beyond = Beyond::tooLarge);

// True when something other than a regular file (a link, a folder, a FIFO...)
// stands at the path; false for a regular file and for nothing at all.
bool isSomethingElse(const QString& path);

// Removes the file only when it is a regular file, never what a link points to.
bool removeRegular(const QString& path);

// Writes the bytes to a temporary file in the destination's folder, syncs it,
// renames it over the destination and syncs the folder, so a crash at any moment
// leaves either the old or the new whole file. Answers whether all of it worked.
bool write(const QByteArray& bytes, const QString& path);

// The same for a file written piece by piece, so that a large file never has to
// be in memory whole. Dropped without commit(), the temporary file goes and the
// destination stays as it was.
class Replacement final {
public:
    explicit Replacement(const QString& path);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Answers false once anything failed; later pieces are then ignored.
    bool append(QByteArrayView bytes);
    // Syncs, renames over the destination and syncs the folder.
    bool commit();

private:
    QByteArray target_;
    QByteArray folder_;
    QByteArray temporary_;
    int fd_ = -1;
    bool ok_ = false;
};

// Creates the folder and any missing parents as 0700, then narrows the folder
// itself to 0700 in case it already existed with wider permissions.
bool makeFolder(const QString& path);

}  // namespace PrivateFile
