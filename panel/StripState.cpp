/*
 * Holds a place, the clips listed for it and one selection index over that list. Switching the
 * place or removing a clip leaves the old list standing until reload() queries the store again;
 * until then the index still addresses the old clips. Pinboards are looked up in the store on each
 * call, so one that has gone is noticed there.
 */
#include "panel/StripState.h"

#include "store/Palette.h"

#include <algorithm>

std::optional<Clip> StripState::selected() const
{
    if (sel_ < 0 || sel_ >= items_.size())
        return std::nullopt;
    return items_.at(sel_);
}

void StripState::reload(const QString& query)
{
    items_ = store_.list(board_, query, maxCards);
    // A shorter list pulls the selection back to its last card: index 5 with 3 clips left becomes
    // 2.
    sel_ = items_.isEmpty() ? 0 : std::min<int>(sel_, int(items_.size()) - 1);
}

void StripState::switchTo(const std::optional<QUuid>& board)
{
    board_ = board;
    sel_ = 0;
}

void StripState::forgetMissingBoard()
{
    if (!board_)
        return;
    const QList<Board>& boards = store_.boards();
    const bool exists = std::any_of(boards.cbegin(), boards.cend(), [&](const Board& b) { return b.id == *board_; });
    if (!exists)
        board_.reset();
}

bool StripState::select(int index)
{
    if (items_.isEmpty())
        return false;
    sel_ = std::clamp(index, 0, int(items_.size()) - 1);
    return true;
}

bool StripState::step(int delta)
{
    return select(sel_ + delta);
}

bool StripState::moveBoard(int step)
{
    QList<std::optional<QUuid>> places{std::nullopt};
    for (const Board& b : store_.boards())
        places.append(b.id);
    const qsizetype current = places.indexOf(board_);
    if (current < 0)
        return false;
    const qsizetype count = places.size();
    // Adding count keeps a backward step from going negative: from the history (0) among 3 places,
    // (0 - 1 + 3) % 3 gives 2, the last pinboard.
    switchTo(places.at((current + step + count) % count));
    return true;
}

bool StripState::removeSelected()
{
    const std::optional<Clip> clip = selected();
    if (!clip)
        return false;
    store_.remove(clip->id, true);
    return true;
}

std::optional<QColor> StripState::boardColor(const std::optional<QUuid>& board) const
{
    if (!board)
        return std::nullopt;
    for (const Board& b : store_.boards()) {
        if (b.id == *board)
            return Palette::pigment(b.color);
    }
    return std::nullopt;
}
