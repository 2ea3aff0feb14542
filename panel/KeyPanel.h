// The panel's window: frameless, above other windows, without a taskbar entry,
// and able to take the keyboard.
#pragma once

#include <QWidget>

#include <functional>

class KeyPanel final : public QWidget {
public:
    KeyPanel();

    // The palette changed, so the light or dark colours may have to change.
    std::function<void()> onAppearanceChange;

protected:
    void changeEvent(QEvent* event) override;
};
