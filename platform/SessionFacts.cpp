/*
 * Gathers the session's facts in one pass whose steps build on each other: the session kind
 * decides whether Wayland globals are read, session and globals help name the compositor, and the
 * compositor decides which session bus services are asked about. probe() works on a connection its
 * caller owns, while probeOnce() opens a temporary one and passes it on. The bus calls block, so a
 * slow service delays the caller.
 */
#include "platform/SessionFacts.h"

#include "platform/Accessibility.h"
#include "platform/DisplayCheck.h"
#include "platform/SwayWindows.h"
#include "platform/wayland/WaylandConnection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <algorithm>
#include <optional>

namespace {

// A portal that takes longer than this to answer is taken as absent.
constexpr int portalTimeoutMs = 2000;

// The desktop portal answers for one of its interfaces (the backend implements it).
bool portalOffers(const QString& interface)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
    const QDBusConnectionInterface* names = bus.interface();
    // A portal that is not running yet but can be started by the bus counts too; the call below
    // then starts it.
    if (!names->isServiceRegistered(portal) && !names->activatableServiceNames().value().contains(portal))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(portal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << QStringLiteral("version");
    // The portal itself may run without this interface. Reading its version then gives an error
    // message instead of a reply, which counts as not offered.
    return bus.call(get, QDBus::Block, portalTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool kglobalaccelRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.kglobalaccel"));
}

}  // namespace

Compositor SessionFacts::compositorOf(Session::Kind session, const QProcessEnvironment& environment,
    const QByteArrayList& globals)
{
    // Returns before the environment is read, so a leftover SWAYSOCK cannot name a compositor in
    // an X11 session.
    if (session == Session::Kind::x11)
        return Compositor::none;
    // A colon-separated list, most specific first ("ubuntu:GNOME").
    const QStringList names = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toLower().split(u':');
    // Compares whole list entries, not substrings: "ubuntu:GNOME" becomes "ubuntu" and "gnome",
    // and the second one matches.
    const auto named = [&names](const char* name) { return names.contains(QLatin1String(name)); };
    if (named("kde"))
        return Compositor::kwin;
    if (named("gnome"))
        return Compositor::mutter;
    if (named("hyprland"))
        return Compositor::hyprland;
    if (named("cosmic"))
        return Compositor::cosmic;
    // sway and Hyprland tell the programs they start where their control sockets are.
    if (named("sway") || environment.contains(QStringLiteral("SWAYSOCK")))
        return Compositor::sway;
    if (environment.contains(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")))
        return Compositor::hyprland;
    // Used only when the environment named nothing known; one global with the prefix is enough.
    const auto any = [&globals](const char* prefix) {
        return std::any_of(globals.cbegin(), globals.cend(), [prefix](const QByteArray& name) { return name.startsWith(prefix); });
    };
    if (any("org_kde_"))
        return Compositor::kwin;
    if (any("gtk_shell"))
        return Compositor::mutter;
    if (any("hyprland_"))
        return Compositor::hyprland;
    if (any("zcosmic_") || any("cosmic_"))
        return Compositor::cosmic;
    // Tested after the more specific prefixes, because compositors with protocols of their own may
    // advertise zwlr_ ones as well.
    if (any("zwlr_"))
        return Compositor::wlroots;
    return Compositor::other;
}

SessionFacts SessionFacts::probeOnce()
{
    // Lives until this function returns, which keeps the pointer given to probe() valid for the
    // whole call.
    std::optional<WaylandConnection> connection;
    if (Session::detect() == Session::Kind::wayland)
        connection.emplace();
    return probe(connection && connection->connected() ? &*connection : nullptr);
}

SessionFacts SessionFacts::probe(const WaylandConnection* connection)
{
    SessionFacts facts;
    facts.session = Session::detect();
    facts.xDisplay = x11DisplayReachable();
    facts.xtest = facts.xDisplay && Accessibility::trusted();
    if (facts.session == Session::Kind::wayland && connection)
        facts.globals = connection->globals();
    // Needs the globals filled in just above; without a connection they are empty and only the
    // environment can tell.
    facts.compositor = compositorOf(facts.session, QProcessEnvironment::systemEnvironment(), facts.globals);
    facts.swayControl = facts.session == Session::Kind::wayland && SwayWindows::available();
    switch (facts.compositor) {
    case Compositor::kwin:
        facts.kglobalaccel = kglobalaccelRunning();
        break;
    case Compositor::mutter:
    case Compositor::hyprland:
    case Compositor::other:
        // Each portal query can wait up to portalTimeoutMs, so only these compositors are asked,
        // and mutter, asked twice, can take about 4 seconds.
        facts.shortcutsPortal = portalOffers(QStringLiteral("org.freedesktop.portal.GlobalShortcuts"));
        if (facts.compositor == Compositor::mutter)
            facts.remoteDesktopPortal = portalOffers(QStringLiteral("org.freedesktop.portal.RemoteDesktop"));
        break;
    default:
        break;
    }
    return facts;
}
