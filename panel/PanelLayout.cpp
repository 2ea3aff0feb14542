/*
 * Computes the panel's rectangles from its width and card count; only the card row grows with the
 * count.
 */
#include "panel/PanelLayout.h"

#include <algorithm>

QRectF PanelLayout::card(qsizetype index) const
{
    // Card 2 starts at 20 + 2 * 208 = 436.
    return QRectF(margin + double(index) * (cardWidth + gap), 2, cardWidth, scroll.height() - 14);
}

PanelLayout PanelLayout::compute(double width, qsizetype cardCount)
{
    PanelLayout l;
    l.content = QRectF(0, 0, width, height);
    const double box = std::clamp(0.2 * width, 180.0, 280.0);
    l.bar = QRectF(margin, 14, box, 34);
    l.search = QRectF(32, 7, box - 40, 21);
    l.magnifier = QRectF(9, 8, 18, 18);
    l.gear = QRectF(width - 50, 16, 30, 30);
    const double right = width - margin;
    l.pauseMark = QRectF(right - 64, 19, 24, 24);
    const double chipsX = l.bar.right() + 14;
    // A narrow panel gets zero width here, not a negative one.
    l.chips = QRectF(chipsX, 15, std::max(0.0, width - chipsX - margin - 72), 32);
    l.scroll = QRectF(0, 60, width, 226);
    // The last card has no gap after it: three cards need 624 + 40 - 12 = 652.
    const double cards = double(cardCount) * (cardWidth + gap) + 2 * margin - gap;
    l.row = QRectF(0, 0, std::max(width, cards), l.scroll.height());
    l.empty = QRectF(0, 100, width, 80);
    return l;
}
