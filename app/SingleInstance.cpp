#include "app/SingleInstance.h"

#include "store/PrivateFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray toggleRequest = "toggle\n";
const QByteArray done = "ok\n";

// A socket per history folder, in the user's private runtime folder when there is one.
QString socketPathFor(const QString& root)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QFileInfo(root).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/hanepo-clip-") + QString::fromLatin1(key.toHex().left(16)) + QStringLiteral(".socket");
}

QString lockPathIn(const QString& root)
{
    PrivateFile::makeFolder(root);
    return root + QStringLiteral("/.lock");
}

}  // namespace

SingleInstance::SingleInstance(const QString& historyRoot, QObject* parent)
    : QObject(parent)
    , socketPath_(socketPathFor(historyRoot))
    , lock_(lockPathIn(historyRoot))
{
    // A lock left by a process that died is taken over at once.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (!lock_.tryLock(0))
        return false;
    server_ = new QLocalServer(this);
    // Only this user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath_);  // left behind by a process that died
    server_->listen(socketPath_);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == toggleRequest && onToggle)
                onToggle();
            socket->write(done);
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::requestToggle(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(toggleRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == done;
}
