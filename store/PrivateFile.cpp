#include "store/PrivateFile.h"

#include <QFileInfo>

#include <cerrno>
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

bool write(const QByteArray& bytes, const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temporary = folder + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";

    // mkstemp creates the file 0600 and exclusively, so it is never readable by others.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
        if (!ok)
            ::unlink(temporary.constData());
        else
            syncFolder(folder);
    }
    // Also narrows a destination that a failed write left in place.
    ::chmod(target.constData(), 0600);
    return ok;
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
