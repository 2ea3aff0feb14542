/*
 * Picks a screen and computes the panel's rectangle on it from plain values, without asking the
 * system.
 */
#include "panel/Placement.h"

namespace Placement {

std::optional<Screen> screenFor(const QList<Screen>& screens, std::optional<qsizetype> main, QPoint pointer)
{
    for (const Screen& screen : screens) {
        if (screen.frame.contains(pointer))
            return screen;
    }
    if (main && *main >= 0 && *main < screens.size())
        return screens.at(*main);
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

QRect frame(const Screen& screen, int height)
{
    const QRect& usable = screen.usable;
    // A usable area from y 0, 1040 high, puts a 292 high panel at y 748.
    return QRect(usable.x(), usable.y() + usable.height() - height, usable.width(), height);
}

}  // namespace Placement
