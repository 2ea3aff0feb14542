/*
 * Opens and closes a connection to DISPLAY's X server to learn whether one answers.
 */
#include "platform/DisplayCheck.h"

#include <xcb/xcb.h>

bool x11DisplayReachable()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}
