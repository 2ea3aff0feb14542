/*
 * Paints a box whose colours are resolved against the widget at each paint, so a palette change
 * needs no new colours; setters only store values and request a repaint.
 */
#include "panel/RoundedBox.h"

#include "panel/Appearance.h"

#include <QPainter>
#include <QPainterPath>

RoundedBox::RoundedBox(qreal radius, qreal borderWidth, QWidget* parent)
    : QWidget(parent), radius(radius), borderWidth(borderWidth)
{
}

void RoundedBox::setTopCornersOnly(bool on)
{
    topOnly = on;
    update();
}

void RoundedBox::setSquareCorners(bool on)
{
    if (on == square)
        return;
    square = on;
    update();
}

void RoundedBox::setColors(const DynamicColor& fill, const DynamicColor& border)
{
    if (fill == fill_ && border == border_)
        return;
    fill_ = fill;
    border_ = border;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = borderWidth / 2;
    // Half the border width is kept free so the stroke is not cut off. With only the top rounded,
    // the box reaches one radius below the widget, and the clip removes the lower corners and
    // bottom border.
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, topOnly ? radius : -inset);
    QPainterPath path;
    const qreal corner = square ? 0 : radius;
    path.addRoundedRect(box, corner, corner);
    painter.setClipRect(rect());
    painter.setPen(QPen(Appearance::color(*this, border_), borderWidth));
    painter.setBrush(Appearance::color(*this, fill_));
    painter.drawPath(path);
}
