/*
 * Registers key combinations with KDE's shortcut service over D-Bus and turns its signal back into
 * action ids. add registers the action, asks for the key and checks the answer, then listen
 * subscribes to the component's signal once for all registrations. actions_ maps each Ref to its
 * action id; shortcutPressed searches it for the name that the service reports. Calls whose answer
 * matters block for at most timeoutMs.
 */
#include "platform/KGlobalAccelKeys.h"

#include "platform/KeyNames.h"
#include "platform/Language.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace {

const QString service = QStringLiteral("org.kde.kglobalaccel");
const QString path = QStringLiteral("/kglobalaccel");
const QString interface = QStringLiteral("org.kde.KGlobalAccel");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
// The service answers at once; one that does not is not waited on for long.
constexpr int timeoutMs = 1000;

// setShortcut's flags: the keys are given now, not read back from the service's saved ones.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;

}  // namespace

const QString KGlobalAccelKeys::component = QStringLiteral("com.hanepo.clip");

KGlobalAccelKeys::KGlobalAccelKeys(QDBusConnection bus, QMap<quint32, QString> names, QObject* parent)
    : GlobalKeys(parent)
    , bus_(std::move(bus))
    , names_(std::move(names))
{
    // QtDBus must know this list type before setShortcut can send it or read it back.
    qDBusRegisterMetaType<QList<int>>();
}

// A combination Qt cannot express, or a call that fails or times out, counts as not held; only a
// clear "no" from the service gives true.
bool KGlobalAccelKeys::heldElsewhere(QDBusConnection bus, quint32 code, quint32 mods)
{
    const int key = KeyNames::qtCombination(code, mods);
    if (key == 0)
        return false;
    // It answers true for a combination that is free or held by this component.
    QDBusMessage ask = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("isGlobalShortcutAvailable"));
    ask << key << component;
    const QDBusReply<bool> available = bus.call(ask, QDBus::Block, timeoutMs);
    return available.isValid() && !available.value();
}

QString KGlobalAccelKeys::actionName(quint32 id)
{
    return QStringLiteral("action-%1").arg(id);
}

// The order is fixed by the service: component and action identifiers, then the texts shown for
// each. An id without a name is shown as its identifier, such as "action-3".
QStringList KGlobalAccelKeys::actionId(quint32 id) const
{
    return {component, actionName(id), Language::displayName(), names_.value(id, actionName(id))};
}

std::optional<GlobalKeys::Ref> KGlobalAccelKeys::add(quint32 code, quint32 mods, quint32 id)
{
    const int key = KeyNames::qtCombination(code, mods);
    if (key == 0)
        return std::nullopt;
    // The action has to be registered before it can be given a key; whether that worked is judged
    // from setShortcut's answer below.
    QDBusMessage doRegister = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("doRegister"));
    doRegister << actionId(id);
    bus_.call(doRegister, QDBus::Block, timeoutMs);
    QDBusMessage set = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("setShortcut"));
    set << actionId(id) << QVariant::fromValue(QList<int>{key}) << (setPresent | noAutoloading);
    // The service answers with the keys it gave the action: none when another program holds the combination.
    const QDBusReply<QList<int>> given = bus_.call(set, QDBus::Block, timeoutMs);
    if (!given.isValid() || !given.value().contains(key))
        return std::nullopt;
    // Done only after a successful registration, when the component exists on the service and its
    // path can be asked for.
    listen();
    const Ref ref = nextRef_++;
    actions_.insert(ref, id);
    return ref;
}

void KGlobalAccelKeys::remove(Ref ref)
{
    const auto found = actions_.constFind(ref);
    if (found == actions_.cend())
        return;
    QDBusMessage unregister = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("unregister"));
    unregister << component << actionName(*found);
    // Sent without waiting for a reply; the Ref is forgotten whatever the service does.
    bus_.call(unregister, QDBus::NoBlock);
    actions_.erase(found);
}

void KGlobalAccelKeys::listen()
{
    if (listening_)
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("getComponent"));
    get << component;
    const QDBusReply<QDBusObjectPath> componentPath = bus_.call(get, QDBus::Block, timeoutMs);
    // listening_ stays false, so the next successful add tries again.
    if (!componentPath.isValid())
        return;
    listening_ = bus_.connect(service, componentPath.value().path(), componentInterface,
        QStringLiteral("globalShortcutPressed"), this, SLOT(shortcutPressed(QString, QString, qlonglong)));
}

void KGlobalAccelKeys::shortcutPressed(const QString& componentName, const QString& action, qlonglong)
{
    if (componentName != component)
        return;
    for (const quint32 id : std::as_const(actions_)) {
        if (action == actionName(id)) {
            emit pressed(id);
            // Returning at once reports a press once even if two registrations share the id, and
            // keeps the loop from going on after a receiver has changed actions_.
            return;
        }
    }
}
