// A CLIPBOARD owner for the X11 tests, in its own process as any other
// application is: "fake_owner hang" takes CLIPBOARD and never answers a request;
// "fake_owner TARGET=VALUE..." serves those targets. Prints "ready" once it owns
// CLIPBOARD and runs until it is killed or another client takes it.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
}

}  // namespace

int main(int argc, char* argv[])
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || argc < 2)
        return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    const bool hang = std::strcmp(argv[1], "hang") == 0;
    std::vector<std::pair<xcb_atom_t, std::string>> served;
    for (int i = 1; i < argc && !hang; ++i) {
        const std::string pair = argv[i];
        const size_t equals = pair.find('=');
        served.emplace_back(intern(c, pair.substr(0, equals)), equals == std::string::npos ? "" : pair.substr(equals + 1));
    }
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::puts("ready");
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR)
            return 0;
        if (type == XCB_SELECTION_REQUEST && !hang) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            if (request->target == targets) {
                std::vector<xcb_atom_t> atoms{targets};
                for (const auto& [atom, value] : served)
                    atoms.push_back(atom);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
                notify.property = request->property;
            }
            for (const auto& [atom, value] : served) {
                if (atom != request->target)
                    continue;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, atom, 8, uint32_t(value.size()), value.data());
                notify.property = request->property;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
        free(event);
    }
    return 0;
}
