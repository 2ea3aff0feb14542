// Global key combinations through the desktop's GlobalShortcuts portal (GNOME 48
// and later, Hyprland): the program opens a session and asks for its shortcuts,
// each with the combination it would like; the desktop asks the user, who may
// change them, and signals each activation. The answer comes later, so a
// registration never fails at once: granted() and grantChanged tell the outcome.
#pragma once

#include "platform/GlobalKeys.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QHash>
#include <QVariantMap>

class PortalGlobalKeys final : public GlobalKeys {
    Q_OBJECT
public:
    PortalGlobalKeys(QDBusConnection bus, QMap<quint32, QString> names, QObject* parent = nullptr);

    // Queued: every change of one event-loop pass goes to the portal as one request.
    std::optional<Ref> add(quint32 code, quint32 mods, quint32 id) override;
    void remove(Ref ref) override;

    // Whether the desktop has bound the shortcuts asked for last.
    bool granted() const { return granted_; }
    // Asks the desktop again, which asks the user again.
    void ask();

    static QString shortcutName(quint32 id);

signals:
    void grantChanged();

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void bound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp, const QVariantMap& options);

private:
    struct Wanted {
        quint32 id = 0;
        QString trigger;  // in the freedesktop shortcut syntax
    };

    void schedule();
    void bind();
    // Calls a portal method that answers through a Response signal of a request object;
    // listens there first, so the answer cannot come before anyone listens.
    bool request(const QString& method, QList<QVariant> arguments, const char* slot);
    void setGranted(bool granted);

    QDBusConnection bus_;
    QMap<quint32, QString> names_;
    QHash<Ref, Wanted> wanted_;
    Ref nextRef_ = 1;
    QString session_;
    bool scheduled_ = false;
    bool granted_ = false;
    uint tokens_ = 0;
};
