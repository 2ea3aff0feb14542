// Where the panel opens: along the bottom of the usable area of the screen the
// pointer is on, as wide as that area.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace Placement {

struct Screen {
    QRect frame;   // the whole screen
    QRect usable;  // without panels and docks
};

// The screen to open on: the first whose frame holds the pointer, else the
// main screen, else the first; none when there is no screen at all.
std::optional<Screen> screenFor(const QList<Screen>& screens, std::optional<qsizetype> main, QPoint pointer);
// The panel's frame on a screen's usable area.
QRect frame(const Screen& screen, int height);

}  // namespace Placement
