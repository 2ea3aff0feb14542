/*
 * Turns the portal's grant or refusal into stored preferences and at most one typed paste. The
 * choice and the restore token live in Prefs and are read afresh on each call; only the waiting
 * paste is held here. takePaste() arms it, and opened(), declined() or choose(false) disarms it.
 */
#include "app/PortalTyping.h"

#include "platform/Keyboard.h"
#include "platform/RemoteDesktopPortal.h"
#include "store/Prefs.h"

#include <utility>

PortalTyping::PortalTyping(RemoteDesktopPortal& portal, Keyboard& keyboard, QObject* parent)
    : QObject(parent)
    , portal_(portal)
    , keyboard_(keyboard)
{
    connect(&portal_, &RemoteDesktopPortal::granted, this, &PortalTyping::opened);
    connect(&portal_, &RemoteDesktopPortal::declined, this, &PortalTyping::declined);
    connect(&portal_, &RemoteDesktopPortal::ended, this, &PortalTyping::changed);
}

bool PortalTyping::chosen() const
{
    return Prefs::remoteDesktopTyping();
}

bool PortalTyping::granted() const
{
    return portal_.available();
}

void PortalTyping::resume()
{
    const QString token = Prefs::remoteDesktopToken();
    if (chosen() && !token.isEmpty())
        portal_.start(token);
}

void PortalTyping::choose(bool chosen)
{
    Prefs::setRemoteDesktopTyping(chosen);
    if (chosen) {
        portal_.start();
    } else {
        portal_.stop();
        Prefs::setRemoteDesktopToken({});
        pasteWaiting_ = false;
    }
    emit changed();
}

void PortalTyping::ask()
{
    if (chosen())
        portal_.start(Prefs::remoteDesktopToken());
}

bool PortalTyping::takePaste()
{
    if (!chosen() || portal_.available())
        return false;
    pasteWaiting_ = true;
    // A second paste while the question is open restarts the 60000 ms wait, and the single flag
    // still yields one keystroke.
    pasteWaits_.setRemainingTime(pasteWaitMs);
    portal_.start(Prefs::remoteDesktopToken());
    return true;
}

// The waiting flag is cleared even when its time is up, so a later grant cannot type an old paste:
// an answer after 61 s only stores a non-empty token and emits changed().
void PortalTyping::opened(const QString& restoreToken)
{
    if (!restoreToken.isEmpty())
        Prefs::setRemoteDesktopToken(restoreToken);
    // The question has closed and the window that had the keyboard has it again.
    if (std::exchange(pasteWaiting_, false) && !pasteWaits_.hasExpired())
        keyboard_.postPaste();
    emit changed();
}

void PortalTyping::declined()
{
    // Asked again only when the user chooses it again; an answer once remembered is void.
    Prefs::setRemoteDesktopTyping(false);
    Prefs::setRemoteDesktopToken({});
    // Emitted after both preferences are cleared, so a slot that reads chosen() sees the choice
    // off.
    emit changed();
    if (std::exchange(pasteWaiting_, false))
        emit pasteLeft();
}
