/*
 * Reads, replaces and removes single files through descriptors, and creates private folders. The
 * path and Folder forms of a call share one helper ending in "At": it gets either AT_FDCWD with a
 * path or the folder's descriptor with a bare name. Writing goes through Replacement, whose order
 * is fixed: create the temporary file, append, then commit once. Its first failure is kept in
 * error_ and turns the later steps into no-ops, so a caller may append several times and look only
 * at the result of commit().
 */
#include "store/PrivateFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFile {
namespace {

// write() may take fewer bytes than asked, so the loop moves on by what was taken and goes again.
// A signal that interrupts it is no failure, and zero bytes succeed at once.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QByteArray nameOf(const QString& name)
{
    return QFile::encodeName(name);
}

Read readAt(int folder, const QByteArray& name, qint64 limit, Beyond beyond);

// Also false when fstatat fails, so false does not prove that a regular file is there.
bool isSomethingElseAt(int folder, const QByteArray& name)
{
    struct stat status {};
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode);
}

bool removeRegularAt(int folder, const QByteArray& name)
{
    struct stat status {};
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
        && ::unlinkat(folder, name.constData(), 0) == 0;
}

bool writeAt(Replacement& replacement, int folder, const QByteArray& name, const QByteArray& bytes)
{
    const bool ok = replacement.append(bytes) && replacement.commit();
    // Also narrows a destination that a failed write left in place, but never
    // what a link standing there points to.
    struct stat status {};
    if (!ok && ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
        ::fchmodat(folder, name.constData(), 0600, 0);
    return ok;
}

// A replacement is written beside its destination as ".NAME.RANDOM", RANDOM in base 36.
QByteArray temporaryPrefix(const QByteArray& name)
{
    return "." + name + ".";
}

}  // namespace

// O_NOFOLLOW covers only the last part of the path; links in its parents are still followed. After
// a failed open fd_ is -1, which is not AT_FDCWD, so later calls with a bare name fail with EBADF
// and do not fall back to the current directory.
Folder::Folder(const QString& path)
    : fd_(::open(nameOf(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
{
}

Folder::~Folder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so one descriptor is never closed by two objects.
Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool Folder::isAt(const QString& path) const
{
    struct stat held {};
    struct stat there {};
    // Device and inode together identify a folder. lstat makes a link at the path count as a
    // different place, even one that leads back here.
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(nameOf(path).constData(), &there) == 0
        && held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

QStringList Folder::entries() const
{
    QStringList names;
    // Opening "." anew gives the listing a read position of its own, so each call starts at the
    // beginning, and closedir() closes this descriptor and not fd_.
    const int listed = fd_ >= 0 ? ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    // fdopendir takes over the descriptor only when it succeeds; after a failure it must be closed
    // here.
    if (!folder) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    ::closedir(folder);
    return names;
}

Replacement::Replacement(const QString& path)
    : name_(nameOf(QFileInfo(path).fileName()))
    , folder_(::open(nameOf(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , ownsFolder_(true)
{
    createTemporary();
}

// The descriptor is borrowed, so the Folder must stay open until this object is gone.
Replacement::Replacement(const Folder& folder, const QString& name)
    : name_(nameOf(name))
    , folder_(folder.fd())
{
    createTemporary();
}

void Replacement::createTemporary()
{
    if (folder_ < 0) {
        // An owned folder was just opened by the constructor, so errno tells why that failed. A
        // borrowed one made no system call here, so errno would be stale.
        error_ = ownsFolder_ ? errno : EBADF;
        return;
    }
    // Created 0600 and exclusively under a name nobody can have chosen, so it is
    // never readable by others nor anything that stood there before.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = temporaryPrefix(name_) + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        fd_ = ::openat(folder_, temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; any other error would come back each
        // time.
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    ok_ = fd_ >= 0;
    if (!ok_)
        error_ = errno;
}

Replacement::~Replacement()
{
    // A descriptor still open means commit() never ran, so the temporary file is dropped.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(folder_, temporary_.constData(), 0);
    }
    if (ownsFolder_ && folder_ >= 0)
        ::close(folder_);
}

bool Replacement::append(QByteArrayView bytes)
{
    ok_ = ok_ && writeAll(fd_, bytes.constData(), bytes.size());
    if (!ok_ && error_ == 0)
        error_ = errno;
    return ok_;
}

bool Replacement::commit()
{
    // The descriptor is given up below whatever the outcome, so a second commit() answers false.
    if (fd_ < 0)
        return false;
    const auto step = [this](bool done) {
        if (!done && error_ == 0)
            error_ = errno;
        return done;
    };
    bool ok = ok_ && step(::fsync(fd_) == 0);
    // close() stands left of && so that it runs even after a failed append or fsync. The exchange
    // keeps the destructor from closing the descriptor again.
    ok = step(::close(std::exchange(fd_, -1)) == 0) && ok;
    // The rename has to come after the fsync: otherwise a crash could leave the new name on a file
    // whose data never reached the disk.
    ok = ok && step(::renameat(folder_, temporary_.constData(), folder_, name_.constData()) == 0);
    if (!ok)
        ::unlinkat(folder_, temporary_.constData(), 0);
    else
        ::fsync(folder_);
    ok_ = false;
    return ok;
}

bool write(const QByteArray& bytes, const QString& path)
{
    Replacement replacement(path);
    return writeAt(replacement, AT_FDCWD, nameOf(path), bytes);
}

bool write(const QByteArray& bytes, const Folder& folder, const QString& name)
{
    Replacement replacement(folder, name);
    return writeAt(replacement, folder.fd(), nameOf(name), bytes);
}

bool isTemporaryOf(const QString& entry, const QString& name)
{
    const QByteArray bytes = QFile::encodeName(entry);
    const QByteArray prefix = temporaryPrefix(QFile::encodeName(name));
    // For "clips.json" the prefix is ".clips.json.", so ".clips.json.k3f9" matches and the bare
    // prefix does not. Upper-case letters are refused because QByteArray::number writes base 36 in
    // lower case.
    if (!bytes.startsWith(prefix) || bytes.size() == prefix.size())
        return false;
    const QByteArray random = bytes.mid(prefix.size());
    return std::all_of(random.begin(), random.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

Read readRegular(const QString& path, qint64 limit, Beyond beyond)
{
    return readAt(AT_FDCWD, nameOf(path), limit, beyond);
}

Read readRegular(const Folder& folder, const QString& name, qint64 limit)
{
    return readAt(folder.fd(), nameOf(name), limit, Beyond::tooLarge);
}

bool isSomethingElse(const QString& path)
{
    return isSomethingElseAt(AT_FDCWD, nameOf(path));
}

bool isSomethingElse(const Folder& folder, const QString& name)
{
    return isSomethingElseAt(folder.fd(), nameOf(name));
}

bool removeRegular(const QString& path)
{
    return removeRegularAt(AT_FDCWD, nameOf(path));
}

bool removeRegular(const Folder& folder, const QString& name)
{
    return removeRegularAt(folder.fd(), nameOf(name));
}

namespace {

Read readAt(int folder, const QByteArray& name, qint64 limit, Beyond beyond)
{
    Read read;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer. O_NOFOLLOW makes a link fail
    // with ELOOP, reported below as notRegular.
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.error = errno;
        read.status = errno == ENOENT ? Read::Status::missing
            : errno == ELOOP          ? Read::Status::notRegular
                                      : Read::Status::failed;
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        read.error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        read.status = Read::Status::notRegular;
    } else if (status.st_size > limit && beyond == Beyond::tooLarge) {
        read.status = Read::Status::tooLarge;
    } else {
        // Read to the end, not to the size fstat told: the file may change meanwhile.
        read.bytes.resize(qsizetype(std::min<qint64>(status.st_size, limit)) + 1);
        qsizetype used = 0;
        read.status = Read::Status::ok;
        for (;;) {
            if (used == read.bytes.size()) {
                if (used > limit) {
                    if (beyond == Beyond::cut)
                        used = limit;
                    else
                        read.status = Read::Status::tooLarge;
                    break;
                }
                // Growth stops at limit + 1: a full buffer of 101 would become 4298, but with a
                // limit of 4096 it becomes 4097.
                read.bytes.resize(std::min<qint64>(limit + 1, used * 2 + 4096));
            }
            const ssize_t got = ::read(fd, read.bytes.data() + used, size_t(read.bytes.size() - used));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read.error = errno;
                read.status = Read::Status::failed;
                break;
            }
            if (got == 0)
                break;
            used += got;
        }
        // Bytes are handed back only with status ok, so a failed read leaves no partial content.
        read.bytes.truncate(read.status == Read::Status::ok ? used : 0);
    }
    ::close(fd);
    return read;
}

}  // namespace

bool makeFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Create from the outermost missing parent inwards, each one 0700.
    QStringList missing;
    // Climbs until a folder exists: with only /a present, /a/b/c gives /a/b, then /a/b/c. The root
    // is its own parent, which ends the climb there.
    for (QString folder = absolute; !folder.isEmpty() && !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& folder : missing) {
        const QByteArray name = QFile::encodeName(folder);
        // chmod as well: mkdir's mode is narrowed by the umask.
        if (::mkdir(name.constData(), 0700) == 0)
            ::chmod(name.constData(), 0700);
    }
    // Failures of mkdir above are not reported by themselves; this chmod fails if the folder is
    // still absent, and so decides the answer.
    return ::chmod(QFile::encodeName(absolute).constData(), 0700) == 0;
}

}  // namespace PrivateFile
