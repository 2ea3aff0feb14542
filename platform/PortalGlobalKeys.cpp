/*
 * Turns the wanted combinations into one portal session, and the portal's activations back into
 * ids. A change to the wanted set only schedules a pass of the event loop; that pass closes the
 * old session, withdraws the grant and, if anything is wanted, asks for a new session. The replies
 * drive the rest: sessionCreated() binds the shortcuts and bound() sets the grant.
 */
#include "platform/PortalGlobalKeys.h"

#include "platform/KeyNames.h"
#include "platform/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>

namespace {

const QString service = PortalRequest::service();
const QString path = PortalRequest::path();
const QString interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One shortcut as the portal takes it: an id and its properties, a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Nothing here reads a shortcut back, but qDBusRegisterMetaType needs both operators; the field
// order must match the one written.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

PortalGlobalKeys::PortalGlobalKeys(QDBusConnection bus, QMap<quint32, QString> names, QObject* parent)
    : GlobalKeys(parent)
    , bus_(std::move(bus))
    , names_(std::move(names))
{
    // Both the element and its list must be registered before bind() can send a QVariant holding
    // the list.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    bus_.connect(service, path, interface, QStringLiteral("Activated"), this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

QString PortalGlobalKeys::shortcutName(quint32 id)
{
    return QStringLiteral("action-%1").arg(id);
}

std::optional<GlobalKeys::Ref> PortalGlobalKeys::add(quint32 code, quint32 mods, quint32 id)
{
    // A combination without a trigger text is refused at once, before a ref is spent or a request
    // scheduled.
    const QString trigger = KeyNames::triggerCombination(code, mods);
    if (trigger.isEmpty())
        return std::nullopt;
    const Ref ref = nextRef_++;
    wanted_.insert(ref, {id, trigger});
    schedule();
    return ref;
}

void PortalGlobalKeys::remove(Ref ref)
{
    // An unknown ref leaves the session and its grant alone.
    if (wanted_.remove(ref))
        schedule();
}

void PortalGlobalKeys::ask()
{
    schedule();
}

void PortalGlobalKeys::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // The zero timer fires after the current code returns, so five add() calls in a row make one
    // session. The flag drops before anything else, so a change made by a listener of grantChanged
    // schedules another pass.
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        // A session's shortcuts are bound once: new ones go to a new session.
        if (!session_.isEmpty()) {
            bus_.call(QDBusMessage::createMethodCall(service, session_, QStringLiteral("org.freedesktop.portal.Session"),
                          QStringLiteral("Close")), QDBus::NoBlock);
            session_.clear();
        }
        setGranted(false);
        if (wanted_.isEmpty())
            return;
        // Each new session draws two tokens: the first is named hanepo1 here, and request() then
        // names its CreateSession call hanepo2.
        const QString token = QStringLiteral("hanepo%1").arg(++tokens_);
        request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), token}}}, SLOT(sessionCreated(uint, QVariantMap)));
    });
}

void PortalGlobalKeys::sessionCreated(uint response, const QVariantMap& results)
{
    session_ = results.value(QStringLiteral("session_handle")).toString();
    if (response == 0 && !session_.isEmpty())
        bind();
}

void PortalGlobalKeys::bind()
{
    QList<PortalShortcut> shortcuts;
    // An id missing from names_ is described by its shortcut name, so 7 reads "action-7".
    for (const Wanted& wanted : std::as_const(wanted_)) {
        shortcuts.append({shortcutName(wanted.id),
            {{QStringLiteral("description"), names_.value(wanted.id, shortcutName(wanted.id))},
                {QStringLiteral("preferred_trigger"), wanted.trigger}}});
    }
    // The options map must come last even when empty, since PortalRequest::send() writes the token
    // into the last argument.
    request(QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(), QVariantMap()},
        SLOT(bound(uint, QVariantMap)));
}

void PortalGlobalKeys::bound(uint response, const QVariantMap&)
{
    // 0: bound as the user agreed; 1: the user said no; 2: it failed otherwise.
    setGranted(response == 0);
}

void PortalGlobalKeys::activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong, const QVariantMap&)
{
    // The signal is subscribed once for the object's whole life, not per session, so an activation
    // from a replaced session has to be dropped here.
    if (session.path() != session_)
        return;
    for (const Wanted& wanted : std::as_const(wanted_)) {
        // Two refs with the same id share one name; returning at the first match gives one press
        // for one activation.
        if (shortcut == shortcutName(wanted.id)) {
            emit pressed(wanted.id);
            return;
        }
    }
}

bool PortalGlobalKeys::request(const QString& method, QList<QVariant> arguments, const char* slot)
{
    return PortalRequest::send(bus_, interface, method, std::move(arguments), QStringLiteral("hanepo%1").arg(++tokens_), this, slot);
}

void PortalGlobalKeys::setGranted(bool granted)
{
    // The first pass finds the grant already false and so emits nothing; a later one, after a
    // grant, does.
    if (granted == granted_)
        return;
    granted_ = granted;
    emit grantChanged();
}
