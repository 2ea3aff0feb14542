/*
 * Reads one change of a selection through a shared reader. The first read pins the reader to that
 * change and starts the budget, the owner's target list is fetched once and kept, and string() and
 * data() both go through fetch(), which tries the targets that can supply a type in turn.
 */
#include "platform/x11/PinnedSelection.h"

#include "platform/SelectionTargets.h"

PinnedSelection::PinnedSelection(std::shared_ptr<SelectionReader> reader, SelectionReader::Change change, qint64 count, int budgetMs)
    : reader_(std::move(reader))
    , change_(change)
    , count_(count)
    , budgetMs_(budgetMs)
{
}

PinnedSelection::~PinnedSelection()
{
    // A view that was never read must leave the shared reader alone: the pin there may belong to
    // another view.
    if (pinned_)
        reader_->pin(std::nullopt);
}

SelectionReader& PinnedSelection::reader()
{
    if (!pinned_) {
        pinned_ = true;
        reader_->pin(change_);
        deadline_.setRemainingTime(budgetMs_);
    }
    return *reader_;
}

QStringList PinnedSelection::types()
{
    if (!targets_)
        targets_ = reader().targets(deadline_);
    return SelectionTargets::types(*targets_);
}

std::optional<SelectionReader::Reply> PinnedSelection::fetch(const QString& type)
{
    if (!targets_)
        types();
    for (const QString& target : SelectionTargets::readable(type)) {
        if (!targets_->contains(target))
            continue;
        if (std::optional<SelectionReader::Reply> reply = reader().convert(target, deadline_, maxReadBytes))
            return reply;
        // A failed conversion moves on to the next target, unless the selection has changed hands:
        // then no other target can succeed.
        if (reader().superseded())
            break;
    }
    return std::nullopt;
}

std::optional<QString> PinnedSelection::string()
{
    const std::optional<SelectionReader::Reply> reply = fetch(PasteboardType::string);
    if (!reply)
        return std::nullopt;
    // ICCCM defines STRING as Latin-1: é is the one byte E9 there, but C3 A9 in UTF-8.
    return reply->type == QLatin1String("STRING") ? QString::fromLatin1(reply->bytes) : QString::fromUtf8(reply->bytes);
}

std::optional<QByteArray> PinnedSelection::data(const QString& type)
{
    std::optional<SelectionReader::Reply> reply = fetch(type);
    if (!reply)
        return std::nullopt;
    return std::move(reply->bytes);
}
