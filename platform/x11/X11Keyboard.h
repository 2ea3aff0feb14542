// The keyboard on an X11 display: keystrokes typed with XTEST, the paste-key tap,
// and the bell. Without an X11 display or XTEST, it is not trusted and does nothing.
#pragma once

#include "platform/Keyboard.h"

#include <memory>

class X11KeyTap;

class X11Keyboard final : public Keyboard {
public:
    X11Keyboard();
    ~X11Keyboard() override;

    bool trusted() override { return trusted_; }
    // Shift+Insert: it pastes the clipboard in GTK and Qt applications and the
    // primary selection in xterm and VTE terminals, so the paster fills both.
    void postPaste() override;
    void beep() override;
    bool startTap(std::function<void(const TappedKey&)> onKey) override;
    void stopTap() override;

private:
    struct _XDisplay* display_ = nullptr;
    bool trusted_ = false;
    std::unique_ptr<X11KeyTap> tap_;
};
