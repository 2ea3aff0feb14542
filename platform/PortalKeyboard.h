// The keyboard where X11's reaches Xwayland windows only (GNOME): once the user
// has let the RemoteDesktop portal type, the paste keystroke goes through it and
// reaches every window; until then, and for the paste-key tap and the bell, the
// X11 keyboard serves.
#pragma once

#include "platform/Keyboard.h"

#include <memory>

class KeyTyper;

class PortalKeyboard final : public Keyboard {
public:
    PortalKeyboard(std::unique_ptr<Keyboard> x11, KeyTyper& portal);
    ~PortalKeyboard() override;

    bool trusted() override;
    void postPaste() override;
    void beep() override;
    bool startTap(std::function<void(const TappedKey&)> onKey) override;
    void stopTap() override;
    bool reachesUnseenWindows() const override;

private:
    std::unique_ptr<Keyboard> x11_;
    KeyTyper& portal_;
};
