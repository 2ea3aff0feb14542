// A borderless 30 × 30 button showing a symbol, running a stored callback when
// pressed; the settings button and the new-pinboard button.
#pragma once

#include <QAbstractButton>

#include <functional>

class HoverButton final : public QAbstractButton {
public:
    HoverButton(const QString& symbol, const QString& tip, QWidget* parent);

    const QString& symbol() const { return symbol_; }
    std::function<void()> block;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return presses the button too, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString symbol_;
};
