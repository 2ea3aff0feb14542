// A stand-in system tray for X11 tests: it holds the tray selection of screen 0
// and announces itself as a tray does, so the program sees a tray. Icons that
// ask to dock are not shown.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// The tray lasts as long as the object: closing the connection destroys the window, and the
// selection loses its owner with it. Copying is ruled out because two objects would close the same
// connection.
class TrayOwner {
public:
    TrayOwner() : connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        // Never mapped; it exists only because a selection needs a window as its owner. An
        // input-only window must have depth 0 and border width 0.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        // Taken before the announcement, because programs that hear MANAGER look up the owner
        // right away.
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager;
        std::memset(&manager, 0, sizeof manager);
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window;
        // Reaches the clients that selected StructureNotify on the root window, which is where
        // they wait for a tray.
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(connection);
        // Waiting for a reply makes sure the server has handled everything sent before it, so the
        // tray is in place when the constructor returns. The answer itself is not needed.
        std::free(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    }
    ~TrayOwner() { xcb_disconnect(connection); }
    TrayOwner(const TrayOwner&) = delete;
    TrayOwner& operator=(const TrayOwner&) = delete;

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection;
    xcb_window_t window = 0;
};
