/*
 * Sends one Notify call over the session bus and returns at once; a watcher receives the reply
 * later and runs the fallback only when that reply is an error.
 */
#include "platform/DesktopNotice.h"

#include "platform/Language.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

void DesktopNotice::show(const QString& title, const QString& body, std::function<void()> unanswered)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("Notify"));
    // Application name, id to replace (none), icon, summary, body, actions, hints, timeout (the server's).
    call << Language::displayName() << uint(0) << QStringLiteral("edit-paste") << title << body << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("com.hanepo.clip")}} << -1;
    // Owned by the application, so a watcher still waiting at exit is deleted with it.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [unanswered = std::move(unanswered)](QDBusPendingCallWatcher* call) {
            // The watcher is still emitting its signal here, so its deletion is left to the event
            // loop.
            call->deleteLater();
            if (call->isError() && unanswered)
                unanswered();
        });
}
