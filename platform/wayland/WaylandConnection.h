// A connection of this program's own to the Wayland compositor, beside any the
// toolkit has: it binds the seat and the protocols that serve a clipboard
// manager, and dispatches their events on a thread of its own, so the clipboard
// is watched and served even while the event loop is busy. A compositor may drop
// the connection (one that cannot write a huge copy's types to us does): the
// thread then connects again, with growing pauses, and has each part bind anew.
#pragma once

#include "platform/wayland/WaylandObject.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_data_control_manager_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct org_kde_plasma_window_management;
struct org_kde_kwin_fake_input;

class WaylandConnection final {
public:
    // What holds protocol objects on the connection: it makes them in attach()
    // and lets them go in detach(), both on the connection's thread once it runs,
    // while every other thread is kept off the display; the part's own lock keeps
    // its callers off the objects meanwhile.
    class Part {
    public:
        virtual ~Part() = default;
        virtual void attach() = 0;
        virtual void detach() = 0;
    };

    // The pause before the first attempt to connect again, and the longest one.
    static constexpr int firstRetryMs = 100;
    static constexpr int longestRetryMs = 5000;
    // A compositor that could not write to us may leave the connection open and
    // send nothing more: it is asked for an answer this often when all is quiet,
    // and the connection counts as lost when none comes this soon.
    static constexpr int pingMs = 2000;
    static constexpr int deafMs = 2000;
    // The first answer at start may take longer: at login the compositor is busy
    // starting the whole desktop, and a program that gave up then would go
    // without the Wayland clipboard for the whole session.
    static constexpr int firstAnswerMs = 10000;

    // Connects to $WAYLAND_DISPLAY (or the socket named), binds what the
    // compositor offers and waits for the first answers. connected() is false
    // when no compositor answers.
    explicit WaylandConnection(const QByteArray& socket = {});
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Whether the compositor answered at start.
    bool connected() const { return connectedAtStart_; }
    wl_seat* seat() const { return seat_.get(); }

    // Attaches a part now and after every reconnection; parts are added before
    // start() and outlive the connection's thread.
    void add(Part& part);
    // Told on the connection's thread when the connection was lost (false) and
    // when it was made again (true).
    std::vector<std::function<void(bool connected)>> onConnectionChanged;

    // The globals used here, bound at their highest version known here; null
    // when the compositor does not offer them. Read them in attach() or before start().
    zwlr_data_control_manager_v1* wlrDataControl() const { return wlrDataControl_.get(); }
    ext_data_control_manager_v1* extDataControl() const { return extDataControl_.get(); }
    zwlr_foreign_toplevel_manager_v1* toplevelManager() const { return toplevelManager_.get(); }
    zwp_virtual_keyboard_manager_v1* virtualKeyboardManager() const { return virtualKeyboardManager_.get(); }
    // KWin's window management, which KWin offers only to programs a desktop entry lists it for.
    org_kde_plasma_window_management* plasmaWindowManagement() const { return plasmaWindowManagement_.get(); }
    // KWin's fake input (version 4, which types keys), bound anew by each call and
    // owned by the caller; empty when not offered. Not bound at connection: each
    // binding adds a keyboard to the seat, which a short-lived connection (the
    // session's probe) must leave alone. Call it in attach().
    WaylandObject<org_kde_kwin_fake_input> bindFakeInput();
    // The name of every global interface the compositor advertises, used here or not.
    QList<QByteArray> globals() const;

    // Starts dispatching events on the connection's thread; listeners must be
    // in place before. Requests may then be sent from any thread, followed by flush().
    void start();
    // Stops the thread; events wait unhandled from then on.
    void stop();
    void flush();
    // Sends what the compositor has not yet answered and waits until it has (or
    // deafMs passed), dispatching on the calling thread; only before start().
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

    // Binds each global used here as the compositor advertises it.
    void global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void pinged(wl_callback* callback, uint32_t time);
    // Connects and binds the globals; false when no compositor answers.
    bool connect(int timeoutMs);
    void disconnect();
    // After the compositor dropped us or stopped answering: the parts let go, and a new attempt is planned.
    void lose();
    void reconnect();
    // Whether the compositor answers within the time, dispatching meanwhile.
    bool answered(int timeoutMs);
    void ping();
    void announce(bool connected);
    void run();
    // Writes what each ready reader takes; drops finished, failed and stale ones.
    void writeOutgoing(const std::list<int>& ready);
    void wake();

    const QByteArray socket_;
    bool connectedAtStart_ = false;
    // Held by the connection's thread while the display is swapped, by others while they flush it.
    std::mutex displayMutex_;
    wl_display* display_ = nullptr;
    std::vector<Part*> parts_;
    int retryMs_ = firstRetryMs;
    QDeadlineTimer retryAt_;
    WaylandObject<wl_callback> ping_;
    QDeadlineTimer pingDue_ = QDeadlineTimer(0);
    QDeadlineTimer pingAnswerBy_;
    WaylandObject<wl_registry> registry_;
    WaylandObject<wl_seat> seat_;
    WaylandObject<zwlr_data_control_manager_v1> wlrDataControl_;
    WaylandObject<ext_data_control_manager_v1> extDataControl_;
    WaylandObject<zwlr_foreign_toplevel_manager_v1> toplevelManager_;
    WaylandObject<zwp_virtual_keyboard_manager_v1> virtualKeyboardManager_;
    WaylandObject<org_kde_plasma_window_management> plasmaWindowManagement_;
    uint32_t fakeInputName_ = 0;

    int wakeFd_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    mutable std::mutex globalsMutex_;
    QList<QByteArray> globals_;
    std::mutex outgoingMutex_;
    std::list<Outgoing> outgoing_;
};
