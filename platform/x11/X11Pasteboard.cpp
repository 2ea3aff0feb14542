#include "platform/x11/X11Pasteboard.h"

#include "platform/Representation.h"
#include "platform/SelectionTargets.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <xcb/xfixes.h>

X11Pasteboard::X11Pasteboard(const QString& selection, QObject* parent)
    : QObject(parent)
    , selection_(selection)
    , reader_(std::make_shared<SelectionReader>(selection))
    , background_(std::make_shared<SelectionReader>(selection))
{
    auto xcb = std::make_unique<Xcb>();
    if (!xcb->ok())
        return;
    xcb_connection_t* c = xcb->get();
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The version must be asked before any other XFixes request is made.
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    xfixesEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    // Following changes before this connection does: every change it reports, the
    // background reader has seen too.
    background_->open();
    window_ = xcb->createWindow(XCB_EVENT_MASK_NO_EVENT);
    xcb_xfixes_select_selection_input(c, window_, xcb->atom(selection_),
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);

    owner_ = std::make_unique<SelectionOwner>(*xcb, window_, xcb->atom(selection_));
    xcb_ = std::move(xcb);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Pasteboard::pump);
    // Replies read for other requests can leave events queued without the socket
    // becoming readable again; they are handled before the event loop sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11Pasteboard::pump);
}

X11Pasteboard::~X11Pasteboard() = default;

void X11Pasteboard::pump()
{
    if (!xcb_)
        return;
    // A broken connection would keep its socket readable for ever.
    if (xcb_connection_has_error(xcb_->get()))
        notifier_->setEnabled(false);
    while (const auto event = xcbPtr(xcb_poll_for_event(xcb_->get()))) {
        if (owner_->handle(event.get()) || event->response_type != xfixesEvent_)
            continue;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event.get());
        // Our own taking of the selection was counted when we wrote.
        if (notify->owner == window_)
            continue;
        const bool ownerGone = notify->subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
        change_ = ownerGone ? SelectionReader::Change{XCB_NONE, notify->timestamp}
                            : SelectionReader::Change{notify->owner, notify->selection_timestamp};
        if (ownerGone)
            emptiedAt_ = notify->timestamp;
        else
            emptiedAt_.reset();
        changedElsewhere(ownerGone);
    }
}

void X11Pasteboard::changedElsewhere(bool ownerGone)
{
    ++count_;
    changePending_ = true;
    ownerGonePending_ = ownerGone;
    // Listeners hear of it from the event loop, never in the middle of a call
    // here (a paster between its write and marking the write as its own).
    QMetaObject::invokeMethod(this, &X11Pasteboard::deliver, Qt::QueuedConnection);
}

void X11Pasteboard::deliver()
{
    const bool changePending = std::exchange(changePending_, false);
    const bool ownerGonePending = std::exchange(ownerGonePending_, false);
    if (changePending)
        changed.tell();
    if (ownerGonePending)
        ownerGone.tell();
}

qint64 X11Pasteboard::changeCount()
{
    pump();
    return count_;
}

bool X11Pasteboard::ownsContents()
{
    pump();
    return owner_ ? owner_->owning() : wrote_;
}

const QMimeData* X11Pasteboard::inProcess() const
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    // Qt learns late that another client took the selection: the latest change's
    // owner tells sooner whether the contents are still Qt's.
    if (xcb_ && !ownedByQt())
        return nullptr;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (selection_ == QLatin1String("PRIMARY"))
        return clipboard->ownsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
    return clipboard->ownsClipboard() ? clipboard->mimeData() : nullptr;
}

bool X11Pasteboard::ownedByQt() const
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    // Every window of a connection has an id within that connection's range.
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    return (change_.owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

PinnedSelection& X11Pasteboard::remote()
{
    if (!remote_ || remote_->changeCount() != count_)
        remote_ = std::make_unique<PinnedSelection>(reader_, change_, count_, readBudgetMs);
    return *remote_;
}

std::unique_ptr<Pasteboard> X11Pasteboard::pinned()
{
    if (!xcb_ || ownsContents() || inProcess())
        return nullptr;
    return std::make_unique<PinnedSelection>(background_, change_, count_, PinnedSelection::backgroundBudgetMs);
}

bool X11Pasteboard::unowned()
{
    if (ownsContents())
        return false;
    if (!xcb_)
        return types_.isEmpty();
    xcb_connection_t* c = xcb_->get();
    const auto owner = xcbPtr(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, xcb_->atom(selection_)), nullptr));
    // The notice of the emptying came before the reply: taken in now, a write that
    // follows is made as of the emptying.
    pump();
    return owner && owner->owner == XCB_NONE;
}

bool X11Pasteboard::selecting()
{
    if (!xcb_)
        return false;
    xcb_connection_t* c = xcb_->get();
    const auto pointer = xcbPtr(xcb_query_pointer_reply(c, xcb_query_pointer(c, xcb_->root()), nullptr));
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return pointer && (pointer->mask & buttons);
}

QStringList X11Pasteboard::types()
{
    if (ownsContents())
        return types_;
    if (const QMimeData* mime = inProcess())
        return SelectionTargets::types(mime->formats());
    if (!xcb_)
        return {};
    return remote().types();
}

std::optional<QString> X11Pasteboard::string()
{
    if (ownsContents()) {
        const std::optional<QByteArray> text = held(PasteboardType::string);
        return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
    }
    if (const QMimeData* mime = inProcess())
        return mime->hasText() ? std::optional(mime->text()) : std::nullopt;
    if (!xcb_)
        return std::nullopt;
    return remote().string();
}

std::optional<QByteArray> X11Pasteboard::data(const QString& type)
{
    if (ownsContents())
        return held(type);
    if (const QMimeData* mime = inProcess()) {
        for (const QString& target : SelectionTargets::readable(type)) {
            if (mime->hasFormat(target))
                return mime->data(target);
        }
        return std::nullopt;
    }
    if (!xcb_)
        return std::nullopt;
    return remote().data(type);
}

std::optional<QStringList> X11Pasteboard::fileURLs()
{
    const std::optional<QByteArray> list = data(PasteboardType::fileURL);
    return list ? Representation::localPaths(*list) : std::nullopt;
}

void X11Pasteboard::take()
{
    // Taken before the pump: a copy someone made after the clipboard emptied must
    // make the server refuse this write, even when its notice arrives just now.
    const std::optional<xcb_timestamp_t> emptiedAt = emptiedAt_;
    pump();
    ++count_;
    wrote_ = true;
    if (owner_) {
        owner_->own(offers(), emptiedAt.value_or(XCB_CURRENT_TIME));
        refused_ = !owner_->owning();
        if (!refused_)
            emptiedAt_.reset();
    }
}

void X11Pasteboard::added()
{
    if (owner_)
        owner_->serve(offers());
}

QList<SelectionOwner::Offer> X11Pasteboard::offers()
{
    QList<SelectionOwner::Offer> offers;
    for (const SelectionTargets::Offer& offer : heldOffers())
        offers.append({xcb_->atom(offer.target), xcb_->atom(offer.dataType), offer.bytes});
    return offers;
}
