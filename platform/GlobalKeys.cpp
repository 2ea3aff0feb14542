/*
 * Turns the mechanism already chosen for hot keys into the object that registers them, without
 * examining the session again. A mechanism that has no case here gives nullptr.
 */
#include "platform/GlobalKeys.h"

#include "platform/KGlobalAccelKeys.h"
#include "platform/PortalGlobalKeys.h"
#include "platform/DesktopCapabilities.h"
#include "platform/x11/X11GlobalKeys.h"
#include "platform/x11/X11Keymap.h"

#include <QDBusConnection>

GlobalKeys* GlobalKeys::x11Grabs(QObject* parent)
{
    // Without a keymap no grabs are made; otherwise the new object takes ownership of it.
    std::unique_ptr<X11Keymap> keymap = X11Keymap::ofToolkit();
    return keymap ? new X11GlobalKeys(std::move(keymap), parent) : nullptr;
}

GlobalKeys* GlobalKeys::chooseFor(const DesktopCapabilities& capabilities, const QMap<quint32, QString>& names, QObject* parent)
{
    switch (capabilities[Capability::hotKeys].mechanism) {
    case Mechanism::x11:
        return x11Grabs(parent);
    case Mechanism::kglobalaccel:
        return new KGlobalAccelKeys(QDBusConnection::sessionBus(), names, parent);
    case Mechanism::shortcutsPortal:
        return new PortalGlobalKeys(QDBusConnection::sessionBus(), names, parent);
    default:
        return nullptr;
    }
}
