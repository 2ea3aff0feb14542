/*
 * Draws named symbols as vector strokes, looked up in a table that maps each name to a small
 * drawing function. draw() saves the painter, scales the 16-unit grid to the wanted size, sets a
 * black round pen and no brush, runs the drawing and restores the painter. The drawings rely on
 * that frame: they assume its pen and brush, and several leave a brush, pen or composition mode
 * changed for the restore to undo. Unknown names get a generic mark, and the return value tells
 * the two cases apart.
 */
#include "platform/SymbolDrawing.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace SymbolDrawing {

namespace {

// Every drawing works on a 16 × 16 grid with a 1.5-unit stroke.
using Drawing = std::function<void(QPainter&)>;

// The top right corner is cut from (9.5, 1.5) to (12.5, 4.5); a drawing that wants the folded flap
// adds its two inner edges itself.
void page(QPainter& p)
{
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
}

// A capital A on the left two thirds, for the text-format symbols.
void letterA(QPainter& p)
{
    p.drawPolyline(QPolygonF({QPointF(1.5, 13.5), QPointF(5.5, 2.5), QPointF(9.5, 13.5)}));
    p.drawLine(QPointF(3, 9.5), QPointF(8, 9.5));
}

// Half the 1.5 stroke falls outside the rectangle, so the ring covers 0.75 to 15.25 and stays
// inside the grid.
void circle(QPainter& p)
{
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// A solid disc; marks cut out of it are drawn with the Clear mode.
void filledCircle(QPainter& p)
{
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::NoBrush);
}

// The mark is stroked in black on the outline, or erased from the solid shape when `filled` is
// true. In that case the painter is left in Clear mode with a brush set, so anything the caller
// drew afterwards would erase as well.
void warningTriangle(QPainter& p, bool filled)
{
    QPainterPath triangle;
    triangle.moveTo(8, 1.5);
    triangle.lineTo(15, 14);
    triangle.lineTo(1, 14);
    triangle.closeSubpath();
    if (filled)
        p.setBrush(Qt::black);
    p.drawPath(triangle);
    // Has to follow drawPath(), or the triangle itself would be erased. Clear makes pixels
    // transparent whatever the pen's colour, including what was on the surface before, and needs a
    // surface with an alpha channel to show as a hole.
    if (filled)
        p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawLine(QPointF(8, 6), QPointF(8, 9.5));
    // A point drawn with the round-capped pen comes out as a dot 1.5 units across.
    p.drawPoint(QPointF(8, 12));
}

// The table is built on the first call and kept for the life of the program, so the reference and
// the iterators into it stay valid between calls. An entry added here is at once known to both
// names() and draw().
const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("magnifyingglass"), [](QPainter& p) {
             p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
             // The lens has its centre at 6.25 and radius 4.25, so its rim crosses the diagonal
             // near 9.26; starting at 9.5 lets the handle's stroke join it.
             p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
         }},
        {QStringLiteral("pause.circle"), [](QPainter& p) {
             circle(p);
             p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 10.5));
             p.drawLine(QPointF(9.5, 5.5), QPointF(9.5, 10.5));
         }},
        {QStringLiteral("play.circle"), [](QPainter& p) {
             circle(p);
             p.drawPolygon(QPolygonF({QPointF(6.5, 5), QPointF(11, 8), QPointF(6.5, 11)}));
         }},
        {QStringLiteral("gearshape"), [](QPainter& p) {
             // Each tooth is the same short line, turned by another 45 degrees about the centre
             // (8, 8). The save and restore inside the loop keep the turns and shifts from adding
             // up.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(8, 8);
                 p.rotate(i * 45);
                 p.drawLine(QPointF(0, -5), QPointF(0, -7));
                 p.restore();
             }
             // The ring's radius is 5, exactly where the teeth begin, so they grow out of its rim.
             p.drawEllipse(QRectF(3, 3, 10, 10));
             p.drawEllipse(QRectF(6, 6, 4, 4));
         }},
        {QStringLiteral("tray"), [](QPainter& p) {
             QPainterPath tray;
             tray.moveTo(1.5, 9);
             tray.lineTo(3.5, 3);
             tray.lineTo(12.5, 3);
             tray.lineTo(14.5, 9);
             tray.lineTo(14.5, 13.5);
             tray.lineTo(1.5, 13.5);
             tray.closeSubpath();
             p.drawPath(tray);
             // An open path from wall to wall at y = 9, where the tray's sides bend; the dip in
             // the middle reaches y = 11.
             QPainterPath shelf;
             shelf.moveTo(1.5, 9);
             shelf.lineTo(5.5, 9);
             shelf.lineTo(6.5, 11);
             shelf.lineTo(9.5, 11);
             shelf.lineTo(10.5, 9);
             shelf.lineTo(14.5, 9);
             p.drawPath(shelf);
         }},
        {QStringLiteral("square.and.arrow.up"), [](QPainter& p) {
             p.drawPolyline(QPolygonF({QPointF(5.5, 6.5), QPointF(3, 6.5), QPointF(3, 14.5), QPointF(13, 14.5), QPointF(13, 6.5), QPointF(10.5, 6.5)}));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
             // The head sits at the shaft's upper end, y = 1.5. The downward symbol shares the box
             // and shaft and differs only in having its head at y = 10, so a change to the box
             // belongs in both.
             p.drawPolyline(QPolygonF({QPointF(5.5, 4), QPointF(8, 1.5), QPointF(10.5, 4)}));
         }},
        {QStringLiteral("square.and.arrow.down"), [](QPainter& p) {
             p.drawPolyline(QPolygonF({QPointF(5.5, 6.5), QPointF(3, 6.5), QPointF(3, 14.5), QPointF(13, 14.5), QPointF(13, 6.5), QPointF(10.5, 6.5)}));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
             p.drawPolyline(QPolygonF({QPointF(5.5, 7.5), QPointF(8, 10), QPointF(10.5, 7.5)}));
         }},
        {QStringLiteral("pencil"), [](QPainter& p) {
             p.drawPolygon(QPolygonF({QPointF(11, 2.5), QPointF(13.5, 5), QPointF(5.5, 13), QPointF(2.5, 13.5), QPointF(3, 10.5)}));
             p.drawLine(QPointF(9.5, 4), QPointF(12, 6.5));
         }},
        {QStringLiteral("clock"), [](QPainter& p) {
             circle(p);
             p.drawLine(QPointF(8, 4.5), QPointF(8, 8));
             p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
         }},
        {QStringLiteral("plus"), [](QPainter& p) {
             p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
             p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
         }},
        {QStringLiteral("minus"), [](QPainter& p) { p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8)); }},
        {QStringLiteral("character.cursor.ibeam"), [](QPainter& p) {
             p.drawLine(QPointF(11, 2), QPointF(11, 14));
             p.drawLine(QPointF(9, 2), QPointF(13, 2));
             p.drawLine(QPointF(9, 14), QPointF(13, 14));
             // The letter is drawn here rather than with letterA(), whose right foot at x = 9.5
             // would run into the cursor's serifs, which start at x = 9.
             p.drawLine(QPointF(2, 12), QPointF(5, 4));
             p.drawLine(QPointF(5, 4), QPointF(8, 12));
             p.drawLine(QPointF(3.2, 9), QPointF(6.8, 9));
         }},
        {QStringLiteral("trash"), [](QPainter& p) {
             p.drawLine(QPointF(2, 4), QPointF(14, 4));
             p.drawLine(QPointF(6, 4), QPointF(6.5, 2));
             p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
             p.drawLine(QPointF(9.5, 2), QPointF(10, 4));
             p.drawPolyline(QPolygonF({QPointF(3.5, 4), QPointF(4.5, 14.5), QPointF(11.5, 14.5), QPointF(12.5, 4)}));
         }},
        {QStringLiteral("text.alignleft"), [](QPainter& p) {
             const qreal widths[] = {12, 8, 11, 6};
             // The rows lie at y = 3.5, 6.5, 9.5 and 12.5, and their right ends at x = 14, 10, 13
             // and 8. The loop's bound has to match the number of widths.
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(2, 3.5 + i * 3), QPointF(2 + widths[i], 3.5 + i * 3));
         }},
        {QStringLiteral("link"), [](QPainter& p) {
             p.save();
             p.translate(8, 8);
             // Both links are laid out along a horizontal axis and then tilted to rise to the
             // right. They span -7 to 1 and -1 to 7, so they overlap by 2 units at the centre.
             p.rotate(-45);
             p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
             p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
             p.restore();
         }},
        {QStringLiteral("photo"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
             p.drawPolyline(QPolygonF({QPointF(2, 12), QPointF(6, 7.5), QPointF(9, 10.5), QPointF(11, 8.5), QPointF(14, 11.5)}));
             p.drawEllipse(QRectF(9.5, 4.5, 2, 2));
         }},
        {QStringLiteral("doc"), [](QPainter& p) {
             page(p);
             // These are the inner edges of the fold; together with the cut corner from page()
             // they close the flap's triangle.
             p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
         }},
        {QStringLiteral("arrow.down.doc"), [](QPainter& p) {
             page(p);
             p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
             p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(8, 11.5), QPointF(10.5, 9)}));
         }},
        {QStringLiteral("textformat"), [](QPainter& p) {
             letterA(p);
             p.drawEllipse(QRectF(10.5, 8.5, 4, 5));
         }},
        {QStringLiteral("wand.and.rays"), [](QPainter& p) {
             p.drawLine(QPointF(2, 14), QPointF(10, 6));
             // The five short rays stop short of the wand's tip at (10, 6), which leaves a gap
             // around it.
             p.drawLine(QPointF(11, 1.5), QPointF(11, 3.5));
             p.drawLine(QPointF(14.5, 5), QPointF(12.5, 5));
             p.drawLine(QPointF(13.5, 2.5), QPointF(12.5, 3.5));
             p.drawLine(QPointF(7, 2.5), QPointF(8, 3.5));
             p.drawLine(QPointF(13.5, 9), QPointF(12.5, 8));
         }},
        {QStringLiteral("pin"), [](QPainter& p) {
             p.drawEllipse(QRectF(4.5, 1.5, 7, 7));
             p.drawLine(QPointF(8, 8.5), QPointF(8, 14.5));
         }},
        {QStringLiteral("circle.fill"), [](QPainter& p) {
             // The outline is stroked as well as filled, so the disc is 13.5 units wide, not 12.
             p.setBrush(Qt::black);
             p.drawEllipse(QRectF(2, 2, 12, 12));
         }},
        {QStringLiteral("scissors"), [](QPainter& p) {
             p.drawEllipse(QRectF(1.5, 10, 4, 4));
             p.drawEllipse(QRectF(10.5, 10, 4, 4));
             // The blades mirror each other about x = 8 and cross there, at about y = 6.3.
             p.drawLine(QPointF(5, 10.5), QPointF(11.5, 1.5));
             p.drawLine(QPointF(11, 10.5), QPointF(4.5, 1.5));
         }},
        {QStringLiteral("arrow.right.to.line"), [](QPainter& p) {
             p.drawLine(QPointF(1.5, 8), QPointF(11, 8));
             p.drawPolyline(QPolygonF({QPointF(7.5, 4.5), QPointF(11, 8), QPointF(7.5, 11.5)}));
             p.drawLine(QPointF(14, 3), QPointF(14, 13));
         }},
        {QStringLiteral("textformat.size.smaller"), [](QPainter& p) {
             letterA(p);
             // The second letter stands on the same baseline as letterA(), y = 13.5, but is 6
             // units tall against 11.
             p.drawPolyline(QPolygonF({QPointF(10, 13.5), QPointF(12.25, 7.5), QPointF(14.5, 13.5)}));
         }},
        {QStringLiteral("clock.arrow.circlepath"), [](QPainter& p) {
             // Qt counts arc angles in sixteenths of a degree, from three o'clock, with positive
             // values running counterclockwise. This arc starts at 200 degrees and runs 290
             // clockwise to the bottom, leaving a gap of 70 degrees at the lower left; the
             // arrowhead below sits at its start.
             p.drawArc(QRectF(2, 2, 12, 12), 200 * 16, -290 * 16);
             p.drawPolyline(QPolygonF({QPointF(0.8, 6.5), QPointF(2.3, 9.2), QPointF(4.8, 7.6)}));
             p.drawLine(QPointF(8, 5), QPointF(8, 8));
             p.drawLine(QPointF(8, 8), QPointF(10.2, 9.4));
         }},
        {QStringLiteral("doc.on.clipboard"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1.5, 1.5);
             // The clip is filled so that it covers the board's top edge at y = 2.5, which would
             // otherwise show through it.
             p.setBrush(Qt::black);
             p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(5, 8), QPointF(11, 8));
             p.drawLine(QPointF(5, 11), QPointF(9, 11));
         }},
        {QStringLiteral("list.number"), [](QPainter& p) {
             for (int row = 0; row < 3; ++row) {
                 // The rows are centred at y = 3, 8 and 13, and each upright mark reaches 1.5
                 // units above and below its row.
                 const qreal y = 3 + row * 5;
                 p.drawLine(QPointF(2.5, y - 1.5), QPointF(2.5, y + 1.5));
                 p.drawLine(QPointF(6, y), QPointF(14.5, y));
             }
         }},
        {QStringLiteral("rectangle.bottomhalf.inset.filled"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
             p.setBrush(Qt::black);
             // Without a pen the bar keeps its exact 9 by 3 size. A stroke would add 0.75 on each
             // side and narrow the gap to the frame's bottom edge from 1.25 units to 0.5.
             p.setPen(Qt::NoPen);
             p.drawRoundedRect(QRectF(3.5, 8.5, 9, 3), 1, 1);
         }},
        {QStringLiteral("exclamationmark.triangle"), [](QPainter& p) {
             warningTriangle(p, false);
         }},
        {QStringLiteral("exclamationmark.triangle.fill"), [](QPainter& p) {
             warningTriangle(p, true);
         }},
        {QStringLiteral("exclamationmark.circle.fill"), [](QPainter& p) {
             filledCircle(p);
             // Comes after the disc, so that the strokes that follow cut the mark out of it.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
             p.drawPoint(QPointF(8, 11.5));
         }},
        {QStringLiteral("checkmark.circle.fill"), [](QPainter& p) {
             filledCircle(p);
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.drawPolyline(QPolygonF({QPointF(4.8, 8.2), QPointF(7, 10.5), QPointF(11.2, 5.5)}));
         }},
        {QStringLiteral("hand.raised"), [](QPainter& p) {
             QPainterPath hand;
             hand.moveTo(4, 9);
             hand.lineTo(4, 4.5);
             // Each moveTo() starts a separate subpath, so the five fingers are unconnected
             // strokes in a single path.
             hand.moveTo(6.3, 8);
             hand.lineTo(6.3, 2.5);
             hand.moveTo(8.6, 8);
             hand.lineTo(8.6, 2);
             hand.moveTo(10.9, 8.5);
             hand.lineTo(10.9, 3.5);
             hand.moveTo(13, 9);
             hand.lineTo(13, 5.5);
             p.drawPath(hand);
             QPainterPath palm;
             // The palm is left open at the top; its sides start at y = 8.5, overlapping the ends
             // of the outer fingers, which reach y = 9.
             palm.moveTo(4, 8.5);
             palm.lineTo(4, 10.5);
             palm.cubicTo(4, 13, 5.5, 14.5, 8.5, 14.5);
             palm.cubicTo(11.5, 14.5, 13, 13, 13, 10.5);
             palm.lineTo(13, 8.5);
             p.drawPath(palm);
         }},
        {QStringLiteral("accessibility"), [](QPainter& p) {
             circle(p);
             p.setBrush(Qt::black);
             p.drawEllipse(QPointF(8, 4.8), 0.9, 0.9);
             p.setBrush(Qt::NoBrush);
             p.drawLine(QPointF(4.5, 6.8), QPointF(11.5, 6.8));
             p.drawLine(QPointF(8, 6.8), QPointF(8, 9.5));
             p.drawPolyline(QPolygonF({QPointF(6, 12.5), QPointF(8, 9.5), QPointF(10, 12.5)}));
         }},
        {QStringLiteral("app.dashed"), [](QPainter& p) {
             QPen dashed = p.pen();
             // Dash lengths count in pen widths: at 1.5 units, 2 gives a dash of 3 units and 1.6 a
             // gap of 2.4.
             dashed.setDashPattern({2, 1.6});
             // Round caps would lengthen each dash by 0.75 at both ends and shrink the gaps to
             // 0.9.
             dashed.setCapStyle(Qt::FlatCap);
             p.setPen(dashed);
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3.5, 3.5);
         }},
        {QStringLiteral("power"), [](QPainter& p) {
             // Starts at 60 degrees and runs 300 clockwise to 120, which leaves an opening of 60
             // degrees centred on the top for the upright line.
             p.drawArc(QRectF(2, 2.5, 12, 12), 60 * 16, -300 * 16);
             p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
         }},
        {QStringLiteral("keyboard"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(1, 3.5, 14, 9), 1.5, 1.5);
             for (int column = 0; column < 4; ++column) {
                 // The keys are dots at x = 4, 6.7, 9.4 and 12.1, in two rows above the space bar.
                 p.drawPoint(QPointF(4 + column * 2.7, 6.3));
                 p.drawPoint(QPointF(4 + column * 2.7, 8.6));
             }
             p.drawLine(QPointF(5.5, 10.6), QPointF(10.5, 10.6));
         }},
        {QStringLiteral("square.stack"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(1.5, 5.5, 9, 9), 1.5, 1.5);
             // Of the two squares behind, only the top and right edges are drawn, so no line
             // crosses the front one.
             p.drawPolyline(QPolygonF({QPointF(4, 3), QPointF(13, 3), QPointF(13, 12)}));
             p.drawPolyline(QPolygonF({QPointF(6.5, 0.8), QPointF(15.2, 0.8), QPointF(15.2, 9.5)}));
         }},
        {QStringLiteral("eye.slash"), [](QPainter& p) {
             QPainterPath eye;
             eye.moveTo(1, 8);
             // The curve reaches only halfway to its control point: with ends at y = 8 and control
             // at 0.5, the lid peaks at 4.25. The lower lid mirrors it at 11.75.
             eye.quadTo(8, 0.5, 15, 8);
             eye.quadTo(8, 15.5, 1, 8);
             p.drawPath(eye);
             p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
             p.drawLine(QPointF(2.5, 14), QPointF(13.5, 2));
         }},
        {QStringLiteral("calendar"), [](QPainter& p) {
             p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 2, 2);
             p.drawLine(QPointF(1.5, 6), QPointF(14.5, 6));
             p.drawLine(QPointF(5, 1), QPointF(5, 3.5));
             p.drawLine(QPointF(11, 1), QPointF(11, 3.5));
             for (int row = 0; row < 2; ++row) {
                 for (int column = 0; column < 3; ++column)
                     p.drawPoint(QPointF(5 + column * 3, 9 + row * 3));
             }
         }},
        {QStringLiteral("folder"), [](QPainter& p) {
             QPainterPath folder;
             folder.moveTo(1.5, 13.5);
             folder.lineTo(1.5, 3);
             folder.lineTo(6, 3);
             folder.lineTo(7.5, 4.5);
             folder.lineTo(14.5, 4.5);
             folder.lineTo(14.5, 13.5);
             folder.closeSubpath();
             p.drawPath(folder);
             p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
         }},
    };
    return table;
}

// A symbol without a drawing: a rounded square with a dot, so the place is marked.
void generic(QPainter& p)
{
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    // Set after the square is drawn, so that the square stays an outline and only the dot is
    // solid.
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
}

}  // namespace

QStringList names()
{
    QStringList all = drawings().keys();
    // A hash gives its keys in no dependable order; sorting makes the result the same on every
    // run. The generic mark has no name and is not listed.
    all.sort();
    return all;
}

// Fills a square of `size` units whose top left corner is the painter's current origin, so the
// caller translates first. An unknown symbol still draws something, and false tells the caller
// that it was the generic mark.
bool draw(QPainter& painter, const QString& symbol, qreal size)
{
    painter.save();
    // At size 24 the factor is 1.5, so the pen set below comes out 2.25 units wide: strokes scale
    // along with the shapes.
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const auto found = drawings().constFind(symbol);
    const bool known = found != drawings().constEnd();
    if (known)
        (*found)(painter);
    else
        generic(painter);
    // Undoes the scale and whatever the drawing left behind, such as Clear mode after the cut-out
    // symbols, which would make the caller's next drawing erase.
    painter.restore();
    return known;
}

}  // namespace SymbolDrawing
