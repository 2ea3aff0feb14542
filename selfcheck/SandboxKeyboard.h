// A keyboard that types nothing and watches nothing: the self-check drives
// pasting through the paster and the stack directly, never through keystrokes.
#pragma once

#include "platform/Keyboard.h"

class SandboxKeyboard final : public Keyboard {
public:
    bool trusted() override { return false; }
    void postPaste() override {}
    void beep() override {}
    bool startTap(std::function<void(const TappedKey&)>) override { return false; }
    void stopTap() override {}
};
