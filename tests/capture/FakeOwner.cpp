// A CLIPBOARD owner for the X11 tests, in its own process as any other
// application is. "fake_owner hang" takes CLIPBOARD and never answers a request;
// "fake_owner TARGET=VALUE..." serves those targets ("TARGET=@PATH" serves a
// file's bytes). Options before them make it a slow or restless owner:
//   --delay=MS        answers each request only after MS milliseconds
//   --piece=BYTES     sends data larger than BYTES in INCR pieces of that size
//   --piece-delay=MS  waits MS milliseconds before each piece
//   --retake=MS       takes CLIPBOARD again every MS milliseconds (with hang: a
//                     stalling owner that keeps announcing new copies)
// Prints "ready" once it owns CLIPBOARD and runs until it is killed or, unless
// retaking, another client takes it.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Creates the atom if the server does not have it yet and waits for the reply, one round trip per
// name. A failed request gives XCB_NONE.
xcb_atom_t intern(xcb_connection_t* c, const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The equals sign is part of the compared prefix, so "--piece-delay=5" is not taken for "--piece".
// Returns 1 on a match and leaves the value alone otherwise; text that is no number reads as 0,
// which is also each option's default.
int option(const std::string& argument, const char* name, int& value)
{
    const std::string prefix = std::string(name) + "=";
    if (argument.rfind(prefix, 0) != 0)
        return 0;
    value = std::atoi(argument.c_str() + prefix.size());
    return 1;
}

// Data larger than one piece, handed out as the requestor deletes the property.
struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::string bytes;
    size_t sent = 0;
    // Set once the empty closing piece is written, after which further deletions of the property
    // are ignored.
    bool finished = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || argc < 2)
        return 2;
    int delay = 0, piece = 0, pieceDelay = 0, retake = 0;
    int first = 1;
    while (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
        const std::string argument = argv[first++];
        // Stops at the first name that matches; an argument that matches none ends the program
        // before it touches the selection.
        if (!option(argument, "--delay", delay) && !option(argument, "--piece", piece)
            && !option(argument, "--piece-delay", pieceDelay) && !option(argument, "--retake", retake))
            return 2;
    }
    if (first >= argc)
        return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t window = xcb_generate_id(c);
    // The window is never mapped; it exists because a selection must be owned by a window.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    const bool hang = std::strcmp(argv[first], "hang") == 0;
    std::vector<std::pair<xcb_atom_t, std::string>> served;
    for (int i = first; i < argc && !hang; ++i) {
        const std::string pair = argv[i];
        // Without an equals sign the whole argument is the target's name, served with an empty
        // value.
        const size_t equals = pair.find('=');
        std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        if (!value.empty() && value[0] == '@') {
            std::ifstream file(value.substr(1), std::ios::binary);
            value.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        served.emplace_back(intern(c, pair.substr(0, equals)), value);
    }
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targets = intern(c, "TARGETS");
    const xcb_atom_t incr = intern(c, "INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    // Both flushes matter: this one sends the ownership request before the word goes out, and the
    // one below pushes the word through a pipe, where output would otherwise sit in the buffer.
    xcb_flush(c);
    std::puts("ready");
    std::fflush(stdout);

    std::vector<Transfer> transfers;
    auto nextTake = std::chrono::steady_clock::now() + std::chrono::milliseconds(retake);
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                return 0;
            if (retake > 0 && std::chrono::steady_clock::now() >= nextTake) {
                xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
                xcb_flush(c);
                nextTake = std::chrono::steady_clock::now() + std::chrono::milliseconds(retake);
            }
            pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
            // Without retaking there is nothing to do until the server sends something, so the
            // wait has no limit. With it the loop wakes every 5 ms to look at the clock.
            poll(&socket, 1, retake > 0 ? 5 : -1);
            continue;
        }
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing types.
        const uint8_t type = event->response_type & 0x7f;
        // When retaking, losing the selection is not the end: the next turn of the clock takes it
        // back.
        if (type == XCB_SELECTION_CLEAR && retake == 0)
            return 0;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            for (Transfer& transfer : transfers) {
                // Writing a piece also raises a notice for the same property, with the state for a
                // new value. Only a deletion means that the requestor has read the last piece and
                // wants the next.
                if (transfer.finished || notify->state != XCB_PROPERTY_DELETE || transfer.requestor != notify->window
                    || transfer.property != notify->atom)
                    continue;
                sleepMs(pieceDelay);
                // With pieces of 4, ten bytes go out as 4, 4 and 2. The next deletion then finds
                // nothing left and writes a piece of length 0, which is how INCR tells the
                // requestor that the data is complete.
                const size_t length = std::min(size_t(piece), transfer.bytes.size() - transfer.sent);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                    uint32_t(length), transfer.bytes.data() + transfer.sent);
                transfer.sent += length;
                transfer.finished = length == 0;
                xcb_flush(c);
            }
        }
        // A hanging owner drops the request here without any notice, so the requestor is left
        // waiting.
        if (type == XCB_SELECTION_REQUEST && !hang) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            // Sleeping holds up the whole loop, so other requests and running transfers wait as
            // well.
            sleepMs(delay);
            // Zeroed, so the property starts as XCB_NONE. It stays so for a target that is not
            // served, which tells the requestor that the conversion was refused.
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
                // Data of exactly one piece still goes whole; only larger data is split.
                if (piece > 0 && value.size() > size_t(piece)) {
                    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    // Deletions on the requestor's window are reported only to clients that ask
                    // for them, so this comes before the property is written. Otherwise the first
                    // deletion could be missed and the transfer would never start.
                    xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &mask);
                    const uint32_t size = uint32_t(value.size());
                    // Announces the transfer with the total size instead of data. No bytes go out
                    // yet: the first piece follows when the requestor deletes this property.
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32, 1, &size);
                    transfers.push_back({request->requestor, request->property, atom, value});
                } else {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, atom, 8, uint32_t(value.size()), value.data());
                }
                notify.property = request->property;
            }
            // Sent after the property is in place, because the requestor reads it as soon as this
            // notice arrives.
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
        free(event);
    }
}
