// Card: drawing the card, its header and footer and the preview by kind.
#include "panel/Card.h"

#include "panel/Appearance.h"
#include "panel/LineBreaks.h"
#include "panel/Thumbnails.h"
#include "platform/Fonts.h"
#include "platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct CardFonts {
    QFont title = Fonts::ui(12, QFont::DemiBold);
    QFont kindName = Fonts::ui(12);
    QFont small = Fonts::ui(11);
    QFont number = Fonts::ui(11, QFont::Medium);
    QFont body = Fonts::ui(13);
    QFont host = Fonts::ui(14, QFont::DemiBold);
};

// Made at the first paint, when the application object that fonts depend on exists, and shared by
// all cards from then on.
const CardFonts& fonts()
{
    static const CardFonts set;
    return set;
}

}  // namespace

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Focus shows only on a selected card: 1 for a plain card, 2 for a selected one, 3.5 when the
    // row also has the keyboard.
    const qreal borderWidth = !selected_ ? 1 : focusShown ? 3.5 : 2;
    // A pen is centred on its outline, so the outline moves in by half the width, 1.75 for the
    // widest, or the widget's edge would cut the border.
    const qreal inset = borderWidth / 2;
    painter.setPen(QPen(Appearance::color(*this, selected_ ? Palette::accent() : Palette::line()), borderWidth));
    painter.setBrush(Appearance::color(*this, selected_ ? Palette::accentWash() : Palette::surface()));
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 11, 11);

    const qreal ratio = devicePixelRatioF();
    const QColor kindTint = boardColor_ ? *boardColor_ : Appearance::color(*this, Palette::inkMid());
    painter.drawPixmap(kindIconRect.topLeft(), Symbols::pixmap(face_.symbol, kindIconRect.width(), kindTint, ratio));

    QRect title = titleRect;
    if (!face_.selectedMark.isEmpty()) {
        const QRect mark = markRect();
        painter.drawPixmap(mark.topLeft(),
            Symbols::pixmap(QStringLiteral("character.cursor.ibeam"), mark.width(), Appearance::color(*this, Palette::inkMid()), ratio));
        // The title normally ends at x 162. With both icon and mark, the mark starts at 149 and
        // the title ends at 144; with the mark alone it starts at 169, and the minimum leaves 162.
        title.setRight(std::min(title.right(), mark.left() - 5));
    }
    painter.setFont(face_.named ? fonts().title : fonts().kindName);
    painter.setPen(Appearance::color(*this, face_.named ? Palette::ink() : Palette::sub()));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(face_.title, Qt::ElideRight, title.width()));

    if (const QPixmap& icon = appIcon(); !icon.isNull())
        painter.drawPixmap(appIconRect, icon);

    const int w = width();
    const int h = height();
    painter.setFont(fonts().small);
    painter.setPen(Appearance::color(*this, Palette::sub()));
    // Age and number each get half the width, so neither runs into the other. On a card 210 high
    // the footer starts at 187, 5 below the body.
    painter.drawText(QRect(12, h - 23, w / 2, 15), Qt::AlignLeft | Qt::AlignVCenter, face_.when);
    if (!face_.number.isEmpty()) {
        painter.setFont(fonts().number);
        painter.drawText(QRect(w / 2, h - 23, w / 2 - 12, 15), Qt::AlignRight | Qt::AlignVCenter, face_.number);
    }

    const QRect body = bodyRect();
    switch (clip_.kind) {
    case Kind::text: paintText(painter, body); break;
    case Kind::link: paintLink(painter, body); break;
    case Kind::image: paintImage(painter, body); break;
    case Kind::file: paintFile(painter, body); break;
    }
}

void Card::wrap(QTextLayout& layout, int width, int height, int maxLines, Qt::Alignment alignment)
{
    QTextOption option;
    // Breaking anywhere suits text without spaces and long addresses alike; the correction below
    // then moves a break that would fall before a forbidden character.
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setAlignment(alignment);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (int lines = 0; y < height && lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qsizetype fitting = LineBreaks::lineLength(layout.text(), line.textStart(), line.textLength());
        // Relaying the line with fewer columns hands the remaining characters to the next
        // createLine(), so no text is lost.
        if (fitting != line.textLength())
            line.setNumColumns(int(fitting), width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

void Card::layOutBody(const QFont& font, int width, int height)
{
    // The search marks are offsets into this very text, so the layout must be built from it
    // unchanged.
    bodyLayout = std::make_unique<QTextLayout>(face_.text, font);
    QList<QTextLayout::FormatRange> marks;
    QColor mark = Appearance::color(*this, Palette::accent());
    // Partly transparent, so the card's background shows through the mark.
    mark.setAlpha(110);
    for (const auto& [start, length] : face_.marks) {
        QTextLayout::FormatRange range{int(start), int(length), {}};
        range.format.setBackground(mark);
        marks.append(range);
    }
    bodyLayout->setFormats(marks);
    wrap(*bodyLayout, width, height);
}

void Card::paintText(QPainter& painter, const QRect& body)
{
    // The lines are worked out once and reused by later paints. The text colour comes from the
    // painter at each draw, so a change of appearance needs no new layout for it.
    if (!bodyLayout)
        layOutBody(fonts().body, body.width(), body.height());
    painter.save();
    painter.setClipRect(body);
    painter.setPen(Appearance::color(*this, Palette::ink()));
    bodyLayout->draw(&painter, body.topLeft());
    painter.restore();
}

void Card::paintLink(QPainter& painter, const QRect& body)
{
    const QFontMetrics hostMetrics(fonts().host);
    const int hostHeight = hostMetrics.height();
    // The address gets what the host line and a gap of 4 leave over. The same offset is used when
    // drawing it below.
    if (!bodyLayout)
        layOutBody(fonts().small, body.width(), body.height() - hostHeight - 4);
    painter.save();
    painter.setClipRect(body);
    painter.setFont(fonts().host);
    painter.setPen(Appearance::color(*this, Palette::ink()));
    painter.drawText(QRect(body.x(), body.y(), body.width(), hostHeight), Qt::AlignLeft | Qt::AlignVCenter,
        hostMetrics.elidedText(face_.host, Qt::ElideRight, body.width()));
    painter.setPen(Appearance::color(*this, Palette::accent()));
    bodyLayout->draw(&painter, QPointF(body.x(), body.y() + hostHeight + 4));
    painter.restore();
}

void Card::paintImage(QPainter& painter, const QRect& body)
{
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(body), 6, 6);
    // No value means not decoded yet, a null pixmap means there is nothing to show, and any other
    // pixmap is ready. A request ends in the decoded signal, whose handler in the constructor
    // stores the preview and repaints. Until then each paint asks again.
    if (!preview) {
        if (!imagePath)
            preview = QPixmap();
        else if (const std::optional<QImage> image = thumbnails.cached(*imagePath))
            preview = fitted(*image);
        else
            thumbnails.request(*imagePath);  // shown when decoded
    }
    painter.save();
    // Clipping before either branch rounds the corners of both the picture and the plain area.
    painter.setClipPath(rounded);
    if (!preview || preview->isNull()) {
        // The empty, rounded area of a picture still being decoded or that cannot be shown.
        painter.fillRect(body, Appearance::color(*this, Palette::surface2()));
    } else {
        // The size in the card's units, not pixels: at a ratio of 2 a pixmap 344 wide takes up
        // 172.
        const QSizeF shown = preview->deviceIndependentSize();
        const QPointF at(body.x() + (body.width() - shown.width()) / 2, body.y() + (body.height() - shown.height()) / 2);
        painter.drawPixmap(at, *preview);
    }
    painter.restore();
}

QPixmap Card::fitted(const QImage& image) const
{
    if (image.isNull())
        return QPixmap();
    const qreal ratio = devicePixelRatioF();
    // Scaled to real pixels so that it stays sharp on dense screens. With a body of 172 by 150 and
    // a ratio of 2 the limit is 344 by 300, and a picture of 4000 by 3000 becomes 344 by 258.
    const QSize size = image.size().scaled(bodyRect().size() * ratio, Qt::KeepAspectRatio);
    QPixmap pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Without this the pixmap would be drawn at its pixel size, twice too large at a ratio of 2.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void Card::paintFile(QPainter& painter, const QRect& body)
{
    constexpr int iconSide = 56;
    constexpr int spacing = 6;
    const QFontMetrics nameMetrics(fonts().body);
    const QFontMetrics moreMetrics(fonts().small);
    if (!bodyLayout) {
        // Two lines at most; a longer name loses its middle.
        QString name = face_.text;
        QTextLayout probe(name, fonts().body);
        // Room for about three lines is enough to tell whether the name needs more than two.
        wrap(probe, body.width(), 3 * nameMetrics.height());
        // Two line widths less about three characters, which allows for the unused space at line
        // ends, so the shortened name still fits and keeps its extension visible.
        if (probe.lineCount() > 2)
            name = nameMetrics.elidedText(name, Qt::ElideMiddle, 2 * body.width() - 3 * nameMetrics.averageCharWidth());
        bodyLayout = std::make_unique<QTextLayout>(name, fonts().body);
        wrap(*bodyLayout, body.width(), body.height(), 2, Qt::AlignHCenter);
    }
    const int nameHeight = qCeil(bodyLayout->boundingRect().height());
    // Icon, name and count are centred as one block. With a name 34 high and a count 14 high it is
    // 56 + 6 + 34 + 6 + 14 = 116, so in a body of 150 it starts 17 down.
    int total = iconSide + spacing + nameHeight;
    if (!face_.more.isEmpty())
        total += spacing + moreMetrics.height();
    // Keeps the block from starting above the body; whatever is too tall is clipped at the bottom.
    total = qMin(total, body.height());
    int y = body.y() + (body.height() - total) / 2;

    painter.save();
    painter.setClipRect(body);
    const QIcon icon = Symbols::fileIcon(face_.filePath);
    icon.paint(&painter, QRect(body.x() + (body.width() - iconSide) / 2, y, iconSide, iconSide));
    y += iconSide + spacing;
    painter.setPen(Appearance::color(*this, Palette::ink()));
    bodyLayout->draw(&painter, QPointF(body.x(), y));
    y += nameHeight + spacing;
    if (!face_.more.isEmpty()) {
        painter.setFont(fonts().small);
        painter.setPen(Appearance::color(*this, Palette::sub()));
        painter.drawText(QRect(body.x(), y, body.width(), moreMetrics.height()), Qt::AlignHCenter, face_.more);
    }
    painter.restore();
}
