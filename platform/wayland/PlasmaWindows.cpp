/*
 * Keeps a record of each window KWin announces and answers from those records which one is active.
 * A window enters through windowById() or windowByUuid(), its listener then updates app id, state
 * and process, and unmapped() removes it. Those handlers run on the connection's thread while the
 * queries and activate() may run on others, so windows_ and manager_ are used under mutex_.
 * Callers know a window by its number, never by its handle.
 */
#include "platform/wayland/PlasmaWindows.h"

#include "platform/wayland/WaylandLog.h"

#include "plasma-window-management-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>

namespace {

// Each window's events the list does not use.
void ignoreText(void*, org_kde_plasma_window*, const char*) {}
void ignoreTexts(void*, org_kde_plasma_window*, const char*, const char*) {}
void ignoreNumber(void*, org_kde_plasma_window*, int32_t) {}
void ignore(void*, org_kde_plasma_window*) {}
void ignoreParent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
void ignoreGeometry(void*, org_kde_plasma_window*, int32_t, int32_t, uint32_t, uint32_t) {}

// The destroy request exists only from a certain protocol version on. For an older window just the
// client's proxy is freed, since sending a request the compositor does not know is a protocol
// error.
void destroy(org_kde_plasma_window* handle)
{
    if (org_kde_plasma_window_get_version(handle) >= ORG_KDE_PLASMA_WINDOW_DESTROY_SINCE_VERSION)
        org_kde_plasma_window_destroy(handle);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(handle));
}

}  // namespace

PlasmaWindows::PlasmaWindows(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    // Read once, right after registering; a later detach() clears manager_ but leaves this answer
    // as it was.
    available_ = manager_ != nullptr;
}

PlasmaWindows::~PlasmaWindows()
{
    // The connection's thread has stopped by now.
    detach();
}

void PlasmaWindows::attach()
{
    const std::lock_guard lock(mutex_);
    manager_ = reinterpret_cast<org_kde_plasma_window_management*>(connection_.plasmaWindowManagement());
    if (!manager_)
        return;
    // Static because libwayland keeps the pointer, not a copy. The unused events get empty
    // handlers, as libwayland aborts when an event meets a null entry.
    static const org_kde_plasma_window_management_listener listener = {
        .show_desktop_changed = [](void*, org_kde_plasma_window_management*, uint32_t) {},
        .window = &PlasmaWindows::windowById,
        .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
        .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
        .window_with_uuid = &PlasmaWindows::windowByUuid,
    };
    org_kde_plasma_window_management_add_listener(manager_, &listener, this);
}

void PlasmaWindows::detach()
{
    // The manager is the connection's, which destroys it.
    const std::lock_guard lock(mutex_);
    // The map holds bare pointers, so each proxy has to be destroyed before the entries are
    // dropped.
    for (const auto& [handle, window] : windows_)
        destroy(handle);
    windows_.clear();
    manager_ = nullptr;
}

const PlasmaWindows::Window* PlasmaWindows::active() const
{
    // Takes the first entry flagged active in the map's order. Activation reaches each window as
    // its own event, so for a moment two windows, or none, can carry the flag.
    const auto found = std::find_if(windows_.cbegin(), windows_.cend(), [](const auto& entry) { return entry.second.active; });
    return found == windows_.cend() ? nullptr : &found->second;
}

std::optional<QString> PlasmaWindows::activeAppId()
{
    const std::lock_guard lock(mutex_);
    const Window* window = active();
    // An active window whose app id is still unknown or empty gives the same answer as no active
    // window.
    return window && !window->appId.isEmpty() ? std::optional(window->appId) : std::nullopt;
}

quint32 PlasmaWindows::activePid()
{
    const std::lock_guard lock(mutex_);
    const Window* window = active();
    // 0 stands for no active window and also for one whose process has not been announced yet.
    return window ? window->pid : 0;
}

quint64 PlasmaWindows::activeWindow()
{
    const std::lock_guard lock(mutex_);
    const Window* window = active();
    return window ? window->number : 0;
}

void PlasmaWindows::activate(quint64 window)
{
    {
        const std::lock_guard lock(mutex_);
        // Looked up by number, so a window closed in the meantime is simply not found and nothing
        // is sent. The lock stays held through the request, which keeps unmapped() from destroying
        // the handle in between.
        const auto open = std::find_if(windows_.cbegin(), windows_.cend(),
            [window](const auto& entry) { return entry.second.number == window; });
        if (open == windows_.cend())
            return;
        // The first argument says which state bits to change and the second their new values, so
        // only the active bit is touched.
        org_kde_plasma_window_set_state(open->first, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
            ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    }
    // Requests wait in libwayland's buffer until flushed; without this the activation could sit
    // there until something else is sent.
    connection_.flush();
}

void PlasmaWindows::add(org_kde_plasma_window* handle)
{
    static const org_kde_plasma_window_listener listener = {
        .title_changed = ignoreText,
        .app_id_changed = &PlasmaWindows::appIdChanged,
        .state_changed = &PlasmaWindows::stateChanged,
        .virtual_desktop_changed = ignoreNumber,
        .themed_icon_name_changed = ignoreText,
        .unmapped = &PlasmaWindows::unmapped,
        .initial_state = ignore,
        .parent_window = ignoreParent,
        .geometry = ignoreGeometry,
        .icon_changed = ignore,
        .pid_changed = &PlasmaWindows::pidChanged,
        .virtual_desktop_entered = ignoreText,
        .virtual_desktop_left = ignoreText,
        .application_menu = ignoreTexts,
        .activity_entered = ignoreText,
        .activity_left = ignoreText,
        .resource_name_changed = ignoreText,
    };
    // Added within the event that announced the window, before its own events can be dispatched.
    // The lock is taken only afterwards, as it guards the map and not the proxy.
    org_kde_plasma_window_add_listener(handle, &listener, this);
    const std::lock_guard lock(mutex_);
    // Counting up first makes 1 the first number, which leaves 0 free to mean no window. detach()
    // does not reset the counter, so a number from before a reconnection cannot name a different
    // window after it.
    windows_[handle].number = ++lastNumber_;
}

// Before version 13 windows are announced by number alone; from then on by uuid too, and only so.
void PlasmaWindows::windowById(void* data, org_kde_plasma_window_management* manager, uint32_t id)
{
    // From that version on this event is passed over, because windowByUuid() adds the same window;
    // taking both would list it twice under two handles.
    if (org_kde_plasma_window_management_get_version(manager) < ORG_KDE_PLASMA_WINDOW_MANAGEMENT_WINDOW_WITH_UUID_SINCE_VERSION)
        static_cast<PlasmaWindows*>(data)->add(org_kde_plasma_window_management_get_window(manager, id));
}

void PlasmaWindows::windowByUuid(void* data, org_kde_plasma_window_management* manager, uint32_t, const char* uuid)
{
    static_cast<PlasmaWindows*>(data)->add(org_kde_plasma_window_management_get_window_by_uuid(manager, uuid));
}

void PlasmaWindows::appIdChanged(void* data, org_kde_plasma_window* handle, const char* appId)
{
    auto* self = static_cast<PlasmaWindows*>(data);
    const std::lock_guard lock(self->mutex_);
    self->windows_[handle].appId = QString::fromUtf8(appId);
}

void PlasmaWindows::stateChanged(void* data, org_kde_plasma_window* handle, uint32_t flags)
{
    auto* self = static_cast<PlasmaWindows*>(data);
    const std::lock_guard lock(self->mutex_);
    Window& window = self->windows_[handle];
    // The event carries the whole set of flags, so a missing active bit means the window is no
    // longer active.
    const bool active = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
    // Logged only on the change to active, not on every state event. The process may still be 0
    // here; pidChanged() then logs the real one when it arrives.
    if (active && !window.active)
        qCDebug(waylandLog, "KWin's active window: process %u", window.pid);
    window.active = active;
}

void PlasmaWindows::pidChanged(void* data, org_kde_plasma_window* handle, uint32_t pid)
{
    auto* self = static_cast<PlasmaWindows*>(data);
    const std::lock_guard lock(self->mutex_);
    Window& window = self->windows_[handle];
    if (window.active && window.pid != pid)
        qCDebug(waylandLog, "KWin's active window: process %u", pid);
    window.pid = pid;
}

void PlasmaWindows::unmapped(void* data, org_kde_plasma_window* handle)
{
    auto* self = static_cast<PlasmaWindows*>(data);
    const std::lock_guard lock(self->mutex_);
    // Erased and destroyed under one lock, so no other thread can find the handle once its proxy
    // is gone.
    self->windows_.erase(handle);
    destroy(handle);
}
