#include "panel/HoverButton.h"

#include "panel/Appearance.h"
#include "platform/Symbols.h"

#include <QPainter>

HoverButton::HoverButton(const QString& symbol, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol)
{
    setFixedSize(30, 30);
    setToolTip(tip);
    setAccessibleName(tip);
    setFocusPolicy(Qt::NoFocus);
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
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Appearance::color(*this, Palette::surface2()));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
    const int size = 19;  // a 15-point symbol with its padding
    const QPixmap image = Symbols::pixmap(symbol_, size, Appearance::color(*this, Palette::inkMid()), devicePixelRatioF());
    painter.drawPixmap((width() - size) / 2, (height() - size) / 2, image);
}
