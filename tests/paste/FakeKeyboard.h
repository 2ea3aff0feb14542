// The keyboard for the paste tests, under the tests' control.
#pragma once

#include "platform/Keyboard.h"

// Answers from settable fields and counts what it is asked to do, so no key reaches a real
// desktop. A test plays a key press by calling onKey, which is callable from a successful startTap
// until stopTap.
class FakeKeyboard final : public Keyboard {
public:
    bool trusted() override { return isTrusted; }
    void postPaste() override { ++posted; }
    void beep() override { ++beeps; }
    bool startTap(std::function<void(const TappedKey&)> handler) override
    {
        if (refuseTap)
            return false;
        onKey = std::move(handler);
        return true;
    }
    void stopTap() override { onKey = nullptr; }
    bool tapSeesReads() const override { return seesReads; }

    bool isTrusted = true;
    bool refuseTap = false;
    bool seesReads = false;
    int posted = 0;
    int beeps = 0;
    std::function<void(const TappedKey&)> onKey;
};
