#include "platform/Accessibility.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Accessibility {

bool trusted()
{
    // Without DISPLAY xcb would try its own default; no display means no X11 session.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(display, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    static const char name[] = "XTEST";
    const std::unique_ptr<xcb_query_extension_reply_t, void (*)(void*)> reply(
        xcb_query_extension_reply(connection.get(),
            xcb_query_extension(connection.get(), std::strlen(name), name), nullptr),
        std::free);
    return reply && reply->present;
}

}  // namespace Accessibility
