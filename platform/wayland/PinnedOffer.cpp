/*
 * Reads one numbered selection change and refuses to mix it with a later one. types() asks for the
 * offer once and keeps the answer; string() and data() go through fetch(), which tries the MIME
 * names a type can be read as, and receive(), which carries one of them over a pipe. Every wait
 * draws on one deadline, and the serial is compared again during each read.
 */
#include "platform/wayland/PinnedOffer.h"

#include "platform/SelectionTargets.h"
#include "platform/wayland/WaylandLog.h"
#include "platform/x11/PinnedSelection.h"
#include "platform/x11/XwaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// How often a wait for the owner looks whether another copy replaced the one read.
constexpr int supersededCheckMs = 50;

}  // namespace

PinnedOffer::PinnedOffer(DataControl& selection, quint64 serial, std::shared_ptr<XwaylandClipboard> xwayland, qint64 count,
    int budgetMs, DataControl::Which which)
    : selection_(selection)
    , which_(which)
    , serial_(serial)
    , xwayland_(std::move(xwayland))
    , count_(count)
    , budgetMs_(budgetMs)
{
}

QDeadlineTimer PinnedOffer::deadline()
{
    // Set once and then shared: with a budget of 1000 ms, a first read that takes 700 ms leaves
    // 300 ms for the ones after it.
    if (!deadline_)
        deadline_ = QDeadlineTimer(budgetMs_);
    return *deadline_;
}

QStringList PinnedOffer::types()
{
    // Even an empty answer counts as asked, so a view that was superseded before its first read
    // stays empty for good.
    if (offered_)
        return types_;
    const DataControl::Offered offered = selection_.offered(which_);
    offered_ = offered.serial == serial_ ? offered.types : QStringList();
    if (offered_->isEmpty())
        return types_;
    types_ = SelectionTargets::types(*offered_);
    // An X11 client's copy holds what it declares there as well; one that does not
    // say what it holds is not read at all, as on X11.
    const std::optional<QStringList> client = xwayland_->clientTypes(deadline());
    if (!client) {
        // Both lists are emptied because fetch() goes by offered_; clearing types_ alone would
        // still let the data be read.
        offered_->clear();
        types_.clear();
        return types_;
    }
    // These join types_ only. What can be fetched is still decided by offered_, the names in the
    // Wayland offer.
    for (const QString& type : *client) {
        if (!types_.contains(type))
            types_.append(type);
    }
    return types_;
}

std::optional<QByteArray> PinnedOffer::receive(const QString& mime)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    // The write end is closed by that call whatever the outcome, so only the read end is left to
    // close here. With no copy of the write end kept in this process, the owner closing its own
    // brings the end of file awaited below.
    if (!selection_.receive(serial_, mime, ends[1], which_)) {
        ::close(ends[0]);
        return std::nullopt;
    }
    const QDeadlineTimer end = deadline();
    QByteArray bytes;
    bool complete = false;
    while (!end.hasExpired() && !superseded()) {
        pollfd ready = {ends[0], POLLIN, 0};
        // Waits in slices so that the loop's conditions are looked at again: 4000 ms left gives a
        // wait of 50, 30 left gives 30, and 0 left gives 1. A timeout and an interrupted poll both
        // just go round again.
        if (::poll(&ready, 1, int(std::clamp<qint64>(end.remainingTime(), 1, supersededCheckMs))) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(ends[0], chunk, sizeof chunk);
        // Only end of file makes the read complete, so a partial one is never returned. An owner
        // that writes nothing yields an empty array, which differs from no value.
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            break;
        if (n > 0)
            bytes.append(chunk, n);
        // Checked after appending, so exactly the limit is accepted, and at most one chunk beyond
        // it is held before the read is given up.
        if (bytes.size() > PinnedSelection::maxReadBytes)
            break;
    }
    ::close(ends[0]);
    if (complete)
        return bytes;
    const char* why = bytes.size() > PinnedSelection::maxReadBytes ? "more than the bytes a copy may hold"
        : superseded()                                            ? "another copy took over"
        : end.hasExpired()                                        ? "the owner did not answer in time"
                                                                  : "the owner's pipe failed";
    qCInfo(waylandLog, "Dropped the read of %s after %lld bytes: %s", qUtf8Printable(mime), qint64(bytes.size()), why);
    return std::nullopt;
}

std::optional<QByteArray> PinnedOffer::fetch(const QString& type, QString* readAs)
{
    // Called for its effect: it fills offered_, which is dereferenced below.
    types();
    for (const QString& mime : SelectionTargets::readable(type)) {
        if (!offered_->contains(mime))
            continue;
        if (std::optional<QByteArray> bytes = receive(mime)) {
            if (readAs)
                *readAs = mime;
            return bytes;
        }
        // A failed read falls through to the next name, but once another copy took over the
        // remaining names would fail too.
        if (superseded())
            break;
    }
    return std::nullopt;
}

std::optional<QString> PinnedOffer::string()
{
    QString readAs;
    const std::optional<QByteArray> bytes = fetch(PasteboardType::string, &readAs);
    if (!bytes)
        return std::nullopt;
    // STRING is Latin-1 by X11 convention, the other names are read as UTF-8: the single byte 0xE9
    // is é in the first and malformed in the second.
    return readAs == QLatin1String("STRING") ? QString::fromLatin1(*bytes) : QString::fromUtf8(*bytes);
}

std::optional<QByteArray> PinnedOffer::data(const QString& type)
{
    return fetch(type);
}
