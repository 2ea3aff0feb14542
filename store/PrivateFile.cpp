#include "store/PrivateFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace PrivateFile {

Replacement::Replacement(const QString& path)
    : target_(QFile::encodeName(path))
    , folder_(QFile::encodeName(QFileInfo(path).absolutePath()))
    , temporary_(folder_ + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX")
{
    // mkstemp creates the file 0600 and exclusively, so it is never readable by others.
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    ok_ = fd_ >= 0;
}

Replacement::~Replacement()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.constData());
    }
}

bool Replacement::append(QByteArrayView bytes)
{
    ok_ = ok_ && writeAll(fd_, bytes.constData(), bytes.size());
    return ok_;
}

bool Replacement::commit()
{
    if (fd_ < 0)
        return false;
    bool ok = ok_ && ::fsync(fd_) == 0;
    ok = ::close(std::exchange(fd_, -1)) == 0 && ok;
    ok = ok && ::rename(temporary_.constData(), target_.constData()) == 0;
    if (!ok)
        ::unlink(temporary_.constData());
    else
        syncFolder(folder_);
    ok_ = false;
    return ok;
}

bool write(const QByteArray& bytes, const QString& path)
{
    Replacement replacement(path);
    const bool ok = replacement.append(bytes) && replacement.commit();
    // Also narrows a destination that a failed write left in place, but never
    // what a link standing there points to.
    struct stat status {};
    const QByteArray target = QFile::encodeName(path);
    if (!ok && ::lstat(target.constData(), &status) == 0 && S_ISREG(status.st_mode))
        ::chmod(target.constData(), 0600);
    return ok;
}

Read readRegular(const QString& path, qint64 limit, Beyond beyond)
{
    Read read;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
        read.bytes.truncate(read.status == Read::Status::ok ? used : 0);
    }
    ::close(fd);
    return read;
}

bool isSomethingElse(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

bool removeRegular(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    return ::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::unlink(name.constData()) == 0;
}

bool makeFolder(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Create from the outermost missing parent inwards, each one 0700.
    QStringList missing;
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
    return ::chmod(QFile::encodeName(absolute).constData(), 0700) == 0;
}

}  // namespace PrivateFile
