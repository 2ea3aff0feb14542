/*
 * Chooses the route for a paste anew at each call: the portal's typer while it is available,
 * otherwise the X11 keyboard owned here. The typer is held by reference and must outlive this
 * object.
 */
#include "platform/PortalKeyboard.h"

#include "platform/KeyTyper.h"

PortalKeyboard::PortalKeyboard(std::unique_ptr<Keyboard> x11, KeyTyper& portal)
    : x11_(std::move(x11))
    , portal_(portal)
{
}

PortalKeyboard::~PortalKeyboard() = default;

bool PortalKeyboard::trusted()
{
    return portal_.available() || x11_->trusted();
}

void PortalKeyboard::postPaste()
{
    if (portal_.available())
        portal_.typePaste();
    else
        x11_->postPaste();
}

void PortalKeyboard::beep()
{
    x11_->beep();
}

bool PortalKeyboard::startTap(std::function<void(const TappedKey&)> onKey)
{
    return x11_->startTap(std::move(onKey));
}

void PortalKeyboard::stopTap()
{
    x11_->stopTap();
}

bool PortalKeyboard::reachesUnseenWindows() const
{
    return portal_.available();
}
