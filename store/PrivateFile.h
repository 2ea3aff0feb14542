// Private, durable file operations for the history folder: folders 0700, files
// 0600 whatever the umask, and whole-file replacement that survives a power cut.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace PrivateFile {

// A folder held open since it was opened (never through a link), so that files
// written into it, read from it and removed from it by name stay in it, whatever
// its path comes to lead to later.
class Folder final {
public:
    Folder() = default;
    explicit Folder(const QString& path);
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;

    int fd() const { return fd_; }
    // Whether the path still leads to this very folder.
    bool isAt(const QString& path) const;
    // The names in it, "." and ".." aside.
    QStringList entries() const;

private:
    int fd_ = -1;
};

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
Read readRegular(const Folder& folder, const QString& name, qint64 limit);

// True when something other than a regular file (a link, a folder, a FIFO...)
// stands at the path; false for a regular file and for nothing at all.
bool isSomethingElse(const QString& path);
bool isSomethingElse(const Folder& folder, const QString& name);

// Removes the file only when it is a regular file, never what a link points to.
bool removeRegular(const QString& path);
bool removeRegular(const Folder& folder, const QString& name);

// Writes the bytes to a temporary file in the destination's folder, syncs it,
// renames it over the destination and syncs the folder, so a crash at any moment
// leaves either the old or the new whole file. Answers whether all of it worked.
bool write(const QByteArray& bytes, const QString& path);
bool write(const QByteArray& bytes, const Folder& folder, const QString& name);
// Whether a folder entry is the temporary file of such a write of `name`, in
// progress or cut short.
bool isTemporaryOf(const QString& entry, const QString& name);

// The same for a file written piece by piece, so that a large file never has to
// be in memory whole. Dropped without commit(), the temporary file goes and the
// destination stays as it was.
class Replacement final {
public:
    explicit Replacement(const QString& path);
    Replacement(const Folder& folder, const QString& name);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Answers false once anything failed; later pieces are then ignored.
    bool append(QByteArrayView bytes);
    // Syncs, renames over the destination and syncs the folder.
    bool commit();
    // The errno of the first step that failed; 0 while none has.
    int error() const { return error_; }

private:
    void createTemporary();

    // The name first: the folder's errno is read before anything else can change it.
    QByteArray name_;
    int folder_ = -1;
    bool ownsFolder_ = false;
    QByteArray temporary_;
    int fd_ = -1;
    bool ok_ = false;
    int error_ = 0;
};

// Creates the folder and any missing parents as 0700, then narrows the folder
// itself to 0700 in case it already existed with wider permissions.
bool makeFolder(const QString& path);

}  // namespace PrivateFile
