// A symbol image recoloured with one of the panel's colours.
#pragma once

#include "store/Palette.h"

#include <QWidget>

class SymbolView final : public QWidget {
public:
    // The glyph is drawn pointSize × 1.25 pixels tall (the symbol's own
    // padding included), centred in the widget.
    SymbolView(const QString& symbol, qreal pointSize, QWidget* parent);

    void setTint(const DynamicColor& tint);
    const QString& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pointSize;
    DynamicColor tint;
};
