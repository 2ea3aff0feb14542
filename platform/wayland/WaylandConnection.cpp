#include "platform/wayland/WaylandConnection.h"

#include "ext-data-control-v1-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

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

wl_proxy* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t known)
{
    return static_cast<wl_proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, known)));
}

}  // namespace

WaylandConnection::WaylandConnection(const QByteArray& socket)
{
    display_ = wl_display_connect(socket.isEmpty() ? nullptr : socket.constData());
    if (!display_)
        return;
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    registry_ = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {&WaylandConnection::global, &WaylandConnection::globalRemove};
    wl_registry_add_listener(registry_, &listener, this);
    roundtrip();
}

WaylandConnection::~WaylandConnection()
{
    stop();
    for (const Outgoing& out : outgoing_)
        ::close(out.fd);
    for (wl_proxy* global : {wlrDataControl_, extDataControl_, toplevelManager_, virtualKeyboardManager_}) {
        if (global)
            wl_proxy_destroy(global);
    }
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void WaylandConnection::global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* self = static_cast<WaylandConnection*>(data);
    const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
    {
        const std::lock_guard lock(self->globalsMutex_);
        if (!self->globals_.contains(interface))
            self->globals_.append(interface);
    }
    // The first seat is the one a desktop session has.
    if (is(wl_seat_interface) && !self->seat_)
        self->seat_ = reinterpret_cast<wl_seat*>(bind(registry, name, &wl_seat_interface, version, 1));
    else if (is(zwlr_data_control_manager_v1_interface))
        self->wlrDataControl_ = bind(registry, name, &zwlr_data_control_manager_v1_interface, version, 2);
    else if (is(ext_data_control_manager_v1_interface))
        self->extDataControl_ = bind(registry, name, &ext_data_control_manager_v1_interface, version, 1);
    else if (is(zwlr_foreign_toplevel_manager_v1_interface))
        self->toplevelManager_ = bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version, 3);
    else if (is(zwp_virtual_keyboard_manager_v1_interface))
        self->virtualKeyboardManager_ = bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
}

QList<QByteArray> WaylandConnection::globals() const
{
    const std::lock_guard lock(globalsMutex_);
    return globals_;
}

void WaylandConnection::globalRemove(void*, wl_registry*, uint32_t)
{
    // A seat or manager taken away mid-session leaves its objects inert; nothing to do.
}

void WaylandConnection::roundtrip()
{
    wl_display_roundtrip(display_);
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
        stopping_ = true;
        wake();
        thread_.join();
    }
}

void WaylandConnection::flush()
{
    if (display_) {
        wl_display_flush(display_);
        wake();
    }
}

void WaylandConnection::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void WaylandConnection::send(int fd, QByteArray bytes)
{
    if (!display_) {
        ::close(fd);
        return;
    }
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

    const int displayFd = wl_display_get_fd(display_);
    while (!stopping_) {
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        wl_display_flush(display_);

        std::vector<pollfd> fds = {{displayFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        {
            const std::lock_guard lock(outgoingMutex_);
            for (const Outgoing& out : outgoing_)
                fds.push_back({out.fd, POLLOUT, 0});
        }
        // Wake now and then to give up on readers that stopped reading.
        const int ready = ::poll(fds.data(), fds.size(), fds.size() > 2 ? 1000 : -1);
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            if (wl_display_read_events(display_) < 0)
                break;
        } else {
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0)
            break;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
        }
        std::list<int> writable;
        for (std::size_t i = 2; i < fds.size(); ++i) {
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
            const ssize_t n = ::write(it->fd, it->bytes.constData() + it->written, it->bytes.size() - it->written);
            if (n > 0)
                it->written += n;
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
