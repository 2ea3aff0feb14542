#include "platform/SymbolDrawing.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace SymbolDrawing {

namespace {

// Every drawing works on a 16 × 16 grid with a 1.5-unit stroke.
using Drawing = std::function<void(QPainter&)>;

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

void circle(QPainter& p)
{
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("magnifyingglass"), [](QPainter& p) {
             p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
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
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(8, 8);
                 p.rotate(i * 45);
                 p.drawLine(QPointF(0, -5), QPointF(0, -7));
                 p.restore();
             }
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
             QPainterPath shelf;
             shelf.moveTo(1.5, 9);
             shelf.lineTo(5.5, 9);
             shelf.lineTo(6.5, 11);
             shelf.lineTo(9.5, 11);
             shelf.lineTo(10.5, 9);
             shelf.lineTo(14.5, 9);
             p.drawPath(shelf);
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
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(2, 3.5 + i * 3), QPointF(2 + widths[i], 3.5 + i * 3));
         }},
        {QStringLiteral("link"), [](QPainter& p) {
             p.save();
             p.translate(8, 8);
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
             p.setBrush(Qt::black);
             p.drawEllipse(QRectF(2, 2, 12, 12));
         }},
        {QStringLiteral("scissors"), [](QPainter& p) {
             p.drawEllipse(QRectF(1.5, 10, 4, 4));
             p.drawEllipse(QRectF(10.5, 10, 4, 4));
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
             p.drawPolyline(QPolygonF({QPointF(10, 13.5), QPointF(12.25, 7.5), QPointF(14.5, 13.5)}));
         }},
    };
    return table;
}

// A symbol without a drawing: a rounded square with a dot, so the place is marked.
void generic(QPainter& p)
{
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
}

}  // namespace

void draw(QPainter& painter, const QString& symbol, qreal size)
{
    painter.save();
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const auto found = drawings().constFind(symbol);
    if (found != drawings().constEnd())
        (*found)(painter);
    else
        generic(painter);
    painter.restore();
}

}  // namespace SymbolDrawing
