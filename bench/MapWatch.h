// Windows mapped and unmapped at the top of an X display (the panel, or the
// frame the window manager puts around it), for benchmarks that time the
// program's windows; and the milliseconds between two moments.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

#include <poll.h>

using BenchClock = std::chrono::steady_clock;

inline double msBetween(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class MapWatch {
public:
    MapWatch()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    int descriptor() const { return xcb_get_file_descriptor(connection_); }
    // Whether a window was mapped (or, with `mapped` false, unmapped) among the events in.
    bool seen(bool mapped)
    {
        bool found = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const uint8_t type = event->response_type & 0x7f;
            found = found || type == (mapped ? XCB_MAP_NOTIFY : XCB_UNMAP_NOTIFY);
            std::free(event);
        }
        return found;
    }
    // Waits until a window is mapped or unmapped, at most `limit`.
    bool await(bool mapped, std::chrono::milliseconds limit)
    {
        const auto deadline = BenchClock::now() + limit;
        while (!seen(mapped)) {
            if (BenchClock::now() > deadline)
                return false;
            pollfd watched {descriptor(), POLLIN, 0};
            ::poll(&watched, 1, 100);
        }
        return true;
    }

private:
    xcb_connection_t* connection_;
};
