#include "platform/KWinEntry.h"

#include "platform/LoginItem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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
    const QString target = path();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Hanepo Clip\n"
        "Name[ja]=はねぽクリップ\n"
        "Exec=%1\n"
        "Icon=com.hanepo.clip\n"
        "Terminal=false\n"
        "NoDisplay=true\n"
        "X-KDE-Wayland-Interfaces=%2\n").arg(LoginItem::execValue(executable), interfaces);
    file.write(entry.toUtf8());
    return file.commit();
}
