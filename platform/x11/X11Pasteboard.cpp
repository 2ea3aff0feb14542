#include "platform/x11/X11Pasteboard.h"

#include "platform/Representation.h"
#include "platform/x11/SelectionTargets.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <xcb/xfixes.h>

X11Pasteboard::X11Pasteboard(QObject* parent)
    : QObject(parent)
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
    window_ = xcb->createWindow(XCB_EVENT_MASK_NO_EVENT);
    xcb_xfixes_select_selection_input(c, window_, xcb->atom(QStringLiteral("CLIPBOARD")),
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);

    owner_ = std::make_unique<SelectionOwner>(*xcb, window_);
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
        // Our own taking of CLIPBOARD was counted when we wrote.
        if (notify->owner == window_)
            continue;
        changedElsewhere(notify->subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER);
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
    const bool changed = std::exchange(changePending_, false);
    const bool ownerGone = std::exchange(ownerGonePending_, false);
    if (changed && onChange)
        onChange();
    if (ownerGone && onOwnerGone)
        onOwnerGone();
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
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->ownsClipboard() ? clipboard->mimeData() : nullptr;
}

QDeadlineTimer X11Pasteboard::budget()
{
    if (readCount_ != count_) {
        readCount_ = count_;
        spentMs_ = 0;
        targets_.reset();
    }
    return QDeadlineTimer(std::max<qint64>(0, readBudgetMs - spentMs_));
}

QStringList X11Pasteboard::remoteTargets()
{
    const QDeadlineTimer deadline = budget();
    if (!targets_) {
        QElapsedTimer waited;
        waited.start();
        targets_ = reader_.targets(deadline);
        spentMs_ += waited.elapsed();
    }
    return *targets_;
}

std::optional<SelectionReader::Reply> X11Pasteboard::fetch(const QString& type)
{
    const QStringList offered = remoteTargets();
    for (const QString& target : SelectionTargets::readable(type)) {
        if (!offered.contains(target))
            continue;
        QElapsedTimer waited;
        waited.start();
        std::optional<SelectionReader::Reply> reply = reader_.convert(target, budget(), maxReadBytes);
        spentMs_ += waited.elapsed();
        if (reply)
            return reply;
    }
    return std::nullopt;
}

QStringList X11Pasteboard::types()
{
    if (ownsContents())
        return types_;
    if (const QMimeData* mime = inProcess())
        return SelectionTargets::types(mime->formats());
    if (!xcb_)
        return {};
    return SelectionTargets::types(remoteTargets());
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
    const std::optional<SelectionReader::Reply> reply = fetch(PasteboardType::string);
    if (!reply)
        return std::nullopt;
    return reply->type == QLatin1String("STRING") ? QString::fromLatin1(reply->bytes) : QString::fromUtf8(reply->bytes);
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
    std::optional<SelectionReader::Reply> reply = fetch(type);
    if (!reply)
        return std::nullopt;
    return std::move(reply->bytes);
}

std::optional<QStringList> X11Pasteboard::fileURLs()
{
    const std::optional<QByteArray> list = data(PasteboardType::fileURL);
    return list ? Representation::localPaths(*list) : std::nullopt;
}

void X11Pasteboard::take()
{
    pump();
    ++count_;
    wrote_ = true;
    if (owner_)
        owner_->own(offers());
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
