#include "platform/Compositing.h"

#include "platform/x11/ToolkitConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
bool opaque = false;
}  // namespace

void setOpaqueWindows(bool on)
{
    opaque = on;
}

bool opaqueWindows()
{
    return opaque;
}

bool compositingActive()
{
    xcb_connection_t* connection = toolkitConnection();
    if (!connection)
        return true;
    // The manager of the first screen; a display with separate X screens is not
    // a setup this panel opens on.
    static const char name[] = "_NET_WM_CM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
    if (!atom)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}
