// Where everything in the panel goes for a given width, in points, measured
// from the top left. Exact values; the widgets round them to whole pixels.
#pragma once

#include <QRectF>

struct PanelLayout {
    static constexpr double height = 292;
    static constexpr double cardWidth = 196;
    static constexpr double gap = 12;
    static constexpr double margin = 20;

    QRectF content;
    QRectF bar;        // the search box
    QRectF search;     // inside the search box
    QRectF magnifier;  // inside the search box
    QRectF gear;
    QRectF pauseMark;
    QRectF chips;
    QRectF scroll;
    QRectF row;        // inside the scroller
    QRectF empty;

    // Card i inside the row.
    QRectF card(qsizetype index) const;

    static PanelLayout compute(double width, qsizetype cardCount);
};
