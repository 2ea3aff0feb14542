// A plain rounded box with a fill and a border, the look of the panel's
// background and of the search box.
#pragma once

#include "store/Palette.h"

#include <QWidget>

class RoundedBox final : public QWidget {
public:
    RoundedBox(qreal radius, qreal borderWidth, QWidget* parent);

    // Rounds only the two upper corners, for a box that sits on the screen's edge.
    void setTopCornersOnly(bool on);
    // Square corners, for a window whose see-through corners would show black.
    void setSquareCorners(bool on);
    bool squareCorners() const { return square; }
    void setColors(const DynamicColor& fill, const DynamicColor& border);
    const DynamicColor& border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius;
    qreal borderWidth;
    bool topOnly = false;
    bool square = false;
    DynamicColor fill_;
    DynamicColor border_;
};
