// The panel's window: frameless, above other windows, without a taskbar entry,
// and able to take the keyboard. It tells when it stops being the active window.
#pragma once

#include <QWidget>

#include <functional>

class KeyPanel final : public QWidget {
public:
    KeyPanel();

    // The window lost the keyboard to another window.
    std::function<void()> onResignKey;
    // The palette changed, so the light or dark colours may have to change.
    std::function<void()> onAppearanceChange;

protected:
    void changeEvent(QEvent* event) override;
};
