// The protocol interfaces this program speaks, each with the request that
// destroys its objects (see WaylandObject.h). Included by the .cpp files that
// own protocol objects, never by a header outside platform/wayland.
#pragma once

#include "platform/wayland/WaylandObject.h"

#include "ext-data-control-v1-client-protocol.h"
#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

// The primary template is only declared, so resetting an owner whose type has no specialisation
// fails to compile instead of leaking. For the registry the call frees the client's proxy and
// sends nothing.
template <>
struct WaylandInterface<wl_registry> {
    static void destroy(wl_registry* object) { wl_registry_destroy(object); }
};
// A callback is spent after its one event; destroying it earlier, as answered() does on a timeout,
// means the event is no longer delivered.
template <>
struct WaylandInterface<wl_callback> {
    static void destroy(wl_callback* object) { wl_callback_destroy(object); }
};
// Frees the proxy only: the release request came with version 5 of wl_seat, and the seat is bound
// here at version 1.
template <>
struct WaylandInterface<wl_seat> {
    static void destroy(wl_seat* object) { wl_seat_destroy(object); }
};

template <>
struct WaylandInterface<zwlr_data_control_manager_v1> {
    static void destroy(zwlr_data_control_manager_v1* object) { zwlr_data_control_manager_v1_destroy(object); }
};
template <>
struct WaylandInterface<zwlr_data_control_device_v1> {
    static void destroy(zwlr_data_control_device_v1* object) { zwlr_data_control_device_v1_destroy(object); }
};
// A source has to live as long as its contents are offered, because other clients' reads arrive as
// its events.
template <>
struct WaylandInterface<zwlr_data_control_source_v1> {
    static void destroy(zwlr_data_control_source_v1* object) { zwlr_data_control_source_v1_destroy(object); }
};
// A new selection brings a new offer object, which the client must destroy, or they pile up.
template <>
struct WaylandInterface<zwlr_data_control_offer_v1> {
    static void destroy(zwlr_data_control_offer_v1* object) { zwlr_data_control_offer_v1_destroy(object); }
};

// The connection binds both data-control managers if both are offered. Their types are unrelated
// to the compiler, so this family repeats the four specialisations above.
template <>
struct WaylandInterface<ext_data_control_manager_v1> {
    static void destroy(ext_data_control_manager_v1* object) { ext_data_control_manager_v1_destroy(object); }
};
template <>
struct WaylandInterface<ext_data_control_device_v1> {
    static void destroy(ext_data_control_device_v1* object) { ext_data_control_device_v1_destroy(object); }
};
template <>
struct WaylandInterface<ext_data_control_source_v1> {
    static void destroy(ext_data_control_source_v1* object) { ext_data_control_source_v1_destroy(object); }
};
template <>
struct WaylandInterface<ext_data_control_offer_v1> {
    static void destroy(ext_data_control_offer_v1* object) { ext_data_control_offer_v1_destroy(object); }
};

// This manager's protocol has a stop request but none to destroy it, so the call frees the proxy
// only.
template <>
struct WaylandInterface<zwlr_foreign_toplevel_manager_v1> {
    static void destroy(zwlr_foreign_toplevel_manager_v1* object) { zwlr_foreign_toplevel_manager_v1_destroy(object); }
};
template <>
struct WaylandInterface<zwlr_foreign_toplevel_handle_v1> {
    static void destroy(zwlr_foreign_toplevel_handle_v1* object) { zwlr_foreign_toplevel_handle_v1_destroy(object); }
};

// The manager has no destroy request, unlike the keyboards it makes, so this call stays local.
template <>
struct WaylandInterface<zwp_virtual_keyboard_manager_v1> {
    static void destroy(zwp_virtual_keyboard_manager_v1* object) { zwp_virtual_keyboard_manager_v1_destroy(object); }
};
template <>
struct WaylandInterface<zwp_virtual_keyboard_v1> {
    static void destroy(zwp_virtual_keyboard_v1* object) { zwp_virtual_keyboard_v1_destroy(object); }
};

template <>
struct WaylandInterface<org_kde_plasma_window_management> {
    static void destroy(org_kde_plasma_window_management* object) { org_kde_plasma_window_management_destroy(object); }
};

// Version 4, the one bound here, has no destroy request: letting the proxy go is all a client can do.
template <>
struct WaylandInterface<org_kde_kwin_fake_input> {
    static void destroy(org_kde_kwin_fake_input* object) { wl_proxy_destroy(reinterpret_cast<wl_proxy*>(object)); }
};
