// The installed applications as the desktop knows them: the desktop entries on
// the XDG data path, scanned once and again only after an applications folder
// changed, so that looking one up stays cheap.
#pragma once

#include "platform/Workspace.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct DesktopEntry {
    QString id;  // the desktop-file id without ".desktop", e.g. "org.keepassxc.KeePassXC"
    QString name;  // Name, in the user's language when the entry has it
    QString icon;  // Icon: a theme icon name or an absolute path
    QString startupWMClass;
    bool hidden = false;  // Hidden=true: the entry counts as deleted
    bool noDisplay = false;  // NoDisplay=true: installed, but kept out of menus (settings modules and the like)

    bool operator==(const DesktopEntry&) const = default;
};

class DesktopEntries final {
public:
    // The applications folders, most important first: $XDG_DATA_HOME's, then those
    // of $XDG_DATA_DIRS (with the XDG Base Directory defaults when they are unset).
    static QStringList folders();
    // The keys a localised value is looked up under, most specific first, from
    // LC_ALL, LC_MESSAGES or LANG: "ja_JP.UTF-8" gives "ja_JP", "ja".
    static QStringList localeKeys();
    // One application entry from a .desktop file's text; none when the file is
    // not an application or has no name.
    static std::optional<DesktopEntry> parse(const QString& id, const QByteArray& text, const QStringList& locales);
    // The application id in a Flatpak sandbox's .flatpak-info, which is also its
    // desktop-entry id; "" when there is none.
    static QString flatpakId(const QByteArray& info);

    // The installed entry with this id, or none.
    const DesktopEntry* find(const QString& id);
    // Every entry a user would launch from a menu: neither hidden nor NoDisplay, by id.
    QList<DesktopEntry> launchable();
    // The application a window's names point to (its WM_CLASS class and instance,
    // or its Wayland app id), the first name first: the entry whose StartupWMClass
    // is a name, else the one whose id, or the last dotted part of it, is a name
    // regardless of case.
    const DesktopEntry* match(const QStringList& names);
    // The application a window belongs to. The ids the window declares (a toolkit's
    // application id, a desktop file, a sandbox's id) count only when they name an
    // installed entry, since toolkits also set ids that no entry has; then its names
    // are matched. Without an entry, the first name as it stands, else the first
    // declared id; none when the window gives neither.
    std::optional<AppIdentity> identify(const QStringList& declaredIds, const QStringList& names);

private:
    void refresh();
    void scan();
    const DesktopEntry* entry(const QString& id) const;

    QMap<QString, DesktopEntry> byId_;  // ordered, so ties between entries resolve the same way every time
    QHash<QString, QString> byStartupClass_;
    QHash<QString, QString> byLowerName_;
    QHash<QString, QDateTime> stamps_;
    QElapsedTimer sinceCheck_;
};
