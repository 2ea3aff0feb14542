/*
 * Renders the symbol anew on each paint, resolving the tint for this widget then, so a new tint
 * needs only a repaint.
 */
#include "panel/SymbolView.h"

#include "panel/Appearance.h"
#include "platform/Symbols.h"

#include <QPainter>

SymbolView::SymbolView(const QString& symbol, qreal pointSize, QWidget* parent)
    : QWidget(parent), symbol_(symbol), pointSize(pointSize), tint(Palette::inkMid())
{
}

void SymbolView::setTint(const DynamicColor& color)
{
    if (color == tint)
        return;
    tint = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    // The smaller side caps the glyph: 16 points ask for 20 pixels, but a widget 18 high gets 18.
    const int size = qMin(qRound(pointSize * 1.25), qMin(width(), height()));
    const QPixmap image = Symbols::pixmap(symbol_, size, Appearance::color(*this, tint), devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap((width() - size) / 2, (height() - size) / 2, image);
}
