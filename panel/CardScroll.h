// The horizontal scroller around the row of cards: no frame, no background, a
// thin overlay scroller that takes no room from the cards and shows only while
// the row moves or the pointer is over it, and a vertical wheel that scrolls
// sideways.
#pragma once

#include <QColor>
#include <QScrollArea>
#include <QTimer>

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
    // Whether the overlay scroller's thumb is on screen.
    bool thumbShown() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeOverlay();
    void showThumb();

    QScrollBar* overlay;
    QColor thumbColor;
    QTimer thumbTimer;
};
