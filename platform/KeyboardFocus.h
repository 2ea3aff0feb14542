// Whether a window of this program holds the keyboard, as the display reports
// it. On X11 the focus events are followed in the order they arrive: Qt reports
// a lost keyboard only after a pause (it waits for another of its windows to take
// it), so a window shown again right after it was hidden would hear of that
// earlier loss once it is already back on screen.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

class KeyboardFocus final : public QObject {
public:
    // Follows the top-level window, which owns the follower.
    explicit KeyboardFocus(QWidget& window);
    ~KeyboardFocus() override;

    // The window is being shown and given the keyboard: a loss counts again
    // only once the window has had the keyboard since.
    void expect();
    // Whether the window has had the keyboard since, and still has it.
    bool held() const { return held_; }
    // The window lost the keyboard to another window.
    std::function<void()> onLost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class X11Events;
    void gained();
    void lost();

    QWidget& window_;
    bool held_ = false;
    std::unique_ptr<X11Events> x11_;
};
