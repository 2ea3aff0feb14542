#include "app/SingleInstance.h"

#include "store/HistoryFolder.h"
#include "store/PrivateFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

bool fitsSocketAddress(const QString& path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

// The longest request, how many connections are served at once and how long one
// may stay: a client that streams or idles cannot hold the program.
constexpr qint64 longestRequest = 64;
constexpr qsizetype mostConnections = 16;
constexpr std::chrono::milliseconds idleLimit(2000);

// Somewhere only this user can create a socket: the private runtime folder, else
// the history folder itself, else (its path too long for a socket address) a
// folder of this user's own in /tmp. Never a folder others can write to, where
// another user could be listening under the expected name.
QString socketPathFor(const QString& root)
{
    const QString absolute = QFileInfo(root).absoluteFilePath();
    const QString name = QStringLiteral("hanepo-clip-")
        + QString::fromLatin1(QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(16))
        + QStringLiteral(".socket");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime) + QLatin1Char('/') + name;
    const QString inHistory = root + QStringLiteral("/.socket");
    if (fitsSocketAddress(inHistory))
        return inHistory;
    return QStringLiteral("/tmp/hanepo-clip-%1/").arg(::geteuid()) + name;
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
    return QCoreApplication::translate("SingleInstance", "履歴のフォルダ「%1」に書き込めません（%2）。")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
}

QString lockProblem(const QString& lock, int error)
{
    return QCoreApplication::translate("SingleInstance", "履歴を守るロック「%1」を取れません（%2）。")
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
    const QByteArray socketFolder = QFile::encodeName(QFileInfo(socketPath_).path());
    ::mkdir(socketFolder.constData(), 0700);  // the one in /tmp: used only when it is this user's alone
    QLocalServer::removeServer(socketPath_);  // left behind by a process that died
    if (!fitsSocketAddress(socketPath_) || !isPrivateFolder(socketFolder) || !server_->listen(socketPath_)) {
        unreachable_ = QStringLiteral("other starts cannot reach this one: no socket at %1 (%2)")
                           .arg(socketPath_, fitsSocketAddress(socketPath_) ? server_->errorString()
                                                                            : QStringLiteral("the path is too long"));
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return Claim::claimed;
}

void SingleInstance::answer()
{
    const auto drop = [](QLocalSocket* socket) {
        socket->setParent(nullptr);  // no longer counted as open
        socket->abort();
        socket->deleteLater();
    };
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSelf(socket->socketDescriptor())) {
            drop(socket);
            continue;
        }
        // The oldest connection makes room for the newest.
        const QList<QLocalSocket*> open = findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i + mostConnections < open.size(); ++i)
            drop(open[i]);
        QTimer::singleShot(idleLimit, socket, [socket, drop] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, drop] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= longestRequest)
                    drop(socket);
                return;
            }
            const QByteArray line = socket->readLine(longestRequest);
            if (line == toggleRequest && onToggle)
                onToggle();
            else if (line == sequentialRequest && onSequential)
                onSequential();
            socket->write(done);
            socket->disconnectFromServer();
        });
    }
}

// Plain POSIX calls, no event loop: the asking process is done as soon as the
// answer is in, and never waits longer than the timeout in all.
bool SingleInstance::request(Request what, int timeoutMs, Instance instance) const
{
    if (!fitsSocketAddress(socketPath_))
        return false;
    const QByteArray path = QFile::encodeName(socketPath_);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Waits until the socket is ready for `events`, the deadline not passed.
    const auto ready = [socket, deadline](short events) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watched {socket, events, 0};
            const int count = ::poll(&watched, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
            if (count > 0)
                return true;
            if (count == 0 || errno != EINTR)
                return false;
        }
    };
    const auto answered = [&] {
        while (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // A busy instance's queue of new connections is full, or one that is
            // starting does not listen yet: ask again shortly.
            const bool starting = instance == Instance::holdsTheHistory && (errno == ENOENT || errno == ECONNREFUSED);
            if ((errno != EAGAIN && errno != EINTR && !starting) || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!peerIsSelf(socket))
            return false;
        const QByteArray& line = what == Request::toggle ? toggleRequest : sequentialRequest;
        for (qsizetype sent = 0; sent < line.size();) {
            const ssize_t count = ::send(socket, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
            if (count > 0)
                sent += count;
            else if ((count < 0 && errno != EAGAIN && errno != EINTR) || !ready(POLLOUT))
                return false;
        }
        QByteArray reply;
        while (!reply.endsWith('\n') && reply.size() < longestRequest) {
            char bytes[longestRequest];
            const ssize_t count = ::recv(socket, bytes, sizeof bytes, 0);
            if (count > 0)
                reply.append(bytes, count);
            else if (count == 0 || (errno != EAGAIN && errno != EINTR) || !ready(POLLIN))
                return false;
        }
        return reply == done;
    };
    const bool ok = answered();
    ::close(socket);
    return ok;
}
