#include "platform/wayland/WaylandPasteboard.h"

#include "platform/Representation.h"
#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/SelectionTargets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

WaylandPasteboard::WaylandPasteboard(DataControl& selection, WaylandConnection& connection, QObject* parent)
    : QObject(parent)
    , selection_(selection)
    , connection_(connection)
    , publishTimer_(new QTimer(this))
{
    publishTimer_->setSingleShot(true);
    connect(publishTimer_, &QTimer::timeout, this, &WaylandPasteboard::publish);
    // Both arrive on the connection's thread; they are handled on this object's.
    selection_.onSelection = [this](bool own, bool empty) {
        if (!own)
            QMetaObject::invokeMethod(this, [this, empty] { changedElsewhere(empty); }, Qt::QueuedConnection);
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

void WaylandPasteboard::changedElsewhere(bool empty)
{
    wrote_ = false;
    ++count_;
    if (onChange)
        onChange();
    if (empty && onOwnerGone)
        onOwnerGone();
}

void WaylandPasteboard::serve(const QString& mime, int fd)
{
    if (!justTaken() && onPasteRead) {
        sincePasteRead_.start();
        onPasteRead();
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

QDeadlineTimer WaylandPasteboard::budget()
{
    if (readCount_ != count_) {
        readCount_ = count_;
        spentMs_ = 0;
    }
    return QDeadlineTimer(std::max<qint64>(0, readBudgetMs - spentMs_));
}

std::optional<QByteArray> WaylandPasteboard::receive(const QString& mime, QDeadlineTimer deadline)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    if (!selection_.receive(mime, ends[1])) {
        ::close(ends[0]);
        return std::nullopt;
    }
    QByteArray bytes;
    bool complete = false;
    while (!deadline.hasExpired()) {
        pollfd ready = {ends[0], POLLIN, 0};
        if (::poll(&ready, 1, std::max<qint64>(1, deadline.remainingTime())) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(ends[0], chunk, sizeof chunk);
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
        if (n > 0)
            bytes.append(chunk, n);
        if (bytes.size() > maxReadBytes)
            break;
    }
    ::close(ends[0]);
    return complete ? std::optional(std::move(bytes)) : std::nullopt;
}

std::optional<QByteArray> WaylandPasteboard::fetch(const QString& type, QString* readAs)
{
    const QStringList offered = selection_.offeredTypes();
    for (const QString& mime : SelectionTargets::readable(type)) {
        if (!offered.contains(mime))
            continue;
        const QDeadlineTimer deadline = budget();
        QElapsedTimer waited;
        waited.start();
        std::optional<QByteArray> bytes = receive(mime, deadline);
        spentMs_ += waited.elapsed();
        if (bytes) {
            if (readAs)
                *readAs = mime;
            return bytes;
        }
    }
    return std::nullopt;
}

QStringList WaylandPasteboard::types()
{
    if (wrote_)
        return types_;
    if (const QMimeData* mime = inProcess())
        return SelectionTargets::types(mime->formats());
    return SelectionTargets::types(selection_.offeredTypes());
}

std::optional<QString> WaylandPasteboard::string()
{
    if (wrote_) {
        const std::optional<QByteArray> text = held(PasteboardType::string);
        return text ? std::optional(QString::fromUtf8(*text)) : std::nullopt;
    }
    if (const QMimeData* mime = inProcess())
        return mime->hasText() ? std::optional(mime->text()) : std::nullopt;
    QString readAs;
    const std::optional<QByteArray> bytes = fetch(PasteboardType::string, &readAs);
    if (!bytes)
        return std::nullopt;
    return readAs == QLatin1String("STRING") ? QString::fromLatin1(*bytes) : QString::fromUtf8(*bytes);
}

std::optional<QByteArray> WaylandPasteboard::data(const QString& type)
{
    if (wrote_)
        return held(type);
    if (const QMimeData* mime = inProcess()) {
        for (const QString& format : SelectionTargets::readable(type)) {
            if (mime->hasFormat(format))
                return mime->data(format);
        }
        return std::nullopt;
    }
    return fetch(type);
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
    if (!publishTimer_->isActive())
        publishTimer_->start(inPaste() ? pasteQuietMs : 0);
}

void WaylandPasteboard::publish()
{
    if (!wrote_)
        return;
    QStringList mimes;
    for (const SelectionTargets::Offer& offer : heldOffers())
        mimes.append(offer.target);
    selection_.offer(mimes);
    sincePublished_.start();
}

