// Global key combinations in KDE Plasma (Wayland or X11): registered with KDE's
// shortcut service, kglobalaccel, over the session bus. It tells which
// combination it actually gave each action (none when another program holds
// it) and signals every press of one; the focused window never sees the key.
#pragma once

#include "platform/GlobalKeys.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

class KGlobalAccelKeys final : public GlobalKeys {
    Q_OBJECT
public:
    // names: what System Settings shows for each action id.
    KGlobalAccelKeys(QDBusConnection bus, QMap<quint32, QString> names, QObject* parent = nullptr);

    std::optional<Ref> add(quint32 code, quint32 mods, quint32 id) override;
    void remove(Ref ref) override;

    // Whether another program holds the combination (the key model's key code and
    // modifier mask), asked without registering it; false when the service does not say.
    static bool heldElsewhere(QDBusConnection bus, quint32 code, quint32 mods);

    // The program's component, and an action's name within it.
    static const QString component;
    static QString actionName(quint32 id);

private slots:
    void shortcutPressed(const QString& componentName, const QString& action, qlonglong timestamp);

private:
    // The service's name for an action: component, action, and what the user reads for each.
    QStringList actionId(quint32 id) const;
    void listen();

    QDBusConnection bus_;
    QMap<quint32, QString> names_;
    QHash<Ref, quint32> actions_;
    Ref nextRef_ = 1;
    bool listening_ = false;
};
