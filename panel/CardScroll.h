// The horizontal scroller around the row of cards: no frame, no background, a
// thin overlay scroller that takes no room from the cards, and a vertical wheel
// that scrolls sideways.
#pragma once

#include <QColor>
#include <QScrollArea>

class QScrollBar;

class CardScroll final : public QScrollArea {
public:
    explicit CardScroll(QWidget* parent);

    // The row that holds the cards.
    QWidget* row() const { return widget(); }
    // Scrolls only as far as needed to show the rectangle of the row.
    void reveal(const QRect& area);
    // Colours the overlay scroller's thumb.
    void setThumbColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeOverlay();

    QScrollBar* overlay;
    QColor thumbColor;
};
