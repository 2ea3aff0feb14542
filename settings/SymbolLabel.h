// A symbol image in a label, recoloured with one of the palette's colours and
// drawn again when the palette turns light or dark.
#pragma once

#include "store/Palette.h"

#include <QLabel>

class SymbolLabel final : public QLabel {
    Q_OBJECT
public:
    // size is the image's width and height in logical pixels.
    SymbolLabel(const QString& symbol, int size, const DynamicColor& tint, QWidget* parent);

    void setSymbol(const QString& symbol, const DynamicColor& tint);
    const QString& symbol() const { return symbol_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void draw();

    QString symbol_;
    int size_;
    DynamicColor tint_;
};
