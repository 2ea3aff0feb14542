/*
 * Works out where the entry goes and leaves the quoting and the writing to LoginItem::writeEntry,
 * adding two lines of its own.
 */
#include "platform/KWinEntry.h"

#include "platform/LoginItem.h"

#include <QDir>

const QString KWinEntry::interfaces = QStringLiteral("org_kde_kwin_fake_input,org_kde_plasma_window_management");

QString KWinEntry::path()
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications/com.hanepo.clip.kwin.desktop");
}

bool KWinEntry::write(const QString& executable)
{
    // writeEntry appends these lines verbatim after its own, so each needs its closing newline.
    return LoginItem::writeEntry(path(), executable,
        QStringLiteral("NoDisplay=true\nX-KDE-Wayland-Interfaces=%1\n").arg(interfaces));
}
