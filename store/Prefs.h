// The user settings the history and the watcher obey, read afresh on every use
// from a replaceable settings object (the self-check points it at its own suite).
#pragma once

#include <QSettings>
#include <QStringList>

class Prefs final {
public:
    Prefs() = delete;

    // The settings object every key is read from and written to. On first use it
    // is the application's own domain, "com.hanepo.clip".
    static QSettings& d();
    // Points d() at another settings object, which must outlive its use here;
    // nullptr goes back to the application's domain.
    static void setD(QSettings* settings);

    static qint64 keepDays();
    static void setKeepDays(qint64 days);
    static qint64 maxCount();
    static void setMaxCount(qint64 count);
    // How many of the newest clips the tray menu lists; 0 or less lists none.
    static qint64 recentCount();
    static void setRecentCount(qint64 count);
    static bool paused();
    static void setPaused(bool paused);
    // Whether selected text (the primary selection) is recorded too, and the
    // fewest characters such a text must have.
    static bool recordPrimary();
    static void setRecordPrimary(bool record);
    static qint64 primaryMinLength();
    // Whether the user chose to type the paste keystroke through the desktop's
    // RemoteDesktop portal, and the token with which the desktop remembers the
    // user's answer (empty where it gives none). The token is no secret, but it
    // is never logged.
    static bool remoteDesktopTyping();
    static void setRemoteDesktopTyping(bool chosen);
    static QString remoteDesktopToken();
    static void setRemoteDesktopToken(const QString& token);
    static QStringList ignored();
    static void setIgnored(const QStringList& ids);
    static const QStringList& defaultIgnored();

    // Reads an integer the way every stored integer is read here: the fallback
    // when the key is absent or its value is not a whole number.
    static qint64 integer(const QString& key, qint64 fallback);

private:
    static QSettings* replacement;
};
