/*
 * Paints one selectable chip and passes presses to its callbacks. sizeHint() asks for room for
 * symbol, dot and title up to maxWidth, and shownTitle() then cuts the title to the width the
 * layout really gave. The offsets of symbol and dot are added up in textLeft() and again, step by
 * step, in paintEvent(), so a change to one must be made in the other. Both callbacks may be
 * empty, and such a press does nothing.
 */
#include "panel/Chip.h"

#include "panel/Appearance.h"
#include "platform/Fonts.h"
#include "platform/Symbols.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int padding = 12;
constexpr int spacing = 6;
constexpr int symbolSize = 15;  // a 12-point symbol with its padding
constexpr int dotSize = 8;

}  // namespace

Chip::Chip(const QString& title, const QString& symbol, std::optional<QColor> color, bool on,
    std::function<void()> run, QWidget* parent)
    : QWidget(parent), block(std::move(run)), title_(title), symbol(symbol), color(color), on_(on),
      font(Fonts::ui(13, on ? QFont::DemiBold : QFont::Normal))
{
    setToolTip(title);
    setAccessibleName(title);
    setFixedHeight(chipHeight);
    setMaximumWidth(maxWidth);
    // Maximum makes the size hint an upper bound: a crowded layout may shrink the chip, which then
    // elides its title, but spare room never stretches it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Reached with Tab; a click switches places and leaves the keyboard in the search field.
    setFocusPolicy(Qt::TabFocus);
}

QSize Chip::sizeHint() const
{
    // Rounded up: a width rounded to the nearest pixel can fall short of the text by a
    // fraction, and the title would then be cut although the bar has room for it.
    const int text = qCeil(QFontMetricsF(font, this).horizontalAdvance(title_));
    // With a symbol, no dot and a title 50 pixels wide this gives 33 + 50 + 12 = 95; a long title
    // stops at 180.
    return QSize(qMin(textLeft() + text + padding, maxWidth), chipHeight);
}

int Chip::textLeft() const
{
    int x = padding;
    if (!symbol.isEmpty())
        x += symbolSize + spacing;
    if (color)
        x += dotSize + spacing;
    return x;
}

QString Chip::shownTitle() const
{
    // At full width with symbol and dot, 180 - 12 - 47 leaves 121 pixels. The clamp keeps a chip
    // narrower than its own padding from asking for a negative width.
    const int available = qMax(0, width() - padding - textLeft());
    return QFontMetricsF(font, this).elidedText(title_, Qt::ElideRight, available);
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = Appearance::color(*this, on_ ? Palette::ink() : Palette::surface());
    // Focus wins over the chosen state, so the chip holding the keyboard stays recognisable even
    // when it is on.
    const QColor border = Appearance::color(*this, hasFocus() ? Palette::accent() : on_ ? Palette::ink() : Palette::line());
    painter.setPen(QPen(border, hasFocus() ? 2.5 : 1.5));
    painter.setBrush(fill);
    // A pen straddles the outline, so insetting by half of 1.5 keeps the normal border inside the
    // widget. The radius is half of chipHeight, which makes the ends round.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 15, 15);

    int x = padding;
    const int middle = height() / 2;
    if (!symbol.isEmpty()) {
        const QColor tint = Appearance::color(*this, on_ ? Palette::paper() : Palette::inkMid());
        painter.drawPixmap(x, middle - symbolSize / 2, Symbols::pixmap(symbol, symbolSize, tint, devicePixelRatioF()));
        x += symbolSize + spacing;
    }
    if (color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color);
        painter.drawEllipse(QRectF(x, middle - dotSize / 2.0, dotSize, dotSize));
        x += dotSize + spacing;
    }
    painter.setFont(font);
    painter.setPen(Appearance::color(*this, on_ ? Palette::paper() : Palette::ink()));
    painter.drawText(QRect(x, 0, qMax(0, width() - padding - x), height()), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
}

void Chip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && block)
        block();
    else if (event->button() == Qt::RightButton && onMenu)
        onMenu(event->globalPosition().toPoint());
}

void Chip::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Other keys go to the base class, which leaves them unaccepted so that the parent can still
    // get them.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && block)
        block();
    else
        QWidget::keyPressEvent(event);
}
