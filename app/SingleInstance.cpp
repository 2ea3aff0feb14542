#include "app/SingleInstance.h"

#include "store/HistoryFolder.h"
#include "store/PrivateFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray toggleRequest = "toggle\n";
const QByteArray sequentialRequest = "sequential\n";
const QByteArray done = "ok\n";

bool isPrivateFolder(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) == 0;
}

// Somewhere only this user can create a socket: the private runtime folder, else
// the history folder itself. Never a shared folder such as /tmp, where another
// user could be listening under the expected name.
QString socketPathFor(const QString& root)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        const QByteArray key = QCryptographicHash::hash(QFileInfo(root).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
        return QFile::decodeName(runtime) + QStringLiteral("/hanepo-clip-") + QString::fromLatin1(key.toHex().left(16))
            + QStringLiteral(".socket");
    }
    return root + QStringLiteral("/.socket");
}

// Whether the process at the other end of a local socket is this user's.
bool peerIsSelf(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::geteuid();
}

QString folderProblem(const QString& folder, int error)
{
    return QStringLiteral("履歴のフォルダ「%1」に書き込めません（%2）。")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
}

QString lockProblem(const QString& lock, int error)
{
    return QStringLiteral("履歴を守るロック「%1」を取れません（%2）。")
        .arg(QDir::toNativeSeparators(lock), QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

SingleInstance::SingleInstance(const QString& historyRoot, QObject* parent)
    : QObject(parent)
    , root_(historyRoot)
    , socketPath_(socketPathFor(historyRoot))
{
}

SingleInstance::~SingleInstance()
{
    if (lock_ >= 0)
        ::close(lock_);
}

SingleInstance::Claim SingleInstance::claim()
{
    // Nothing is created in a folder the history must not use.
    failure_ = HistoryFolder::refusal(root_);
    if (failure_)
        return Claim::failed;
    PrivateFile::makeFolder(root_);
    // A folder the user cannot write to (a read-only disk) would record nothing.
    if (::access(QFile::encodeName(root_).constData(), W_OK | X_OK) != 0) {
        failure_ = folderProblem(root_, errno);
        return Claim::failed;
    }
    const QString lockPath = root_ + QStringLiteral("/.lock");
    lock_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        failure_ = lockProblem(lockPath, errno);
        return Claim::failed;
    }
    ::fchmod(lock_, 0600);
    // The kernel lets go of the lock when the holder dies: no stale lock to clean up.
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock_);
        lock_ = -1;
        if (error == EWOULDBLOCK)
            return Claim::running;
        failure_ = lockProblem(lockPath, error);
        return Claim::failed;
    }

    server_ = new QLocalServer(this);
    // Only this user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);  // left behind by a process that died
    server_->listen(socketPath_);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return Claim::claimed;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSelf(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == toggleRequest && onToggle)
                onToggle();
            else if (line == sequentialRequest && onSequential)
                onSequential();
            socket->write(done);
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::request(Request what, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs) || !peerIsSelf(socket.socketDescriptor()))
        return false;
    socket.write(what == Request::toggle ? toggleRequest : sequentialRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == done;
}
