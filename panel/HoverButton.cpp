/*
 * Paints a symbol whose background appears only on hover, press or focus, and turns every click
 * into a call of block. Mouse and Space are handled by QAbstractButton, while Return and Enter
 * call click(), so all meet in the clicked signal. block is looked up at that moment and may be
 * set after construction.
 */
#include "panel/HoverButton.h"

#include "panel/Appearance.h"
#include "platform/Symbols.h"

#include <QKeyEvent>
#include <QPainter>

HoverButton::HoverButton(const QString& symbol, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol)
{
    setFixedSize(30, 30);
    setToolTip(tip);
    setAccessibleName(tip);
    // Reached with Tab; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint when the pointer enters or leaves, which the underMouse() test in
    // paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (block)
            block();
    });
}

void HoverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
        painter.setPen(hasFocus() ? QPen(Appearance::color(*this, Palette::accent()), 2) : QPen(Qt::NoPen));
        painter.setBrush(Appearance::color(*this, Palette::surface2()));
        // The focus ring is 2 pixels wide and centred on the outline, so the inset of 1 keeps it
        // whole.
        painter.drawRoundedRect(hasFocus() ? QRectF(rect()).adjusted(1, 1, -1, -1) : QRectF(rect()), 7, 7);
    }
    const int size = 19;  // a 15-point symbol with its padding
    const QPixmap image = Symbols::pixmap(symbol_, size, Appearance::color(*this, Palette::inkMid()), devicePixelRatioF());
    painter.drawPixmap((width() - size) / 2, (height() - size) / 2, image);
}

void HoverButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QAbstractButton::keyPressEvent(event);
}
