// A connection of this program's own to the Wayland compositor, beside any the
// toolkit has: it binds the seat and the protocols that serve a clipboard
// manager, and dispatches their events on a thread of its own, so the clipboard
// is watched and served even while the event loop is busy.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

struct wl_display;
struct wl_interface;
struct wl_proxy;
struct wl_registry;
struct wl_seat;

class WaylandConnection final {
public:
    // Connects to $WAYLAND_DISPLAY (or the socket named), binds what the
    // compositor offers and waits for the first answers. connected() is false
    // when no compositor answers.
    explicit WaylandConnection(const QByteArray& socket = {});
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool connected() const { return display_ != nullptr; }
    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }

    // The globals used here, bound at their highest version known here; null
    // when the compositor does not offer them.
    wl_proxy* wlrDataControl() const { return wlrDataControl_; }
    wl_proxy* extDataControl() const { return extDataControl_; }
    wl_proxy* toplevelManager() const { return toplevelManager_; }
    wl_proxy* virtualKeyboardManager() const { return virtualKeyboardManager_; }
    // The name of every global interface the compositor advertises, used here or not.
    QList<QByteArray> globals() const;

    // Starts dispatching events on the connection's thread; listeners must be
    // in place before. Requests may then be sent from any thread, followed by flush().
    void start();
    // Stops the thread; events wait unhandled from then on.
    void stop();
    void flush();
    // Sends what the compositor has not yet answered and waits until it has,
    // dispatching on the calling thread; only before start().
    void roundtrip();

    // Writes bytes to a file descriptor another client reads from, without
    // blocking anyone, and closes it; a reader that stops reading for long is
    // given up. Takes ownership of fd.
    void send(int fd, QByteArray bytes);

private:
    struct Outgoing {
        int fd = -1;
        QByteArray bytes;
        qsizetype written = 0;
        QDeadlineTimer deadline;
    };

    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, uint32_t name);
    void run();
    // Writes what each ready reader takes; drops finished, failed and stale ones.
    void writeOutgoing(const std::list<int>& ready);
    void wake();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_proxy* wlrDataControl_ = nullptr;
    wl_proxy* extDataControl_ = nullptr;
    wl_proxy* toplevelManager_ = nullptr;
    wl_proxy* virtualKeyboardManager_ = nullptr;

    int wakeFd_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    mutable std::mutex globalsMutex_;
    QList<QByteArray> globals_;
    std::mutex outgoingMutex_;
    std::list<Outgoing> outgoing_;
};
