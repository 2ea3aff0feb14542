#include "platform/GlobalKeys.h"

#include "platform/KGlobalAccelKeys.h"
#include "platform/PortalGlobalKeys.h"
#include "platform/SessionFacts.h"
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

void GlobalKeys::chooseFor(const SessionFacts& facts, const QMap<quint32, QString>& names)
{
    chosen = true;
    if (service)
        return;
    if (facts.session == Session::Kind::x11)
        service = x11Grabs();
    else if (facts.compositor == Compositor::kwin && facts.kglobalaccel)
        service = new KGlobalAccelKeys(QDBusConnection::sessionBus(), names, QCoreApplication::instance());
    else if (facts.shortcutsPortal)
        service = new PortalGlobalKeys(QDBusConnection::sessionBus(), names, QCoreApplication::instance());
}
