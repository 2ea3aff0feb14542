#include "store/Prefs.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// The settings file, unless something other than a file stands in its place: a
// FIFO would block the start, a device would be read without end. The settings
// then live in a scratch file for this run, and the user is told on the terminal.
std::unique_ptr<QSettings> openSettings()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/com.hanepo.clip.conf");
    struct stat status {};
    // A link to a regular file is fine: dotfile managers link settings files.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("com.hanepo.clip"));
    std::fprintf(stderr, "hanepo-clip: %s is not a regular file; settings are not kept this time\n", qPrintable(path));
    static QTemporaryDir scratch;
    return std::make_unique<QSettings>(scratch.filePath(QStringLiteral("settings.conf")), QSettings::IniFormat);
}

}  // namespace

QSettings* Prefs::replacement = nullptr;

QSettings& Prefs::d()
{
    if (replacement)
        return *replacement;
    static const std::unique_ptr<QSettings> standard = openSettings();
    return *standard;
}

void Prefs::setD(QSettings* settings)
{
    replacement = settings;
}

qint64 Prefs::integer(const QString& key, qint64 fallback)
{
    const QVariant value = d().value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // The settings file keeps every value as text, so "30" is an integer and "30.5" is not.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

qint64 Prefs::keepDays()
{
    return integer(QStringLiteral("keepDays"), 30);
}

void Prefs::setKeepDays(qint64 days)
{
    d().setValue(QStringLiteral("keepDays"), days);
}

qint64 Prefs::maxCount()
{
    return integer(QStringLiteral("maxCount"), 1000);
}

void Prefs::setMaxCount(qint64 count)
{
    d().setValue(QStringLiteral("maxCount"), count);
}

qint64 Prefs::recentCount()
{
    return integer(QStringLiteral("recentCount"), 5);
}

void Prefs::setRecentCount(qint64 count)
{
    d().setValue(QStringLiteral("recentCount"), count);
}

bool Prefs::paused()
{
    return d().value(QStringLiteral("paused")).toBool();
}

void Prefs::setPaused(bool paused)
{
    d().setValue(QStringLiteral("paused"), paused);
}

bool Prefs::recordPrimary()
{
    return d().value(QStringLiteral("recordPrimary")).toBool();
}

void Prefs::setRecordPrimary(bool record)
{
    d().setValue(QStringLiteral("recordPrimary"), record);
}

bool Prefs::remoteDesktopTyping()
{
    return d().value(QStringLiteral("remoteDesktopTyping")).toBool();
}

void Prefs::setRemoteDesktopTyping(bool chosen)
{
    d().setValue(QStringLiteral("remoteDesktopTyping"), chosen);
}

QString Prefs::remoteDesktopToken()
{
    return d().value(QStringLiteral("remoteDesktopToken")).toString();
}

void Prefs::setRemoteDesktopToken(const QString& token)
{
    if (token.isEmpty())
        d().remove(QStringLiteral("remoteDesktopToken"));
    else
        d().setValue(QStringLiteral("remoteDesktopToken"), token);
}

qint64 Prefs::primaryMinLength()
{
    return integer(QStringLiteral("primaryMinLength"), 3);
}

QStringList Prefs::ignored()
{
    const QString key = QStringLiteral("ignored");
    if (!d().contains(key))
        return defaultIgnored();
    const QVariant value = d().value(key);
    // An empty list is stored as an invalid value, a one-element list as plain text.
    if (!value.isValid())
        return {};
    if (value.canConvert<QStringList>())
        return value.toStringList();
    return defaultIgnored();
}

void Prefs::setIgnored(const QStringList& ids)
{
    d().setValue(QStringLiteral("ignored"), ids);
}

const QStringList& Prefs::defaultIgnored()
{
    static const QStringList ids = {
        QStringLiteral("com.apple.Passwords"),
        QStringLiteral("com.apple.keychainaccess"),
        QStringLiteral("com.1password.1password"),
        QStringLiteral("com.agilebits.onepassword7"),
        QStringLiteral("com.bitwarden.desktop"),
        QStringLiteral("com.lastpass.LastPass"),
        QStringLiteral("com.dashlane.Dashlane"),
        QStringLiteral("org.keepassxc.keepassxc"),
        QStringLiteral("com.nordpass.macos.NordPass"),
        QStringLiteral("com.apple.systempreferences.Passwords"),
        // Password managers and key stores of Linux desktops.
        // (com.bitwarden.desktop, already above, is the same id on Linux.)
        QStringLiteral("org.keepassxc.KeePassXC"),
        QStringLiteral("1password"),
        QStringLiteral("org.gnome.seahorse.Application"),
        QStringLiteral("org.gnome.World.Secrets"),
        QStringLiteral("org.kde.kwalletmanager5"),
        QStringLiteral("org.kde.kwalletmanager"),
    };
    return ids;
}
