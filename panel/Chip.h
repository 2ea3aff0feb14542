// One rounded chip of the pinboard bar: the history or a pinboard, filled with
// the ink colour when it is the place shown.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class Chip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int chipHeight = 30;
    static constexpr int maxWidth = 180;

    // `symbol` is a symbol name or empty; `color` the pinboard's colour dot.
    Chip(const QString& title, const QString& symbol, std::optional<QColor> color, bool on,
        std::function<void()> block, QWidget* parent);

    // Run on a left press.
    std::function<void()> block;
    // Run on a right press, with the pointer's global position; pinboard chips only.
    std::function<void(QPoint)> onMenu;

    const QString& title() const { return title_; }
    bool on() const { return on_; }
    // The title as drawn at the chip's present width: whole, or cut with an ellipsis.
    QString shownTitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Space and Return press the chip that has the keyboard.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where the title starts, after the symbol and the colour dot.
    int textLeft() const;

    QString title_;
    QString symbol;
    std::optional<QColor> color;
    bool on_;
    QFont font;
};
