#include "platform/GlobalKeys.h"

#include "platform/KGlobalAccelKeys.h"
#include "platform/PortalGlobalKeys.h"
#include "platform/SessionFacts.h"
#include "platform/x11/X11GlobalKeys.h"
#include "platform/x11/X11Keymap.h"

#include <QDBusConnection>

GlobalKeys* GlobalKeys::x11Grabs(QObject* parent)
{
    X11Keymap* keymap = X11Keymap::shared();
    if (!keymap)
        return nullptr;
    auto* grabs = new X11GlobalKeys(*keymap);
    grabs->setParent(parent);
    return grabs;
}

GlobalKeys* GlobalKeys::chooseFor(const SessionFacts& facts, const QMap<quint32, QString>& names, QObject* parent)
{
    if (facts.session == Session::Kind::x11)
        return x11Grabs(parent);
    if (facts.compositor == Compositor::kwin && facts.kglobalaccel)
        return new KGlobalAccelKeys(QDBusConnection::sessionBus(), names, parent);
    if (facts.shortcutsPortal)
        return new PortalGlobalKeys(QDBusConnection::sessionBus(), names, parent);
    return nullptr;
}
