#include "platform/x11/SelectionReader.h"

#include "platform/x11/X11Log.h"

#include <xcb/xfixes.h>

#include <poll.h>

#include <cstring>

bool SelectionReader::open()
{
    if (xcb_ && xcb_->ok())
        return true;
    xcb_ = std::make_unique<Xcb>();
    if (!xcb_->ok()) {
        xcb_.reset();
        return false;
    }
    xcb_connection_t* c = xcb_->get();
    window_ = xcb_->createWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
    clipboard_ = xcb_->atom(selectionName_);
    property_ = xcb_->atom(QStringLiteral("HANEPO_CLIP_SELECTION"));
    incr_ = xcb_->atom(QStringLiteral("INCR"));

    // Changes are followed from here on; what holds the selection now is asked once.
    xfixesEvent_ = 0;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        xfixesEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        xcb_xfixes_select_selection_input(c, window_, clipboard_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    const auto owner = xcbPtr(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard_), nullptr));
    current_ = {owner ? owner->owner : xcb_window_t(XCB_NONE), XCB_CURRENT_TIME};
    return true;
}

void SelectionReader::reset()
{
    xcb_.reset();
}

void SelectionReader::pin(std::optional<Change> change)
{
    pinned_ = change;
    if (change)
        open();
}

bool SelectionReader::noteChange(const xcb_generic_event_t* event)
{
    if (xfixesEvent_ == 0 || event->response_type != xfixesEvent_)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    current_ = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
        ? Change{notify->owner, notify->selection_timestamp}
        : Change{XCB_NONE, notify->timestamp};
    return true;
}

bool SelectionReader::superseded()
{
    if (!pinned_)
        return false;
    if (!xcb_ || !xcb_->ok())
        return true;
    catchUp();
    if (current_.owner != pinned_->owner)
        return true;
    return current_.time != XCB_CURRENT_TIME && current_.time != pinned_->time;
}

void SelectionReader::catchUp()
{
    // A round trip: every notice the server sent before it is in.
    xcb_connection_t* c = xcb_->get();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (auto event = xcbPtr(xcb_poll_for_event(c)))
        noteChange(event.get());
}

std::optional<SelectionReader::Holder> SelectionReader::holder()
{
    if (!open())
        return std::nullopt;
    catchUp();
    Holder holder{current_};
    if (current_.owner == XCB_NONE)
        return holder;
    // Windows are named by their client's id base: the holder's window and the
    // window manager's check window come from one client when it holds the selection.
    const std::optional<Xcb::Property> check
        = xcb_->property(xcb_->root(), xcb_->atom(QStringLiteral("_NET_SUPPORTING_WM_CHECK")), sizeof(xcb_window_t));
    if (check && check->value.size() == sizeof(xcb_window_t)) {
        xcb_window_t manager = XCB_NONE;
        std::memcpy(&manager, check->value.constData(), sizeof manager);
        const uint32_t clientBits = ~xcb_get_setup(xcb_->get())->resource_id_mask;
        holder.windowManager = manager != XCB_NONE && (manager & clientBits) == (current_.owner & clientBits);
    }
    return holder;
}

XcbPtr<xcb_generic_event_t> SelectionReader::waitFor(
    bool (*wanted)(const xcb_generic_event_t*, const SelectionReader&), QDeadlineTimer deadline)
{
    xcb_connection_t* c = xcb_->get();
    for (;;) {
        while (auto event = xcbPtr(xcb_poll_for_event(c))) {
            if (noteChange(event.get())) {
                // Another copy took over: nothing more of the pinned one will come.
                if (pinned_ && current_ != *pinned_)
                    return xcbPtr<xcb_generic_event_t>(nullptr);
                continue;
            }
            if (wanted(event.get(), *this))
                return event;
        }
        const qint64 remaining = deadline.remainingTime();
        if (xcb_connection_has_error(c) || remaining == 0)
            return xcbPtr<xcb_generic_event_t>(nullptr);
        pollfd socket{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&socket, 1, remaining < 0 ? 1000 : int(std::min<qint64>(remaining, 1000)));
    }
}

QStringList SelectionReader::targets(QDeadlineTimer deadline)
{
    // A list of atoms; a few thousand bytes hold every target any application offers.
    const std::optional<Reply> reply = convert(QStringLiteral("TARGETS"), deadline, 64 * 1024);
    if (!reply || !xcb_ || (reply->type != QLatin1String("ATOM") && reply->type != QLatin1String("TARGETS")))
        return {};
    QList<xcb_atom_t> atoms(reply->bytes.size() / qsizetype(sizeof(xcb_atom_t)));
    std::memcpy(atoms.data(), reply->bytes.constData(), size_t(atoms.size()) * sizeof(xcb_atom_t));
    QStringList names = xcb_->atomNames(atoms);
    names.removeAll(QString());
    return names;
}

std::optional<SelectionReader::Reply> SelectionReader::convert(const QString& target, QDeadlineTimer deadline, qint64 maxBytes)
{
    if (deadline.hasExpired() || !open() || superseded())
        return std::nullopt;
    xcb_connection_t* c = xcb_->get();
    target_ = xcb_->atom(target);
    // Pinned, the owner is asked for the copy it made at that time: an owner that
    // follows the conventions refuses once it holds a later one. Its answer is
    // waited for until the deadline, not for a piece's time: an owner answers one
    // request at a time, and other clients (text fields offering Paste) often ask
    // it at every change, so ours may wait behind theirs.
    xcb_convert_selection(c, window_, clipboard_, target_, property_, pinned_ ? pinned_->time : XCB_CURRENT_TIME);
    xcb_flush(c);

    const auto notify = waitFor(
        [](const xcb_generic_event_t* event, const SelectionReader& reader) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return n->requestor == reader.window_ && n->selection == reader.clipboard_ && n->target == reader.target_;
        },
        deadline);
    if (!notify) {
        qCInfo(x11Log, "Dropped the read of %s: %s", qUtf8Printable(target),
            superseded() ? "another copy took over" : "the owner did not answer in time");
        reset();
        return std::nullopt;
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
        return std::nullopt;

    // Reading with delete tells an INCR owner to send the first piece.
    std::optional<Xcb::Property> property = xcb_->property(window_, property_, maxBytes, true);
    if (!property)
        return std::nullopt;
    std::optional<Reply> reply;
    if (property->type == incr_)
        reply = readIncrementally(deadline, maxBytes);
    else if (property->complete && property->value.size() <= maxBytes)
        reply = Reply{std::move(property->value), xcb_->atomNames({property->type}).value(0)};
    else
        qCInfo(x11Log, "Dropped the read of %s: more than %lld bytes", qUtf8Printable(target), maxBytes);
    // Data that arrived after another copy took over may be the other copy's.
    if (reply && superseded()) {
        qCInfo(x11Log, "Dropped the read of %s: another copy took over", qUtf8Printable(target));
        return std::nullopt;
    }
    return reply;
}

std::optional<SelectionReader::Reply> SelectionReader::readIncrementally(QDeadlineTimer deadline, qint64 maxBytes)
{
    Reply reply;
    for (;;) {
        // Mid-transfer the owner serves this requestor alone: a pause this long is a stall.
        const auto event = waitFor(
            [](const xcb_generic_event_t* event, const SelectionReader& reader) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                return n->window == reader.window_ && n->atom == reader.property_ && n->state == XCB_PROPERTY_NEW_VALUE;
            },
            std::min(deadline, QDeadlineTimer(pieceTimeoutMs)));
        if (!event) {
            qCInfo(x11Log, "Dropped an incremental read after %lld bytes: %s", qint64(reply.bytes.size()),
                superseded() ? "another copy took over" : "the owner stalled");
            reset();
            return std::nullopt;
        }
        const std::optional<Xcb::Property> piece = xcb_->property(window_, property_, maxBytes - reply.bytes.size(), true);
        if (!piece)
            continue;
        if (piece->value.isEmpty())
            return reply;
        if (reply.type.isEmpty())
            reply.type = xcb_->atomNames({piece->type}).value(0);
        reply.bytes += piece->value;
        if (!piece->complete || reply.bytes.size() > maxBytes) {
            qCInfo(x11Log, "Dropped an incremental read: more than %lld bytes", maxBytes);
            // The rest would only be thrown away; dropping the connection ends the transfer.
            reset();
            return std::nullopt;
        }
    }
}
