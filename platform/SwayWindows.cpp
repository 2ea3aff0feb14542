#include "platform/SwayWindows.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTimer>

namespace SwayWindows {

namespace {

constexpr quint32 runCommand = 0;

// A window just shown reaches sway a moment later: until then no window matches.
constexpr int triesWhileUnmapped = 40;
constexpr int retryMs = 25;

QString socketPath()
{
    return qEnvironmentVariable("SWAYSOCK");
}

// Sends the message and reads sway's answer; a command that found no window is
// sent again, a while later, up to `tries` times.
void send(const QByteArray& bytes, int tries)
{
    auto* socket = new QLocalSocket(QCoreApplication::instance());
    auto* answer = new QByteArray;
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, bytes] { socket->write(bytes); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, answer, bytes, tries] {
        answer->append(socket->readAll());
        // The header, then a JSON list of one result per command.
        if (!answer->endsWith(']'))
            return;
        if (answer->contains("\"success\": false") && tries > 1) {
            QTimer::singleShot(retryMs, QCoreApplication::instance(), [bytes, tries] { send(bytes, tries - 1); });
        }
        socket->disconnectFromServer();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, &QObject::deleteLater);
    QObject::connect(socket, &QObject::destroyed, [answer] { delete answer; });
    socket->connectToServer(socketPath());
}

}  // namespace

bool available()
{
    return !socketPath().isEmpty();
}

QByteArray command(quint64 window, const QRect& frame)
{
    return QStringLiteral("[id=%1] floating enable, border none, sticky enable, resize set %2 px %3 px, "
                          "move absolute position %4 px %5 px")
        .arg(window)
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y())
        .toUtf8();
}

QByteArray message(const QByteArray& command)
{
    // "i3-ipc", the payload's length and the message type, in the machine's byte order.
    QByteArray framed("i3-ipc");
    const quint32 header[2] = {quint32(command.size()), runCommand};
    framed.append(reinterpret_cast<const char*>(header), sizeof header);
    return framed + command;
}

void place(quint64 window, const QRect& frame)
{
    if (available())
        send(message(command(window, frame)), triesWhileUnmapped);
}

}  // namespace SwayWindows
