/*
 * Offers what was last written as the primary selection and hands it to readers. take() and
 * added() queue one publish(), which announces the targets held; a read request arrives on the
 * connection's thread and is queued to this object's own, where served() supplies the bytes.
 */
#include "platform/wayland/WaylandPrimary.h"

#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandConnection.h"

#include <QTimer>

WaylandPrimary::WaylandPrimary(DataControl& selection, WaylandConnection& connection, QObject* parent)
    : QObject(parent)
    , selection_(selection)
    , connection_(connection)
{
    // Asked on the connection's thread; answered from what this object holds, on its own.
    selection_.onSendPrimary = [this](const QString& mime, int fd) {
        QMetaObject::invokeMethod(this, [this, mime, fd] { connection_.send(fd, served(mime)); }, Qt::QueuedConnection);
    };
}

WaylandPrimary::~WaylandPrimary()
{
    selection_.onSendPrimary = nullptr;
}

std::optional<QString> WaylandPrimary::string()
{
    const std::optional<QByteArray> text = held(PasteboardType::string);
    return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
}

void WaylandPrimary::take()
{
    ++count_;
    added();
}

void WaylandPrimary::added()
{
    // A clear and two types written in one go call added() three times but queue one publish(),
    // which runs from the event loop and lists them all.
    if (!publishPending_) {
        publishPending_ = true;
        QTimer::singleShot(0, this, &WaylandPrimary::publish);
    }
}

void WaylandPrimary::publish()
{
    publishPending_ = false;
    QStringList mimes;
    for (const SelectionTargets::Offer& offer : heldOffers())
        mimes.append(offer.target);
    selection_.offerPrimary(mimes);
}
