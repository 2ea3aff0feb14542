/*
 * Keeps one display connection alive with a poll loop that dispatches compositor events, writes
 * clipboard data to waiting readers and watches for silence. connect() binds the globals while
 * answered() dispatches; after start(), run() takes over the reading, and a failed read or an
 * overdue ping leads through lose() to timed reconnect() attempts. Other threads reach the loop
 * through flush() and send(), which end its sleep by way of wakeFd_. Parts and listeners are read
 * without a lock of their own, so they must be in place before start().
 */
#include "platform/wayland/WaylandConnection.h"

#include "platform/wayland/WaylandInterfaces.h"
#include "platform/wayland/WaylandLog.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// How long a reader may leave served bytes untaken before it is given up.
constexpr int sendTimeoutMs = 10000;

// Binds a global into its owner, at the highest version both sides know.
template <typename T>
void bindGlobal(WaylandObject<T>& owner, wl_registry* registry, uint32_t name, const wl_interface& interface,
    uint32_t offered, uint32_t known)
{
    // Asking for more than the offered version is a protocol error, and more than the known one
    // could bring events the listener tables have no entries for. Offered 2 and known 3 binds 2;
    // offered 5 and known 3 binds 3.
    owner.reset(static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, known))));
}

// Whether the compositor has answered a sync request.
struct Synced {
    bool done = false;
    void answer(wl_callback*, uint32_t) { done = true; }
};

}  // namespace

WaylandConnection::WaylandConnection(const QByteArray& socket)
    : socket_(socket)
{
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    connectedAtStart_ = connect(firstAnswerMs);
}

WaylandConnection::~WaylandConnection()
{
    stop();
    for (const Outgoing& out : outgoing_)
        ::close(out.fd);
    disconnect();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

bool WaylandConnection::connect(int timeoutMs)
{
    wl_display* display = wl_display_connect(socket_.isEmpty() ? nullptr : socket_.constData());
    if (!display)
        return false;
    {
        const std::lock_guard lock(displayMutex_);
        display_ = display;
    }
    registry_.reset(wl_display_get_registry(display_));
    // A seat or manager taken away mid-session leaves its objects inert: its removal needs nothing.
    static const wl_registry_listener listener = {eventOf<&WaylandConnection::global>, ignoredEvent};
    // The listener is in place before answered() dispatches, so no announcement is missed. The
    // sync request follows the registry request, so its answer arrives behind the globals: once it
    // is there, global() has seen them.
    wl_registry_add_listener(registry_.get(), &listener, this);
    // Waited for without the lock: nobody else waits for the compositor meanwhile.
    if (!answered(timeoutMs)) {
        const std::lock_guard lock(displayMutex_);
        disconnect();
        return false;
    }
    return true;
}

// Objects go before the display, since their proxies belong to it. display_ ends up null, which
// the other methods read as having no connection. Once the thread runs, callers hold
// displayMutex_, so that flush() cannot use a display being freed.
void WaylandConnection::disconnect()
{
    ping_.reset();
    wlrDataControl_.reset();
    extDataControl_.reset();
    toplevelManager_.reset();
    virtualKeyboardManager_.reset();
    plasmaWindowManagement_.reset();
    fakeInputName_ = 0;
    seat_.reset();
    registry_.reset();
    if (display_)
        wl_display_disconnect(std::exchange(display_, nullptr));
}

void WaylandConnection::add(Part& part)
{
    parts_.push_back(&part);
    if (display_)
        part.attach();
}

// Called with no read prepared on the display. The error is 0 when the compositor merely fell
// silent. Parts detach before disconnect() because their objects live on this display, and
// announce() runs after the lock is released, so a listener may call flush().
void WaylandConnection::lose()
{
    const int error = wl_display_get_error(display_);
    qCWarning(waylandLog).noquote() << "Lost the connection to the compositor:"
                                    << (error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("it stopped answering"));
    {
        const std::lock_guard lock(displayMutex_);
        for (Part* part : parts_)
            part->detach();
        disconnect();
    }
    retryMs_ = firstRetryMs;
    retryAt_ = QDeadlineTimer(retryMs_);
    announce(false);
}

void WaylandConnection::reconnect()
{
    if (connect(deafMs)) {
        // displayMutex_ is not recursive, so a part must not call flush() from attach() or
        // detach() here.
        const std::lock_guard lock(displayMutex_);
        for (Part* part : parts_)
            part->attach();
    }
    // The parts' first answers (the current selection among them) may be more
    // than the compositor can write to us: then this attempt failed as well.
    if (display_ && answered(deafMs)) {
        // At the loss's level, so that whoever was shown the loss is shown its end.
        qCWarning(waylandLog) << "Connected to the compositor again";
        pingDue_ = QDeadlineTimer(pingMs);
        announce(true);
        return;
    }
    if (display_) {
        const std::lock_guard lock(displayMutex_);
        for (Part* part : parts_)
            part->detach();
        disconnect();
    }
    // After the first 100 ms set by lose(), failed attempts are followed by pauses of 200, 400,
    // 800, 1600 and 3200 ms, then 5000 ms, since 6400 is over the limit.
    retryMs_ = std::min(retryMs_ * 2, longestRetryMs);
    retryAt_ = QDeadlineTimer(retryMs_);
}

bool WaylandConnection::answered(int timeoutMs)
{
    Synced synced;
    // Declared after synced, so it is destroyed first and no late answer can write to a flag that
    // is gone.
    const WaylandObject<wl_callback> callback(wl_display_sync(display_));
    static const wl_callback_listener listener = {eventOf<&Synced::answer>};
    wl_callback_add_listener(callback.get(), &listener, &synced);
    const QDeadlineTimer end(timeoutMs);
    bool failed = false;
    while (!synced.done && !failed && !end.hasExpired()) {
        if (wl_display_prepare_read(display_) != 0) {
            failed = wl_display_dispatch_pending(display_) < 0;
            continue;
        }
        // The sync request may still sit in the buffer; without the flush, the poll could wait for
        // an answer to a request never sent.
        wl_display_flush(display_);
        pollfd readable = {wl_display_get_fd(display_), POLLIN, 0};
        if (::poll(&readable, 1, int(std::max<qint64>(end.remainingTime(), 0))) > 0)
            failed = wl_display_read_events(display_) < 0;
        else
            wl_display_cancel_read(display_);
        failed = failed || wl_display_dispatch_pending(display_) < 0;
    }
    return synced.done;
}

// ping_ stays set while an answer is outstanding: run() sends no second ping meanwhile and calls
// lose() once pingAnswerBy_ has passed.
void WaylandConnection::ping()
{
    static const wl_callback_listener listener = {eventOf<&WaylandConnection::pinged>};
    ping_.reset(wl_display_sync(display_));
    wl_callback_add_listener(ping_.get(), &listener, this);
    pingAnswerBy_ = QDeadlineTimer(deafMs);
}

void WaylandConnection::pinged(wl_callback*, uint32_t)
{
    ping_.reset();
    pingDue_ = QDeadlineTimer(pingMs);
}

void WaylandConnection::announce(bool connected)
{
    for (const auto& listener : onConnectionChanged)
        listener(connected);
}

void WaylandConnection::global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
    {
        const std::lock_guard lock(globalsMutex_);
        if (!globals_.contains(interface))
            globals_.append(interface);
    }
    // The first seat is the one a desktop session has.
    if (is(wl_seat_interface) && !seat_)
        bindGlobal(seat_, registry, name, wl_seat_interface, version, 1);
    else if (is(zwlr_data_control_manager_v1_interface))
        bindGlobal(wlrDataControl_, registry, name, zwlr_data_control_manager_v1_interface, version, 2);
    else if (is(ext_data_control_manager_v1_interface))
        bindGlobal(extDataControl_, registry, name, ext_data_control_manager_v1_interface, version, 1);
    else if (is(zwlr_foreign_toplevel_manager_v1_interface))
        bindGlobal(toplevelManager_, registry, name, zwlr_foreign_toplevel_manager_v1_interface, version, 3);
    else if (is(zwp_virtual_keyboard_manager_v1_interface))
        bindGlobal(virtualKeyboardManager_, registry, name, zwp_virtual_keyboard_manager_v1_interface, version, 1);
    else if (is(org_kde_plasma_window_management_interface))
        bindGlobal(plasmaWindowManagement_, registry, name, org_kde_plasma_window_management_interface, version, 16);
    else if (is(org_kde_kwin_fake_input_interface) && version >= 4)
        fakeInputName_ = name;
}

// global() records the name only for version 4 or later, so asking for exactly 4 stays within what
// is offered. disconnect() clears the name, so one from an old registry is not used with a new
// one.
WaylandObject<org_kde_kwin_fake_input> WaylandConnection::bindFakeInput()
{
    WaylandObject<org_kde_kwin_fake_input> device;
    if (fakeInputName_ && registry_)
        bindGlobal(device, registry_.get(), fakeInputName_, org_kde_kwin_fake_input_interface, 4, 4);
    return device;
}

QList<QByteArray> WaylandConnection::globals() const
{
    const std::lock_guard lock(globalsMutex_);
    return globals_;
}

void WaylandConnection::roundtrip()
{
    if (display_)
        answered(deafMs);
}

void WaylandConnection::start()
{
    if (!display_ || thread_.joinable())
        return;
    thread_ = std::thread([this] { run(); });
}

void WaylandConnection::stop()
{
    if (thread_.joinable()) {
        // Set before wake(), so that the loop, roused from a poll that may last seconds, finds it
        // and ends.
        stopping_ = true;
        wake();
        thread_.join();
    }
}

void WaylandConnection::flush()
{
    {
        const std::lock_guard lock(displayMutex_);
        if (display_)
            wl_display_flush(display_);
    }
    // A full socket may take only part of the requests; the woken loop flushes again before it
    // next sleeps.
    wake();
}

void WaylandConnection::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void WaylandConnection::send(int fd, QByteArray bytes)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    {
        const std::lock_guard lock(outgoingMutex_);
        outgoing_.push_back({fd, std::move(bytes), 0, QDeadlineTimer(sendTimeoutMs)});
    }
    wake();
}

void WaylandConnection::run()
{
    // A reader that closes its end early must not end the program: the write fails instead.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    while (!stopping_) {
        if (!display_ && retryAt_.hasExpired())
            reconnect();
        if (display_ && ping_ && pingAnswerBy_.hasExpired()) {
            lose();
            continue;
        }
        if (display_ && !ping_ && pingDue_.hasExpired())
            ping();
        if (display_) {
            bool failed = false;
            // Events already queued must be dispatched before a read can be prepared. Their
            // handlers may queue requests, which the flush below sends before the sleep.
            while (!failed && wl_display_prepare_read(display_) != 0)
                failed = wl_display_dispatch_pending(display_) < 0;
            if (failed) {
                lose();
                continue;
            }
            wl_display_flush(display_);
        }

        // Without a display, poll() passes over its negative descriptor.
        std::vector<pollfd> fds = {{display_ ? wl_display_get_fd(display_) : -1, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        {
            // The poll runs without this lock, so send() need not wait for it. The descriptors
            // stay open meanwhile, since writeOutgoing(), which closes them, runs on this same
            // thread.
            const std::lock_guard lock(outgoingMutex_);
            for (const Outgoing& out : outgoing_)
                fds.push_back({out.fd, POLLOUT, 0});
        }
        // Wake now and then to give up on readers that stopped reading, to see
        // whether the compositor still answers, and to connect again.
        const QDeadlineTimer next = !display_ ? retryAt_ : ping_ ? pingAnswerBy_ : pingDue_;
        qint64 timeout = std::max<qint64>(next.remainingTime(), 0);
        if (fds.size() > 2)
            timeout = std::min<qint64>(timeout, 1000);
        const int ready = ::poll(fds.data(), fds.size(), int(timeout));
        if (display_) {
            bool failed = false;
            if (ready > 0 && (fds[0].revents & POLLIN))
                failed = wl_display_read_events(display_) < 0;
            else
                wl_display_cancel_read(display_);
            if (failed || wl_display_dispatch_pending(display_) < 0) {
                lose();
                continue;
            }
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
        }
        std::list<int> writable;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // An error or hang-up counts too: the write then fails and writeOutgoing() drops the
            // entry.
            if (fds[i].revents)
                writable.push_back(fds[i].fd);
        }
        writeOutgoing(writable);
    }
}

void WaylandConnection::writeOutgoing(const std::list<int>& ready)
{
    const std::lock_guard lock(outgoingMutex_);
    for (auto it = outgoing_.begin(); it != outgoing_.end();) {
        bool done = it->deadline.hasExpired();
        if (!done && std::find(ready.cbegin(), ready.cend(), it->fd) != ready.cend()) {
            // Resumes where the last write ended: of 100000 bytes with 65536 taken, the next write
            // offers 34464 from offset 65536.
            const ssize_t n = ::write(it->fd, it->bytes.constData() + it->written, it->bytes.size() - it->written);
            if (n > 0)
                it->written += n;
            // EAGAIN and EINTR keep the entry for another round, while an empty payload is done
            // with 0 of 0 bytes written. The close below is what tells the reader that the data
            // has ended.
            done = (n < 0 && errno != EAGAIN && errno != EINTR) || it->written >= it->bytes.size();
        }
        if (done) {
            ::close(it->fd);
            it = outgoing_.erase(it);
        } else {
            ++it;
        }
    }
}
