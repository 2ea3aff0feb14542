// The program's own drawings of the symbols the interface shows, so that their
// look never depends on the desktop's icon theme.
#pragma once

#include <QString>
#include <QStringList>

class QPainter;

namespace SymbolDrawing {

// Every symbol that has a drawing, sorted.
QStringList names();
// Draws the symbol in black into a square of the given size at the origin. A
// symbol without a drawing gets a generic mark (a rounded square with a dot),
// and the answer is false.
bool draw(QPainter& painter, const QString& symbol, qreal size);

}  // namespace SymbolDrawing
