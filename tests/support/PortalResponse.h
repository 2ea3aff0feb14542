// What a stand-in desktop portal does to answer a request: the Response signal
// on the request object the caller named by its connection and its token.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

// call: the method call being answered; options: its options, with the caller's handle_token.
inline QDBusObjectPath respondToRequest(QDBusConnection& bus, const QDBusMessage& call, const QVariantMap& options,
    uint response, const QVariantMap& results)
{
    QString sender = call.service().mid(1);
    sender.replace(u'.', u'_');
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/'
        + options.value(QStringLiteral("handle_token")).toString();
    QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    signal << response << results;
    bus.send(signal);
    return QDBusObjectPath(request);
}
