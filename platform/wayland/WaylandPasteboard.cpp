/*
 * Answers clipboard queries from one of three places: contents written here, Qt's own clipboard in
 * this process, or another client's offer read through a PinnedOffer. Writing goes through take()
 * and added(), and a timer later has publish() announce the types; serve() then answers reads with
 * the bytes. wrote_ says whether the contents are ours, and count_ moves with each change of
 * owner, which makes remote() start afresh. Events from the connection's thread are queued to this
 * object's thread, where this state is used.
 */
#include "platform/wayland/WaylandPasteboard.h"

#include "platform/Representation.h"
#include "platform/SelectionTargets.h"
#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/PinnedSelection.h"
#include "platform/x11/XwaylandClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

WaylandPasteboard::WaylandPasteboard(DataControl& selection, WaylandConnection& connection, QObject* parent)
    : QObject(parent)
    , selection_(selection)
    , connection_(connection)
    , publishTimer_(new QTimer(this))
    , xwayland_(std::make_shared<XwaylandClipboard>())
    , background_(std::make_shared<XwaylandClipboard>())
{
    publishTimer_->setSingleShot(true);
    connect(publishTimer_, &QTimer::timeout, this, &WaylandPasteboard::publish);
    // What the clipboard held before we listened is read as it is.
    serial_ = selection_.offered().serial;
    // Both arrive on the connection's thread; they are handled on this object's.
    selection_.onSelection = [this](bool own, bool empty, quint64 serial) {
        // Our own offer coming back is no change: take() has already counted it.
        if (!own)
            QMetaObject::invokeMethod(this, [this, empty, serial] { changedElsewhere(empty, serial); }, Qt::QueuedConnection);
    };
    selection_.onSend = [this](const QString& mime, int fd) {
        QMetaObject::invokeMethod(this, [this, mime, fd] { serve(mime, fd); }, Qt::QueuedConnection);
    };
}

WaylandPasteboard::~WaylandPasteboard()
{
    selection_.onSelection = nullptr;
    selection_.onSend = nullptr;
}

bool WaylandPasteboard::connected() const
{
    return selection_.available();
}

void WaylandPasteboard::changedElsewhere(bool empty, quint64 serial)
{
    wrote_ = false;
    ++count_;
    serial_ = serial;
    changed.tell();
    if (empty)
        ownerGone.tell();
}

void WaylandPasteboard::serve(const QString& mime, int fd)
{
    if (!justTaken() && pasteRead.listened()) {
        // Started before tell(): if a listener puts new contents in place meanwhile, added() sees
        // a paste under way and holds the offer back by pasteQuietMs instead of 0.
        sincePasteRead_.start();
        pasteRead.tell();
    } else if (inPaste() && publishTimer_->isActive()) {
        // Another read of the same paste: it gets what the first got, and the next
        // clip waits until the reads are over.
        sincePasteRead_.start();
        publishTimer_->start(pasteQuietMs);
    }
    connection_.send(fd, served(mime));
}

bool WaylandPasteboard::inPaste() const
{
    return sincePasteRead_.isValid() && sincePasteRead_.elapsed() < pasteQuietMs;
}

// True from the moment new contents wait to be offered until graceMs after they were; serve()
// answers reads in that span without reporting a paste.
bool WaylandPasteboard::justTaken() const
{
    return publishTimer_->isActive() || (sincePublished_.isValid() && sincePublished_.elapsed() < graceMs);
}

// Qt's own clipboard in this process cannot answer a read while we wait for it.
const QMimeData* WaylandPasteboard::inProcess() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->ownsClipboard() ? clipboard->mimeData() : nullptr;
}

PinnedOffer& WaylandPasteboard::remote()
{
    // One offer serves repeated reads until count_ moves on; then it is rebuilt with the current
    // serial.
    if (!remote_ || remote_->changeCount() != count_)
        remote_ = std::make_unique<PinnedOffer>(selection_, serial_, xwayland_, count_, readBudgetMs);
    return *remote_;
}

std::unique_ptr<Pasteboard> WaylandPasteboard::pinned()
{
    if (wrote_ || inProcess())
        return nullptr;
    return std::make_unique<PinnedOffer>(selection_, serial_, background_, count_, PinnedSelection::backgroundBudgetMs);
}

bool WaylandPasteboard::unowned()
{
    if (wrote_ || inProcess())
        return types().isEmpty();
    // Known from the offer alone: neither its owner nor an X11 client on Xwayland is asked.
    return SelectionTargets::types(selection_.offered().types).isEmpty();
}

QStringList WaylandPasteboard::types()
{
    // Answered from memory: asking the compositor for our own selection would send the read back
    // to serve() on this thread, which would be busy waiting for it.
    if (wrote_)
        return types_;
    if (const QMimeData* mime = inProcess())
        return SelectionTargets::types(mime->formats());
    return remote().types();
}

std::optional<QString> WaylandPasteboard::string()
{
    if (wrote_) {
        const std::optional<QByteArray> text = held(PasteboardType::string);
        return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
    }
    if (const QMimeData* mime = inProcess())
        return mime->hasText() ? std::optional(mime->text()) : std::nullopt;
    return remote().string();
}

std::optional<QByteArray> WaylandPasteboard::data(const QString& type)
{
    if (wrote_)
        return held(type);
    if (const QMimeData* mime = inProcess()) {
        // The first format present wins, in the order readable() gives.
        for (const QString& format : SelectionTargets::readable(type)) {
            if (mime->hasFormat(format))
                return mime->data(format);
        }
        return std::nullopt;
    }
    return remote().data(type);
}

std::optional<QStringList> WaylandPasteboard::fileURLs()
{
    const std::optional<QByteArray> list = data(PasteboardType::fileURL);
    return list ? Representation::localPaths(*list) : std::nullopt;
}

void WaylandPasteboard::take()
{
    ++count_;
    wrote_ = true;
    added();
}

void WaylandPasteboard::added()
{
    // Several calls in one turn of the event loop lead to one offer, as a running timer is left
    // alone and fires only back in the loop.
    if (!publishTimer_->isActive())
        publishTimer_->start(inPaste() ? pasteQuietMs : 0);
}

void WaylandPasteboard::publish()
{
    // Another client may have copied while the timer ran; offering now would replace its contents
    // with ours.
    if (!wrote_)
        return;
    QStringList mimes;
    for (const SelectionTargets::Offer& offer : heldOffers())
        mimes.append(offer.target);
    selection_.offer(mimes);
    sincePublished_.start();
}

