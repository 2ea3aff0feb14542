/*
 * Owns an X11 selection and answers the clients that ask for it. own() stores the offers and
 * claims the selection; the caller's event loop passes events to handle(), which sends requests to
 * answer() and property deletions to continueTransfer(). Small data is written to the requestor's
 * property at once, while large data becomes an entry in transfers_ that advances one piece per
 * deletion. Entries live apart from offers_, so one under way outlasts a new own() or the loss of
 * the selection.
 */
#include "platform/x11/SelectionOwner.h"

namespace {

// Larger data goes out in INCR pieces of this size, as the common toolkits send it.
constexpr qsizetype pieceBytes = 256 * 1024;
// A requestor that has taken no piece for this long has gone away.
constexpr qint64 transferTimeoutMs = 10'000;

// Event masks are kept per client, so this leaves the requestor's own choice of events on its
// window alone.
void watchProperties(xcb_connection_t* c, xcb_window_t window, bool on)
{
    const uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

// XCB_NONE as the selection means CLIPBOARD, so clipboard_ holds whichever selection this object
// serves.
SelectionOwner::SelectionOwner(Xcb& xcb, xcb_window_t window, xcb_atom_t selection)
    : xcb_(xcb)
    , window_(window)
    , clipboard_(selection != XCB_NONE ? selection : xcb.atom(QStringLiteral("CLIPBOARD")))
    , targets_(xcb.atom(QStringLiteral("TARGETS")))
    , incr_(xcb.atom(QStringLiteral("INCR")))
{
}

void SelectionOwner::own(QList<Offer> offers, xcb_timestamp_t time)
{
    offers_ = std::move(offers);
    xcb_connection_t* c = xcb_.get();
    xcb_set_selection_owner(c, window_, clipboard_, time);
    // The server ignores a claim whose time is older than the current owner's, so a real timestamp
    // needs the owner read back. XCB_CURRENT_TIME cannot be too old, which saves the round trip.
    if (time == XCB_CURRENT_TIME) {
        xcb_flush(c);
        owning_ = true;
        return;
    }
    const auto owner = xcbPtr(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard_), nullptr));
    owning_ = owner && owner->owner == window_;
}

bool SelectionOwner::handle(const xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->owner != window_)
            return false;
        answer(*request);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
        if (clear->owner != window_ || clear->selection != clipboard_)
            return false;
        owning_ = false;
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Our own writes to the property raise this event too, with another state; only a deletion
        // says the requestor has taken the piece.
        if (notify->state != XCB_PROPERTY_DELETE)
            return false;
        continueTransfer(*notify);
        return true;
    }
    default:
        return false;
    }
}

void SelectionOwner::answer(const xcb_selection_request_event_t& request)
{
    // No timer watches the transfers: abandoned ones are cleared out when the next request comes.
    dropStaleTransfers();
    // Clients from before ICCCM 2 name no property; the target stands in for it.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    // reply() fills the property before the notify below is sent, because the requestor reads it
    // as soon as it is told. A request for another selection is refused with property XCB_NONE.
    const bool given = request.selection == clipboard_ && reply(request, property);

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = given ? property : XCB_NONE;
    xcb_send_event(xcb_.get(), false, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(xcb_.get());
}

bool SelectionOwner::reply(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_connection_t* c = xcb_.get();
    if (request.target == targets_) {
        QList<xcb_atom_t> atoms{targets_};
        for (const Offer& offer : std::as_const(offers_))
            atoms.append(offer.target);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.constData());
        return true;
    }
    const auto offer = std::find_if(offers_.cbegin(), offers_.cend(), [&](const Offer& o) { return o.target == request.target; });
    // An offer that has no bytes is refused like a target that was never offered.
    if (offer == offers_.cend() || !offer->bytes)
        return false;
    const QByteArray& bytes = *offer->bytes;
    // Exactly 262144 bytes still go out whole; one byte more starts an INCR transfer.
    if (bytes.size() <= pieceBytes) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, offer->type, 8, uint32_t(bytes.size()), bytes.constData());
        return true;
    }

    // Too large for one request: announce the size, then hand out a piece each
    // time the requestor deletes the property.
    transfers_.removeIf([&](const Transfer& t) { return t.requestor == request.requestor && t.property == property; });
    // Must come before the INCR property is written: the requestor's deletion of it asks for the
    // first piece, and unwatched it would go unnoticed.
    watchProperties(c, request.requestor, true);
    const uint32_t size = uint32_t(bytes.size());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr_, 32, 1, &size);
    Transfer transfer;
    transfer.requestor = request.requestor;
    transfer.property = property;
    transfer.type = offer->type;
    // The transfer holds its own QByteArray, so the data stays valid when own() replaces offers_.
    transfer.bytes = bytes;
    transfer.idle.start();
    transfers_.append(std::move(transfer));
    return true;
}

void SelectionOwner::continueTransfer(const xcb_property_notify_event_t& notify)
{
    xcb_connection_t* c = xcb_.get();
    for (qsizetype i = 0; i < transfers_.size(); ++i) {
        Transfer& transfer = transfers_[i];
        if (transfer.requestor != notify.window || transfer.property != notify.atom)
            continue;
        // This deletion took the empty piece, so nothing is left to send.
        if (transfer.finished) {
            // Copied out first, since removeAt() leaves the transfer reference dangling.
            const xcb_window_t requestor = transfer.requestor;
            transfers_.removeAt(i);
            // One requestor may have transfers under several properties; its window is watched
            // until the last of them ends.
            if (std::none_of(transfers_.cbegin(), transfers_.cend(), [&](const Transfer& t) { return t.requestor == requestor; }))
                watchProperties(c, requestor, false);
        } else {
            // 600 KiB goes out as 256, 256, 88 and 0 KiB on four deletions, and the fifth removes
            // the entry.
            const qsizetype length = std::min(pieceBytes, transfer.bytes.size() - transfer.sent);
            // The last piece is empty: it tells the requestor the data is complete.
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                uint32_t(length), transfer.bytes.constData() + transfer.sent);
            transfer.sent += length;
            transfer.finished = length == 0;
            transfer.idle.start();
        }
        xcb_flush(c);
        // reply() replaces an older transfer with the same requestor and property, so no second
        // one can match.
        return;
    }
}

void SelectionOwner::dropStaleTransfers()
{
    // idle restarts with each piece, so the limit is on one pause, not on the whole transfer.
    transfers_.removeIf([](const Transfer& t) { return t.idle.hasExpired(transferTimeoutMs); });
}
