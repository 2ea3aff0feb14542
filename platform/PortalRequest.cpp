/*
 * Makes a portal call whose answer arrives as a signal. The request object's path is worked out
 * and subscribed to before the call goes out, and the same token travels in the options so that
 * the portal uses that path.
 */
#include "platform/PortalRequest.h"

#include <QDBusMessage>

namespace PortalRequest {

QString service()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

QString path()
{
    return QStringLiteral("/org/freedesktop/portal/desktop");
}

bool send(QDBusConnection& bus, const QString& interface, const QString& method, QList<QVariant> arguments,
    const QString& token, QObject* receiver, const char* slot)
{
    // The request object's path is made from this connection's name and the token.
    QString sender = bus.baseService().mid(1);
    // A connection named ":1.42" with token hanepo3 gives a path ending in /request/1_42/hanepo3.
    sender.replace(u'.', u'_');
    const QString requestPath = path() + QStringLiteral("/request/") + sender + u'/' + token;
    bus.connect(service(), requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
        receiver, slot);
    // The list must not be empty; options the caller set are kept beside the token.
    QVariantMap options = arguments.last().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.last() = options;
    QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), interface, method);
    call.setArguments(arguments);
    return bus.send(call);
}

}  // namespace PortalRequest
