/*
 * Draws the application icon and the tray mark from shared shapes, and turns the icon into PNG
 * data and files. writeIconset asks png for each size; png has drawApp paint a transparent layer,
 * makes a shadow from a copy of that layer and stacks the two. menuImage draws its own simpler
 * outline in a single ink, sharing the card, cube and polygon helpers with the icon. Nothing is
 * kept between calls, so an image is drawn afresh whenever it is asked for.
 */
#include "icon/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cmath>

namespace {

// Fills first, because the stroke is centred on the path and its inner half has to cover the
// fill's edge: a width of 4 reaches 2 units to either side.
void fillAndStroke(QPainter& painter, const QPainterPath& path, qreal width, quint32 outline, quint32 fill)
{
    QPen pen(AppIcon::color(outline), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(path, AppIcon::color(fill));
    painter.strokePath(path, pen);
}

QPainterPath polygon(const QList<QPointF>& points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// One pass of a box blur over the alpha channel, horizontally then vertically;
// three passes approximate a Gaussian.
void boxBlurAlpha(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds the unblurred alphas of one row or column. The window sums must read these, since the
    // pixels themselves are overwritten as the loop goes.
    QList<int> line(qMax(w, h));
    const auto blurLine = [&](auto alphaAt, int length) {
        for (int i = 0; i < length; ++i)
            line[i] = qAlpha(alphaAt(i));
        // The window for pixel 0, where positions beyond an end take that end's value: radius 2
        // adds line[0] three times, then line[1] and line[2].
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += line[qBound(0, i, length - 1)];
        for (int i = 0; i < length; ++i) {
            alphaAt(i) = qRgba(0, 0, 0, sum / (2 * radius + 1));
            // Slides the window by one pixel instead of summing it anew, so the cost does not grow
            // with the radius: with radius 2, going from pixel 5 to 6 adds line[8] and drops
            // line[3].
            sum += line[qMin(i + radius + 1, length - 1)] - line[qMax(i - radius, 0)];
        }
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        blurLine([&](int x) -> QRgb& { return row[x]; }, w);
    }
    for (int x = 0; x < w; ++x)
        blurLine([&](int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; }, h);
}

}  // namespace

namespace AppIcon {

QColor color(quint32 hex)
{
    return QColor::fromRgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

void card(QPainterPath& path, const QRectF& rect, qreal radius)
{
    path.addRoundedRect(rect, radius, radius);
}

// With (46, 42, 12), as drawApp calls it, the top face is (46, 42), (58, 48), (46, 54), (34, 48),
// and both side faces meet at the bottom corner (46, 66).
QList<QList<QPointF>> cubeFaces(qreal x, qreal y, qreal s)
{
    return {
        {{x, y}, {x + s, y + s / 2}, {x, y + s}, {x - s, y + s / 2}},
        {{x - s, y + s / 2}, {x, y + s}, {x, y + 2 * s}, {x - s, y + 1.5 * s}},
        {{x + s, y + s / 2}, {x, y + s}, {x, y + 2 * s}, {x + s, y + 1.5 * s}},
    };
}

// Paints from back to front: the front card's fill hides the part of the back card beneath it and
// the cube lands on top, so the order of the blocks matters.
void drawApp(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    card(background, QRectF(0, 0, 100, 100), 22.5);
    painter.fillPath(background, color(0xF5F4F0));

    QPainterPath back;
    card(back, QRectF(30, 17, 54, 46), 8);
    fillAndStroke(painter, back, 4, 0x8A5A24, 0xEFECE5);

    QPainterPath front;
    card(front, QRectF(16, 31, 60, 52), 9);
    fillAndStroke(painter, front, 5, 0x1D1A15, 0xFFFEFB);

    for (const QList<QPointF>& face : cubeFaces(46, 42, 12))
        fillAndStroke(painter, polygon(face), 4, 0x8A5A24, 0xF0E4D1);
}

QByteArray png(int size)
{
    // The icon is drawn on its own layer so that the whole of it casts one shadow.
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // At 1024 pixels the drawing is 824 wide, with 100 free left and right, 90 above and 110
        // below, which leaves the lowered shadow more room.
        const qreal margin = 100.0 * size / 1024;
        painter.translate(margin, 0.9 * margin);
        painter.scale(824.0 * size / 1024 / 100, 824.0 * size / 1024 / 100);
        drawApp(painter);
    }

    // Shadow: black at 30 %, blurred by 2 % of the size, 1 % of the size lower.
    QImage shadow(size, size, QImage::Format_ARGB32);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(QPointF(0, 0.01 * size), layer);
    }
    // 1024 pixels give a radius of 10; 32 pixels give 0.32, rounded to 0, and the passes then
    // leave the shadow unblurred.
    const int radius = qRound(0.02 * size / 2);
    for (int pass = 0; pass < 3; ++pass)
        boxBlurAlpha(shadow, radius);

    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setOpacity(0.3);
        painter.drawImage(0, 0, shadow);
        // The opacity applies to whatever is drawn next, so it has to go back to 1 before the icon
        // itself.
        painter.setOpacity(1);
        painter.drawImage(0, 0, layer);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    result.save(&buffer, "PNG");
    return bytes;
}

bool writeIconset(const QString& dir)
{
    QDir().mkpath(dir);
    bool ok = true;
    for (int n : {16, 32, 128, 256, 512}) {
        const QString name = dir + QStringLiteral("/icon_%1x%1").arg(n);
        for (const auto& [path, pixels] : {std::pair{name + QStringLiteral(".png"), n}, {name + QStringLiteral("@2x.png"), 2 * n}}) {
            QSaveFile file(path);
            // ok stands last so that one failed file does not keep the rest from being written,
            // while the failure still shows in the answer. QSaveFile puts a file in place only at
            // commit, so a failed write leaves an existing one as it was.
            ok = file.open(QIODevice::WriteOnly) && file.write(png(pixels)) >= 0 && file.commit() && ok;
        }
    }
    return ok;
}

QImage menuImage(qreal devicePixelRatio, const QColor& ink)
{
    // Rounded up so that the 18 points fit whole: a ratio of 1.25 gives 22.5, so 23 pixels.
    const int pixels = qCeil(18 * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    image.setText(QStringLiteral("Description"), QStringLiteral("はねぽクリップ"));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The device pixel ratio already makes the painter count in points, so 0.18 maps the 100 units
    // to 18 points.
    painter.scale(0.18, 0.18);
    const auto pen = [&](qreal width) {
        QPen pen(ink, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    };

    // The visible top and right edges of the back card.
    QPainterPath back;
    // The front card is stroked here without a fill, so a full outline of the back card would show
    // through it.
    back.moveTo(30, 18);
    back.lineTo(80, 18);
    back.quadTo(90, 18, 90, 28);
    back.lineTo(90, 66);
    painter.strokePath(back, pen(8));

    QPainterPath front;
    card(front, QRectF(8, 32, 68, 60), 12);
    painter.strokePath(front, pen(9));

    for (const QList<QPointF>& face : cubeFaces(42, 44, 14)) {
        const QPainterPath path = polygon(face);
        painter.fillPath(path, ink);
        painter.strokePath(path, pen(6));
    }

    // Cut the cube's inner edges out so its three faces read as separate planes.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPainterPath edges;
    edges.moveTo(28, 51);
    edges.lineTo(42, 58);
    edges.lineTo(56, 51);
    edges.moveTo(42, 58);
    // Runs past the cube's bottom corner at (42, 72) to cut through its 6-unit outline as well.
    edges.lineTo(42, 76);
    painter.strokePath(edges, pen(4));
    return image;
}

}  // namespace AppIcon
