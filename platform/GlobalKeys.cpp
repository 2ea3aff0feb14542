#include "platform/GlobalKeys.h"

#include "platform/KGlobalAccelKeys.h"
#include "platform/PortalGlobalKeys.h"
#include "platform/DesktopCapabilities.h"
#include "platform/x11/X11GlobalKeys.h"
#include "platform/x11/X11Keymap.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>

namespace {

QPointer<GlobalKeys> service;
bool chosen = false;

GlobalKeys* x11Grabs()
{
    X11Keymap* keymap = X11Keymap::shared();
    return keymap ? new X11GlobalKeys(*keymap) : nullptr;
}

}  // namespace

GlobalKeys* GlobalKeys::system()
{
    if (!service && !chosen)
        service = x11Grabs();
    return service;
}

void GlobalKeys::chooseFor(const DesktopCapabilities& capabilities, const QMap<quint32, QString>& names)
{
    chosen = true;
    if (service)
        return;
    switch (capabilities[Capability::hotKeys].mechanism) {
    case Mechanism::x11:
        service = x11Grabs();
        break;
    case Mechanism::kglobalaccel:
        service = new KGlobalAccelKeys(QDBusConnection::sessionBus(), names, QCoreApplication::instance());
        break;
    case Mechanism::shortcutsPortal:
        service = new PortalGlobalKeys(QDBusConnection::sessionBus(), names, QCoreApplication::instance());
        break;
    default:
        break;
    }
}
