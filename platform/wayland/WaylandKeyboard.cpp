/*
 * Types the program's paste keystroke and turns reads of the held clipboard into key events for
 * the listener, marking a read soon after postPaste() as the program's own.
 */
#include "platform/wayland/WaylandKeyboard.h"

#include "platform/KeyTyper.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "platform/wayland/WaylandPasteboard.h"

#include <QApplication>

WaylandKeyboard::WaylandKeyboard(KeyTyper& keys, WaylandPasteboard& clipboard)
    : keys_(keys)
    , clipboard_(clipboard)
{
}

WaylandKeyboard::~WaylandKeyboard()
{
    stopTap();
}

bool WaylandKeyboard::trusted()
{
    return keys_.available();
}

void WaylandKeyboard::postPaste()
{
    keys_.typePaste();
    sinceOwnPaste_.start();
}

void WaylandKeyboard::beep()
{
    QApplication::beep();
}

bool WaylandKeyboard::startTap(std::function<void(const TappedKey&)> onKey)
{
    if (!clipboard_.connected())
        return false;
    tap_ = clipboard_.pasteRead.listen([this, onKey = std::move(onKey)] {
        // The read our own keystroke causes (a paste from the panel) is not one of the user's.
        const bool own = sinceOwnPaste_.isValid() && sinceOwnPaste_.elapsed() < ownPasteMs;
        // One keystroke accounts for one read: after pasting at 0 ms, a read at 300 ms is own and
        // another at 600 ms is the user's.
        sinceOwnPaste_.invalidate();
        onKey(TappedKey{.key = VirtualKey::v, .flags = ModifierFlag::command, .own = own});
    });
    return true;
}

void WaylandKeyboard::stopTap()
{
    tap_ = {};
}
