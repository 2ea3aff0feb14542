// One call of a desktop portal method that answers later, through the Response
// signal of a request object whose path the caller can know beforehand.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QVariant>

namespace PortalRequest {

// Calls `method` of the portal's `interface` with `arguments`, whose last one is
// the options map; `token` names the request. Listens on the request object
// first, so the answer, given to `slot` of `receiver` as (uint response,
// QVariantMap results), cannot come before anyone listens. False when the call
// could not be sent.
bool send(QDBusConnection& bus, const QString& interface, const QString& method, QList<QVariant> arguments,
    const QString& token, QObject* receiver, const char* slot);

// The portal's service and object.
QString service();
QString path();

}  // namespace PortalRequest
