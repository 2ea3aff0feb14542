// What the panel lists and which card is selected: the place shown (the history
// or one pinboard), the listed clips and the selection. Free of widgets, so the
// key table and its tests drive it without a window.
#pragma once

#include "store/Store.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class StripState final {
public:
    // The most cards the panel shows, however many clips match.
    static constexpr qsizetype maxCards = 200;

    explicit StripState(Store& store) : store_(store) {}

    Store& store() const { return store_; }
    // The pinboard shown; none means the history.
    const std::optional<QUuid>& board() const { return board_; }
    const QList<Clip>& items() const { return items_; }
    // Index of the selected item; 0 when the list is empty.
    int sel() const { return sel_; }
    // The selected clip, when the selection addresses one.
    std::optional<Clip> selected() const;

    // Lists the place newest first, narrowed by the query, at most maxCards
    // clips, and keeps the selection in range.
    void reload(const QString& query);
    // Shows another place, starting at its first card; the caller reloads.
    void switchTo(const std::optional<QUuid>& board);
    // Goes back to the history when the pinboard shown no longer exists.
    void forgetMissingBoard();
    void selectFirst() { sel_ = 0; }
    // Selects an index clamped to the list; false (and nothing) when empty.
    bool select(int index);
    // Moves the selection by one card, stopping at both ends.
    bool step(int delta);
    // Steps through the history and then every pinboard, wrapping around; false
    // when the pinboard shown has just disappeared. The caller reloads.
    bool moveBoard(int step);
    // Removes the selected clip from the store; the caller reloads.
    bool removeSelected();

    // The colour of a pinboard; none for the history or a pinboard that is gone.
    std::optional<QColor> boardColor(const std::optional<QUuid>& board) const;

private:
    Store& store_;
    std::optional<QUuid> board_;
    QList<Clip> items_;
    int sel_ = 0;
};
