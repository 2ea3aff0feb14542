/*
 * Tracks the session's windows from foreign-toplevel events and reports the activated one.
 * toplevel() creates an entry that owns its handle; appId() and state() only note changes, and
 * done() applies them together, so a query never sees half an update. The map and manager_ are
 * shared between the connection's thread and callers, hence mutex_ in each method that touches
 * them.
 */
#include "platform/wayland/Toplevels.h"

#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandInterfaces.h"

#include <algorithm>

Toplevels::Toplevels(WaylandConnection& connection)
    : connection_(connection)
{
    connection.add(*this);
    available_ = manager_ != nullptr;
}

Toplevels::~Toplevels()
{
    // The connection's thread has stopped by now.
    detach();
}

void Toplevels::attach()
{
    const std::lock_guard lock(mutex_);
    manager_ = connection_.toplevelManager();
    if (!manager_)
        return;
    // Static, since libwayland keeps the pointer; the entries are positional and must follow the
    // protocol's event order.
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        eventOf<&Toplevels::toplevel>, eventOf<&Toplevels::finished>};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
}

void Toplevels::detach()
{
    const std::lock_guard lock(mutex_);
    // Each entry owns its handle, so clearing the map also lets the handles go.
    windows_.clear();
    manager_ = nullptr;
}

std::optional<QString> Toplevels::activeAppId()
{
    const std::lock_guard lock(mutex_);
    for (const auto& [handle, window] : windows_) {
        // The first activated window settles the answer: without an app id the result is none, and
        // no other window is tried.
        if (window.activated)
            return window.appId.isEmpty() ? std::nullopt : std::optional(window.appId);
    }
    return std::nullopt;
}

quint64 Toplevels::activeWindow()
{
    const std::lock_guard lock(mutex_);
    for (const auto& [handle, window] : windows_) {
        if (window.activated)
            return reinterpret_cast<quintptr>(handle);
    }
    return 0;
}

void Toplevels::activate(quint64 window)
{
    {
        const std::lock_guard lock(mutex_);
        // The number is compared with the addresses in the map and never turned back into a
        // pointer, so that of a closed window is just not found. Activating also needs a seat to
        // act for.
        const auto open = std::find_if(windows_.cbegin(), windows_.cend(),
            [window](const auto& entry) { return reinterpret_cast<quintptr>(entry.first) == window; });
        if (open == windows_.cend() || !connection_.seat())
            return;
        zwlr_foreign_toplevel_handle_v1_activate(open->first, connection_.seat());
    }
    connection_.flush();
}

void Toplevels::toplevel(zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
{
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {ignoredEvent, eventOf<&Toplevels::appId>,
        ignoredEvent, ignoredEvent, eventOf<&Toplevels::state>, eventOf<&Toplevels::done>, eventOf<&Toplevels::closed>,
        ignoredEvent};
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, this);
    const std::lock_guard lock(mutex_);
    // From here the entry owns the handle, and erasing it releases the handle.
    windows_[handle].handle.reset(handle);
}

void Toplevels::finished(zwlr_foreign_toplevel_manager_v1*)
{
    const std::lock_guard lock(mutex_);
    // What was active before is no longer reported. The entries stay until their windows close or
    // detach() clears them.
    for (auto& [handle, window] : windows_)
        window.activated = false;
}

void Toplevels::appId(zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
{
    const std::lock_guard lock(mutex_);
    windows_[handle].pendingAppId = QString::fromUtf8(appId);
}

void Toplevels::state(zwlr_foreign_toplevel_handle_v1* handle, wl_array* states)
{
    bool activated = false;
    const auto* entries = static_cast<const uint32_t*>(states->data);
    // The array's size is in bytes: 8 bytes are two states. It lists the states that hold, so an
    // empty array, or one without the activated state, means not activated.
    for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
        activated = activated || entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    const std::lock_guard lock(mutex_);
    windows_[handle].pendingActivated = activated;
}

void Toplevels::done(zwlr_foreign_toplevel_handle_v1* handle)
{
    const std::lock_guard lock(mutex_);
    Window& window = windows_[handle];
    // An empty optional means not announced, which differs from an empty app id or false: after an
    // app id change alone, done leaves activated as it was. The exchange empties the pending value
    // so that the next done does not apply it again.
    if (window.pendingAppId)
        window.appId = *std::exchange(window.pendingAppId, std::nullopt);
    if (window.pendingActivated)
        window.activated = *std::exchange(window.pendingActivated, std::nullopt);
}

void Toplevels::closed(zwlr_foreign_toplevel_handle_v1* handle)
{
    // Its entry holds the handle, which goes with it.
    const std::lock_guard lock(mutex_);
    windows_.erase(handle);
}
