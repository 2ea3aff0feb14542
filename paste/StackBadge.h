// The small badge at the top of the screen that shows, while sequential paste
// runs, how many of the collected clips have been pasted ("2 / 5"). It never
// takes the focus and lets clicks through to the window beneath.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

class StackBadge final : public QWidget {
    Q_OBJECT
public:
    explicit StackBadge(QWidget* parent = nullptr);

    // Shows the progress on the screen under the pointer, or hides the badge when off.
    void update(bool on, qsizetype pasted, qsizetype total);
    using QWidget::update;

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QColor background_;
};
