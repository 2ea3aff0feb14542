// The application icon and the tray's monochrome image, drawn in code from
// vector geometry in a 100 × 100 design space (y down), so no image files ship.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainterPath;
class QPainter;

namespace AppIcon {

QColor color(quint32 hex);
// Adds a rounded rectangle to the path.
void card(QPainterPath& path, const QRectF& rect, qreal radius);
// The top, left and right faces of a small isometric cube whose top corner is (x, y).
QList<QList<QPointF>> cubeFaces(qreal x, qreal y, qreal size);
// Draws the icon into a painter whose user space is the 100-unit design space.
void drawApp(QPainter& painter);
// The icon as a PNG image of size × size pixels, with its drop shadow.
QByteArray png(int size);
// Writes the ten icon files (16 to 512 points, plain and @2x) into the folder;
// answers false when a file could not be written.
bool writeIconset(const QString& dir);
// The tray's 18-point monochrome image in `ink`, at the given device pixel ratio.
QImage menuImage(qreal devicePixelRatio = 1, const QColor& ink = Qt::black);

}  // namespace AppIcon
