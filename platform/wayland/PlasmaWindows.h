// The windows of a KDE Plasma session through KWin's window management: which
// window is active, with its app id and process, and activating one. KWin offers
// the protocol only to a program that a desktop entry names by its absolute path
// and lists it for. Events arrive on the connection's thread; the calls below may
// come from any thread.
#pragma once

#include "platform/WindowList.h"
#include "platform/wayland/WaylandConnection.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

class PlasmaWindows final : public WaylandConnection::Part, public WindowList {
public:
    explicit PlasmaWindows(WaylandConnection& connection);
    ~PlasmaWindows() override;
    PlasmaWindows(const PlasmaWindows&) = delete;
    PlasmaWindows& operator=(const PlasmaWindows&) = delete;

    // False when KWin did not offer its window management at start.
    bool available() const { return available_; }
    std::optional<QString> activeAppId() override;
    quint32 activePid() override;
    quint64 activeWindow() override;
    void activate(quint64 window) override;

    // Listens to the window list on the connection as it is now; forgets every window.
    void attach() override;
    void detach() override;

private:
    struct Window {
        // Numbers the program hands out, never reused, unlike the compositor's objects' addresses.
        quint64 number = 0;
        QString appId;
        quint32 pid = 0;
        bool active = false;
    };

    // The active window's record; null when none is. Called with the lock held.
    const Window* active() const;
    void add(org_kde_plasma_window* handle);

    static void windowById(void* data, org_kde_plasma_window_management* manager, uint32_t id);
    static void windowByUuid(void* data, org_kde_plasma_window_management* manager, uint32_t id, const char* uuid);
    static void appIdChanged(void* data, org_kde_plasma_window* handle, const char* appId);
    static void stateChanged(void* data, org_kde_plasma_window* handle, uint32_t flags);
    static void pidChanged(void* data, org_kde_plasma_window* handle, uint32_t pid);
    static void unmapped(void* data, org_kde_plasma_window* handle);

    WaylandConnection& connection_;
    bool available_ = false;
    org_kde_plasma_window_management* manager_ = nullptr;
    std::mutex mutex_;
    std::map<org_kde_plasma_window*, Window> windows_;
    quint64 lastNumber_ = 0;
};
