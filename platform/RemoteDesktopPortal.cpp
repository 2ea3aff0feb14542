/*
 * Opens a keyboard session through a chain of replies: start() asks for a session,
 * sessionCreated() selects the keyboard, devicesSelected() starts it, and started() declares it
 * ready after a short wait. asking_ stays true throughout, and each of these reply slots returns
 * at once when it is false, which is how stop() cancels. Failures go through fail(), which closes
 * what is open and emits declined. typePaste() may run on another thread, so ready_ is atomic and
 * session_ is reached under a mutex.
 */
#include "platform/RemoteDesktopPortal.h"

#include "platform/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

namespace {

const QString interface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// The portal's device types and persistence modes.
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;

// X keysyms.
constexpr int shiftKey = 0xffe1;
constexpr int insertKey = 0xff63;

}  // namespace

RemoteDesktopPortal::RemoteDesktopPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
{
}

RemoteDesktopPortal::~RemoteDesktopPortal()
{
    stop();
}

void RemoteDesktopPortal::start(const QString& restoreToken)
{
    // Both tests are needed: before the first reply there is no session yet, and after a grant
    // asking_ is false again.
    if (asking_ || !session().isEmpty())
        return;
    asking_ = true;
    restoreToken_ = restoreToken;
    const QString token = QStringLiteral("hanepo%1").arg(++tokens_);
    if (!request(QStringLiteral("CreateSession"), {QVariantMap{{QStringLiteral("session_handle_token"), token}}},
            SLOT(sessionCreated(uint, QVariantMap))))
        fail(2);
}

void RemoteDesktopPortal::stop()
{
    // The path is copied before it is cleared, because the disconnect and the Close call below
    // still need it.
    const QString open = session();
    // An answer still to come is no longer waited for.
    asking_ = false;
    ready_ = false;
    setSession({});
    if (open.isEmpty())
        return;
    // Disconnected before Close is sent, so that closing the session here does not come back as
    // sessionClosed().
    bus_.disconnect(PortalRequest::service(), open, sessionInterface, QStringLiteral("Closed"), this,
        SLOT(sessionClosed(QVariantMap)));
    bus_.call(QDBusMessage::createMethodCall(PortalRequest::service(), open, sessionInterface, QStringLiteral("Close")),
        QDBus::NoBlock);
}

void RemoteDesktopPortal::sessionCreated(uint response, const QVariantMap& results)
{
    if (!asking_)
        return;
    const QString created = results.value(QStringLiteral("session_handle")).toString();
    // Response 0 without a handle fails too; fail(0) then reports that it was not the user.
    if (response != 0 || created.isEmpty()) {
        fail(response);
        return;
    }
    setSession(created);
    bus_.connect(PortalRequest::service(), created, sessionInterface, QStringLiteral("Closed"), this,
        SLOT(sessionClosed(QVariantMap)));
    QVariantMap options{{QStringLiteral("types"), keyboardDevice}, {QStringLiteral("persist_mode"), persistUntilRevoked}};
    if (!restoreToken_.isEmpty())
        options.insert(QStringLiteral("restore_token"), restoreToken_);
    if (!request(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(created)), options},
            SLOT(devicesSelected(uint, QVariantMap))))
        fail(2);
}

void RemoteDesktopPortal::devicesSelected(uint response, const QVariantMap&)
{
    if (!asking_)
        return;
    if (response != 0) {
        fail(response);
        return;
    }
    // The question, if any, is asked now; no parent window is named, so it stands on its own.
    if (!request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session())), QString(), QVariantMap()},
            SLOT(started(uint, QVariantMap))))
        fail(2);
}

void RemoteDesktopPortal::started(uint response, const QVariantMap& results)
{
    if (!asking_)
        return;
    // The devices are a bit mask: 3 contains the keyboard bit (3 & 1 = 1), while 2 lacks it and
    // fails even with response 0.
    if (response != 0 || !(results.value(QStringLiteral("devices")).toUInt() & keyboardDevice)) {
        fail(response);
        return;
    }
    // A first key readies the new keyboard where the focused window is; it is a
    // lone Shift, which types nothing.
    sendKeysym(shiftKey, true);
    sendKeysym(shiftKey, false);
    const QString token = results.value(QStringLiteral("restore_token")).toString();
    // The path is captured so that a timer left over from a stopped session does nothing, even if
    // a new one has opened within the wait. asking_ stays true until then, so a session closed
    // meanwhile is reported as declined, not ended.
    QTimer::singleShot(settleMs, this, [this, token, opened = session()] {
        if (session() != opened || opened.isEmpty())
            return;
        asking_ = false;
        ready_ = true;
        emit granted(token);
    });
}

void RemoteDesktopPortal::sessionClosed(const QVariantMap&)
{
    const bool wasReady = ready_;
    ready_ = false;
    // Cleared before fail(), so that its stop() finds nothing open and sends no Close for a
    // session already gone.
    setSession({});
    if (asking_)
        fail(2);
    else if (wasReady)
        emit ended();
}

void RemoteDesktopPortal::typePaste()
{
    if (!ready_)
        return;
    // Shift goes down first and comes up last, so that Insert arrives as Shift+Insert. If the
    // session goes away midway, sendKeysym() drops the remaining events.
    sendKeysym(shiftKey, true);
    sendKeysym(insertKey, true);
    sendKeysym(insertKey, false);
    sendKeysym(shiftKey, false);
}

void RemoteDesktopPortal::sendKeysym(int keysym, bool pressed)
{
    // Works on one copy, so the path checked is the path sent even if another thread changes the
    // session in between.
    const QString open = session();
    if (open.isEmpty())
        return;
    // Sent in order on one connection, so the desktop sees them in order too.
    QDBusMessage key = QDBusMessage::createMethodCall(PortalRequest::service(), PortalRequest::path(), interface,
        QStringLiteral("NotifyKeyboardKeysym"));
    // The C++ types decide the D-Bus types: the keysym goes as a signed integer and the state as
    // an unsigned one, hence the cast.
    key << QVariant::fromValue(QDBusObjectPath(open)) << QVariantMap() << keysym << uint(pressed ? 1 : 0);
    bus_.send(key);
}

bool RemoteDesktopPortal::request(const QString& method, QList<QVariant> arguments, const char* slot)
{
    return PortalRequest::send(bus_, interface, method, std::move(arguments), QStringLiteral("hanepo%1").arg(++tokens_),
        this, slot);
}

void RemoteDesktopPortal::fail(uint response)
{
    // Runs before the signal, so a listener of declined may call start() at once: by then asking_
    // is false and the session empty.
    stop();
    // 1: the user said no; 2: it failed otherwise.
    emit declined(response == 1);
}

QString RemoteDesktopPortal::session() const
{
    const QMutexLocker lock(&sessionLock_);
    return session_;
}

void RemoteDesktopPortal::setSession(const QString& session)
{
    const QMutexLocker lock(&sessionLock_);
    session_ = session;
}
