#include "platform/wayland/Toplevels.h"

#include "platform/wayland/WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>

namespace {

zwlr_foreign_toplevel_handle_v1* handleOf(wl_proxy* proxy)
{
    return reinterpret_cast<zwlr_foreign_toplevel_handle_v1*>(proxy);
}

// Listener tables laid out as the generated ones are, taking plain proxies.
struct ManagerListener {
    void (*toplevel)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
};
struct HandleListener {
    void (*title)(void*, wl_proxy*, const char*);
    void (*appId)(void*, wl_proxy*, const char*);
    void (*outputEnter)(void*, wl_proxy*, wl_proxy*);
    void (*outputLeave)(void*, wl_proxy*, wl_proxy*);
    void (*state)(void*, wl_proxy*, wl_array*);
    void (*done)(void*, wl_proxy*);
    void (*closed)(void*, wl_proxy*);
    void (*parent)(void*, wl_proxy*, wl_proxy*);
};

template <typename Listener>
void listen(wl_proxy* object, const Listener& listener, void* data)
{
    wl_proxy_add_listener(object, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
}

}  // namespace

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
    static const ManagerListener listener = {&Toplevels::toplevel, &Toplevels::finished};
    listen(manager_, listener, this);
}

void Toplevels::detach()
{
    // The manager is the connection's, which destroys it.
    const std::lock_guard lock(mutex_);
    for (const auto& [handle, window] : windows_)
        zwlr_foreign_toplevel_handle_v1_destroy(handleOf(handle));
    windows_.clear();
    manager_ = nullptr;
}

std::optional<QString> Toplevels::activeAppId()
{
    const std::lock_guard lock(mutex_);
    for (const auto& [handle, window] : windows_) {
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
        const auto open = std::find_if(windows_.cbegin(), windows_.cend(),
            [window](const auto& entry) { return reinterpret_cast<quintptr>(entry.first) == window; });
        if (open == windows_.cend() || !connection_.seat())
            return;
        zwlr_foreign_toplevel_handle_v1_activate(handleOf(open->first), connection_.seat());
    }
    connection_.flush();
}

void Toplevels::toplevel(void* data, wl_proxy*, wl_proxy* handle)
{
    auto* self = static_cast<Toplevels*>(data);
    static const HandleListener listener = {&Toplevels::title, &Toplevels::appId, &Toplevels::outputChange,
        &Toplevels::outputChange, &Toplevels::state, &Toplevels::done, &Toplevels::closed, &Toplevels::parent};
    listen(handle, listener, self);
    const std::lock_guard lock(self->mutex_);
    self->windows_[handle];
}

void Toplevels::finished(void* data, wl_proxy*)
{
    auto* self = static_cast<Toplevels*>(data);
    const std::lock_guard lock(self->mutex_);
    for (auto& [handle, window] : self->windows_)
        window.activated = false;
}

void Toplevels::title(void*, wl_proxy*, const char*) {}

void Toplevels::outputChange(void*, wl_proxy*, wl_proxy*) {}

void Toplevels::parent(void*, wl_proxy*, wl_proxy*) {}

void Toplevels::appId(void* data, wl_proxy* handle, const char* appId)
{
    auto* self = static_cast<Toplevels*>(data);
    const std::lock_guard lock(self->mutex_);
    self->windows_[handle].pendingAppId = QString::fromUtf8(appId);
}

void Toplevels::state(void* data, wl_proxy* handle, wl_array* states)
{
    auto* self = static_cast<Toplevels*>(data);
    bool activated = false;
    const auto* entries = static_cast<const uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
        activated = activated || entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    const std::lock_guard lock(self->mutex_);
    self->windows_[handle].pendingActivated = activated;
}

void Toplevels::done(void* data, wl_proxy* handle)
{
    auto* self = static_cast<Toplevels*>(data);
    const std::lock_guard lock(self->mutex_);
    Window& window = self->windows_[handle];
    if (window.pendingAppId)
        window.appId = *std::exchange(window.pendingAppId, std::nullopt);
    if (window.pendingActivated)
        window.activated = *std::exchange(window.pendingActivated, std::nullopt);
}

void Toplevels::closed(void* data, wl_proxy* handle)
{
    auto* self = static_cast<Toplevels*>(data);
    const std::lock_guard lock(self->mutex_);
    self->windows_.erase(handle);
    zwlr_foreign_toplevel_handle_v1_destroy(handleOf(handle));
}
