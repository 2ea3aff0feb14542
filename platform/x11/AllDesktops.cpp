#include "platform/AllDesktops.h"

#include "platform/x11/ToolkitConnection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace {

// The desktop number that means every desktop, as the window-manager hints define it.
constexpr quint32 everyDesktop = 0xFFFFFFFF;
// A request from an ordinary application, not from a pager.
constexpr quint32 fromApplication = 1;

xcb_atom_t desktopAtom(xcb_connection_t* connection)
{
    static const char name[] = "_NET_WM_DESKTOP";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void showOnAllDesktops(QWidget& window)
{
    xcb_connection_t* connection = toolkitConnection();
    if (!connection)
        return;
    static const xcb_atom_t atom = desktopAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // A window about to be mapped says where it wants to be; a mapped one asks
    // the window manager to move it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    if (window.isVisible()) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom;
        message.data.data32[0] = everyDesktop;
        message.data.data32[1] = fromApplication;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}
