// The windows of the session through zwlr foreign-toplevel management: which
// application's window is active, by its app id. Events arrive on the
// connection's thread; the calls below may come from any thread.
#pragma once

#include "platform/WindowList.h"
#include "platform/wayland/WaylandConnection.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

struct wl_proxy;
struct wl_seat;
struct wl_array;

class Toplevels final : public WaylandConnection::Part, public WindowList {
public:
    explicit Toplevels(WaylandConnection& connection);
    ~Toplevels() override;
    Toplevels(const Toplevels&) = delete;
    Toplevels& operator=(const Toplevels&) = delete;

    // False when the compositor did not list its windows at start.
    bool available() const { return available_; }
    std::optional<QString> activeAppId() override;
    quint64 activeWindow() override;
    void activate(quint64 window) override;

    // Listens to the window list on the connection as it is now; forgets every window.
    void attach() override;
    void detach() override;

private:
    struct Window {
        QString appId;
        bool activated = false;
        // Changes announced since the last done event, which applies them together.
        std::optional<QString> pendingAppId;
        std::optional<bool> pendingActivated;
    };

    static void toplevel(void* data, wl_proxy* manager, wl_proxy* handle);
    static void finished(void* data, wl_proxy* manager);
    static void title(void* data, wl_proxy* handle, const char* title);
    static void appId(void* data, wl_proxy* handle, const char* appId);
    static void outputChange(void* data, wl_proxy* handle, wl_proxy* output);
    static void state(void* data, wl_proxy* handle, wl_array* states);
    static void done(void* data, wl_proxy* handle);
    static void closed(void* data, wl_proxy* handle);
    static void parent(void* data, wl_proxy* handle, wl_proxy* parent);

    WaylandConnection& connection_;
    bool available_ = false;
    wl_proxy* manager_ = nullptr;
    std::mutex mutex_;
    std::map<wl_proxy*, Window> windows_;
};
