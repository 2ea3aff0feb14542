// The windows of the session through zwlr foreign-toplevel management: which
// application's window is active, by its app id. Events arrive on the
// connection's thread; the calls below may come from any thread.
#pragma once

#include "platform/WindowList.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandObject.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

struct wl_array;
struct wl_output;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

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
        WaylandObject<zwlr_foreign_toplevel_handle_v1> handle;
        QString appId;
        bool activated = false;
        // Changes announced since the last done event, which applies them together.
        std::optional<QString> pendingAppId;
        std::optional<bool> pendingActivated;
    };

    void toplevel(zwlr_foreign_toplevel_manager_v1* manager, zwlr_foreign_toplevel_handle_v1* handle);
    void finished(zwlr_foreign_toplevel_manager_v1* manager);
    void appId(zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
    void state(zwlr_foreign_toplevel_handle_v1* handle, wl_array* states);
    void done(zwlr_foreign_toplevel_handle_v1* handle);
    void closed(zwlr_foreign_toplevel_handle_v1* handle);

    WaylandConnection& connection_;
    bool available_ = false;
    // The connection's, which destroys it.
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::mutex mutex_;
    // By the handle each window holds.
    std::map<zwlr_foreign_toplevel_handle_v1*, Window> windows_;
};
