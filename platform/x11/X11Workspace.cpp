#include "platform/x11/X11Workspace.h"

#include "platform/Symbols.h"
#include "platform/x11/ToolkitConnection.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <unistd.h>

#include <cstring>

namespace {

// Window properties are short texts; anything longer is cut here.
constexpr qint64 maxPropertyBytes = 4096;

QString text(const std::optional<Xcb::Property>& property)
{
    if (!property)
        return {};
    QByteArray value = property->value;
    while (value.endsWith('\0'))
        value.chop(1);
    return QString::fromUtf8(value);
}

quint32 cardinal(const std::optional<Xcb::Property>& property)
{
    if (!property || property->value.size() < 4)
        return 0;
    quint32 value = 0;
    std::memcpy(&value, property->value.constData(), sizeof value);
    return value;
}

// "/usr/share/applications/org.kde.dolphin.desktop" and "org.kde.dolphin" both name "org.kde.dolphin".
QString desktopId(QString name)
{
    name = name.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(int(qstrlen(".desktop")));
    return name;
}

}  // namespace

X11Workspace::X11Workspace()
{
    if (!xcb_.ok())
        return;
    activeAtom_ = xcb_.atom(QStringLiteral("_NET_ACTIVE_WINDOW"));
    // The window manager announces every change of the active window on the root window.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(xcb_.get(), xcb_.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(xcb_.get());
    // Announcements are followed as they come, where there is an event loop to tell.
    if (!QCoreApplication::instance())
        return;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(xcb_.get()), QSocketNotifier::Read);
    const auto follow = [this] {
        pump();
        if (xcb_connection_has_error(xcb_.get()))
            notifier_->setEnabled(false);
    };
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), follow);
    // Replies read for other requests can leave announcements queued without the
    // socket becoming readable again; they are handled before the event loop sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(), follow);
}

void X11Workspace::pump()
{
    while (const auto event = xcbPtr(xcb_poll_for_event(xcb_.get()))) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY) {
            // A window manager may go on naming a closed window as the active one:
            // until it names another, nothing is in front.
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == active_ && active_ != XCB_NONE) {
                active_ = XCB_NONE;
                current_ = Window();
                activeKnown_ = true;
                noteFrontChange();
            }
            continue;
        }
        if (type != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify->window == xcb_.root() && notify->atom == activeAtom_) {
            activeKnown_ = false;
            noteFrontChange();
        }
    }
}

void X11Workspace::noteFrontChange()
{
    // Told from the event loop, whoever came across the change, never from
    // inside a call here; several changes at once are told once.
    if (!notifier_ || std::exchange(frontChangePending_, true))
        return;
    QMetaObject::invokeMethod(notifier_.get(), [this] {
        frontChangePending_ = false;
        frontChanged.tell();
    }, Qt::QueuedConnection);
}

const X11Workspace::Window& X11Workspace::active()
{
    if (!xcb_.ok())
        return current_;
    pump();
    if (activeKnown_)
        return current_;
    // Described afresh at every announcement, even of the same id: the server
    // hands a closed client's window ids to the next client that connects.
    active_ = cardinal(xcb_.property(xcb_.root(), activeAtom_, 4));
    activeKnown_ = true;
    if (active_ == XCB_NONE) {
        current_ = Window();
        return current_;
    }
    // Told of its closing from now on; one already closed describes as nothing.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(xcb_.get(), active_, XCB_CW_EVENT_MASK, &mask);
    current_ = describe(active_);
    return current_;
}

X11Workspace::Window X11Workspace::describe(xcb_window_t window)
{
    // Every property at once, in one round trip.
    const auto gtk = xcb_.requestProperty(window, xcb_.atom(QStringLiteral("_GTK_APPLICATION_ID")), maxPropertyBytes);
    const auto kde = xcb_.requestProperty(window, xcb_.atom(QStringLiteral("_KDE_NET_WM_DESKTOP_FILE")), maxPropertyBytes);
    const auto pid = xcb_.requestProperty(window, xcb_.atom(QStringLiteral("_NET_WM_PID")), 4);
    const auto wmClass = xcb_.requestProperty(window, XCB_ATOM_WM_CLASS, maxPropertyBytes);

    Window described;
    QStringList declared{text(xcb_.propertyReply(gtk)), desktopId(text(xcb_.propertyReply(kde)))};
    described.pid = cardinal(xcb_.propertyReply(pid));
    // Instance and class, each ended by a NUL.
    const std::optional<Xcb::Property> classes = xcb_.propertyReply(wmClass);
    const QList<QByteArray> parts = classes ? classes->value.split('\0') : QList<QByteArray>();
    const QString instance = QString::fromLocal8Bit(parts.value(0));
    const QString windowClass = QString::fromLocal8Bit(parts.value(1));

    if (described.pid != 0) {
        QFile info(QStringLiteral("/proc/%1/root/.flatpak-info").arg(described.pid));
        if (info.open(QIODevice::ReadOnly))
            declared.append(DesktopEntries::flatpakId(info.read(maxPropertyBytes)));
    }
    described.app = entries_.identify(declared, {windowClass, instance});
    return described;
}

std::optional<AppIdentity> X11Workspace::frontmost()
{
    return active().app;
}

bool X11Workspace::frontIsSelf()
{
    const Window& window = active();
    // None announced: a Wayland window may be in front (GNOME), or the window
    // manager has not yet announced the window it gave the keyboard to. The
    // front is ours while one of our windows still has the keyboard.
    if (active_ == XCB_NONE)
        return QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::focusWindow();
    if (window.pid == quint32(::getpid()))
        return true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWindow* w) { return w->handle() && w->winId() == active_; });
}

WindowHandle X11Workspace::activeWindow()
{
    active();
    return active_;
}

void X11Workspace::activate(WindowHandle window)
{
    if (!xcb_.ok() || window == 0)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = activeAtom_;
    // Source 2, a pager: the user asked for it, so the window manager does not
    // treat it as a window stealing the focus.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = active_;
    // Sent on the toolkit's own connection when there is one, behind its requests
    // to show or hide this program's windows: the window manager must see a
    // window shown before it is asked to activate it.
    xcb_connection_t* toolkit = toolkitConnection();
    xcb_connection_t* connection = toolkit ? toolkit : xcb_.get();
    xcb_send_event(connection, false, xcb_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

bool X11Workspace::isInstalled(const QString& id)
{
    return entries_.find(id) != nullptr;
}

std::optional<QString> X11Workspace::displayName(const QString& id)
{
    const DesktopEntry* entry = entries_.find(id);
    return entry ? std::optional(entry->name) : std::nullopt;
}

QIcon X11Workspace::icon(const QString& id)
{
    const DesktopEntry* entry = entries_.find(id);
    return entry ? Symbols::themed(entry->icon) : QIcon();
}

QList<AppIdentity> X11Workspace::installedApps()
{
    QList<AppIdentity> apps;
    for (const DesktopEntry& entry : entries_.launchable())
        apps.append({entry.id, entry.name});
    return apps;
}
