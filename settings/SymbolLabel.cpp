/*
 * Renders the symbol to a pixmap on construction, when setSymbol() brings a different symbol or
 * tint, and on a palette change.
 */
#include "settings/SymbolLabel.h"

#include "platform/Symbols.h"

#include <QEvent>

SymbolLabel::SymbolLabel(const QString& symbol, int size, const DynamicColor& tint, QWidget* parent)
    : QLabel(parent), symbol_(symbol), size_(size), tint_(tint)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(size, size);
    draw();
}

void SymbolLabel::setSymbol(const QString& symbol, const DynamicColor& tint)
{
    if (symbol == symbol_ && tint == tint_)
        return;
    symbol_ = symbol;
    tint_ = tint;
    draw();
}

void SymbolLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        draw();
}

void SymbolLabel::draw()
{
    // The pixmap has its colour baked in, so the tint is resolved against the label's current
    // palette at each drawing.
    setPixmap(Symbols::pixmap(symbol_, size_, tint_.resolve(Palette::isDark(palette())), devicePixelRatioF()));
}
