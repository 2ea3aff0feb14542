// Stand-in drawings of the symbols, used when the icon theme has none.
#pragma once

#include <QString>

class QPainter;

namespace SymbolDrawing {

// Draws the symbol in black into a square of the given size at the origin.
// A symbol without a drawing of its own gets a generic mark.
void draw(QPainter& painter, const QString& symbol, qreal size);

}  // namespace SymbolDrawing
