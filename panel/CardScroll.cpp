#include "panel/CardScroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int overlayHeight = 8;
constexpr std::chrono::milliseconds thumbLinger(1200);

}  // namespace

CardScroll::CardScroll(QWidget* parent) : QScrollArea(parent), overlay(new QScrollBar(Qt::Horizontal, this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    // Reached with Tab, when the panel's keys work on the cards; a click leaves
    // the keyboard in the search field.
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(new QWidget);
    // QScrollArea turns background filling on for its widget, which would cover
    // the panel's paper with the style's window grey.
    widget()->setAutoFillBackground(false);

    // The overlay mirrors the hidden built-in scroller, both ways.
    QScrollBar* inner = horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, overlay, [this](int min, int max) {
        overlay->setRange(min, max);
        if (max <= min)
            overlay->hide();
    });
    connect(inner, &QScrollBar::valueChanged, this, [this](int value) {
        overlay->setValue(value);
        showThumb();
    });
    connect(overlay, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setVisible(false);
    setThumbColor(QColor(128, 128, 128, 128));

    // Like an overlay scroller, the thumb shows while the row moves or the
    // pointer is over it, and fades from view a moment after.
    thumbTimer.setSingleShot(true);
    thumbTimer.setInterval(thumbLinger);
    connect(&thumbTimer, &QTimer::timeout, this, [this] {
        if (overlay->isSliderDown() || overlay->underMouse())
            thumbTimer.start();
        else
            overlay->hide();
    });
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

bool CardScroll::thumbShown() const
{
    return overlay->isVisible();
}

void CardScroll::showThumb()
{
    if (horizontalScrollBar()->maximum() <= horizontalScrollBar()->minimum())
        return;
    overlay->show();
    overlay->raise();
    thumbTimer.start();
}

void CardScroll::enterEvent(QEnterEvent* event)
{
    QScrollArea::enterEvent(event);
    showThumb();
}

void CardScroll::setThumbColor(const QColor& color)
{
    // Restyling is costly; the colour only changes with the appearance.
    if (color == thumbColor)
        return;
    thumbColor = color;
    overlay->setStyleSheet(QStringLiteral(
        "QScrollBar { background: transparent; height: %1px; margin: 0 20px; }"
        "QScrollBar::handle { background: %2; border-radius: %3px; min-width: 40px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                               .arg(overlayHeight)
                               .arg(color.name(QColor::HexArgb))
                               .arg(overlayHeight / 2));
}

void CardScroll::reveal(const QRect& area)
{
    QScrollBar* bar = horizontalScrollBar();
    const int left = bar->value();
    const int right = left + viewport()->width();
    if (area.left() < left)
        bar->setValue(area.left());
    else if (area.right() + 1 > right)
        bar->setValue(area.right() + 1 - viewport()->width());
}

void CardScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeOverlay();
}

void CardScroll::placeOverlay()
{
    overlay->setGeometry(0, height() - overlayHeight - 2, width(), overlayHeight);
    overlay->raise();
}

void CardScroll::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // A plain mouse wheel only turns vertically; the row only scrolls sideways.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull())
        bar->setValue(bar->value() - (pixels.x() != 0 ? pixels.x() : pixels.y()));
    else
        bar->setValue(bar->value() - step * bar->singleStep() * QApplication::wheelScrollLines() / 120);
    event->accept();
}
