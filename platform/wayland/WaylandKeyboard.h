// The keyboard in a Wayland session: the paste keystroke typed on a virtual
// keyboard, and, since no client may watch another's keys there, the paste seen
// as the pasting application reading the clipboard we hold.
#pragma once

#include "platform/Keyboard.h"
#include "platform/Notice.h"

#include <QElapsedTimer>

class KeyTyper;
class WaylandPasteboard;

class WaylandKeyboard final : public Keyboard {
public:
    WaylandKeyboard(KeyTyper& keys, WaylandPasteboard& clipboard);
    ~WaylandKeyboard() override;

    bool trusted() override;
    // Shift+Insert: the paster puts the clip on the primary selection too, which terminals paste.
    void postPaste() override;
    void beep() override;
    // Each paste read of what we hold counts as one plain Ctrl+V of the user's.
    bool startTap(std::function<void(const TappedKey&)> onKey) override;
    void stopTap() override;
    bool tapSeesReads() const override { return true; }

    // How long after typing our own paste keystroke the next paste read is taken
    // to be its own, not the user's.
    static constexpr int ownPasteMs = 1000;

private:
    KeyTyper& keys_;
    WaylandPasteboard& clipboard_;
    QElapsedTimer sinceOwnPaste_;
    Notice::Listening tap_;
};
