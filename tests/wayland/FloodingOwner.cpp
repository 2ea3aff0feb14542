// Another program's copy that offers thousands of long MIME types, each sent
// to the compositor as soon as it is made, so the compositor takes them all:
// flooding_owner [COUNT] [LENGTH]. Says "offered" once the copy is the
// clipboard's and the compositor still answers it, then answers nothing until it
// is killed or another copy replaces it; ends with status 1 when dropped.
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

zwlr_data_control_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

void send(void*, zwlr_data_control_source_v1*, const char*, int32_t fd)
{
    close(fd);
}

void cancelled(void*, zwlr_data_control_source_v1*)
{
    std::exit(0);
}

// Waits for room on the socket rather than failing as a plain flush would.
bool flushAll(wl_display* display)
{
    while (wl_display_flush(display) < 0) {
        if (errno != EAGAIN)
            return false;
        pollfd writable = {wl_display_get_fd(display), POLLOUT, 0};
        poll(&writable, 1, -1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 4000;
    const std::size_t length = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener registryListener = {&global, &globalRemove};
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager || !seat)
        return 1;

    zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager);
    static const zwlr_data_control_source_v1_listener sourceListener = {&send, &cancelled};
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, nullptr);
    for (int i = 0; i < count; ++i) {
        std::string mime = "application/x-flood-" + std::to_string(i) + "-";
        mime.resize(length, 'x');
        zwlr_data_control_source_v1_offer(source, mime.c_str());
        if (!flushAll(display))
            return 1;
    }
    zwlr_data_control_device_v1_set_selection(device, source);
    if (!flushAll(display))
        return 1;
    // The compositor sends the types to this client too, and may drop it as well.
    if (wl_display_roundtrip(display) < 0)
        return 1;
    std::puts("offered");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
