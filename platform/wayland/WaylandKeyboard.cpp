#include "platform/wayland/WaylandKeyboard.h"

#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandPasteboard.h"

#include <QApplication>

WaylandKeyboard::WaylandKeyboard(VirtualKeyboard& keys, WaylandPasteboard& clipboard)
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
}

void WaylandKeyboard::beep()
{
    QApplication::beep();
}

bool WaylandKeyboard::startTap(std::function<void(const TappedKey&)> onKey)
{
    if (!clipboard_.connected())
        return false;
    clipboard_.onPasteRead = [onKey = std::move(onKey)] {
        onKey(TappedKey{.key = VirtualKey::v, .flags = ModifierFlag::command});
    };
    return true;
}

void WaylandKeyboard::stopTap()
{
    clipboard_.onPasteRead = nullptr;
}
