#include "platform/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

// A string value as a desktop entry writes it: the escapes its reader undoes first.
QString escaped(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': value += QStringLiteral("\\\\"); break;
        case u'\n': value += QStringLiteral("\\n"); break;
        case u'\t': value += QStringLiteral("\\t"); break;
        case u'\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

const QString entryName = QStringLiteral("com.hanepo.clip.desktop");

// The value of a key in the [Desktop Entry] group, or none.
std::optional<QString> entryValue(const QByteArray& text, const QByteArray& key)
{
    bool inEntry = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inEntry && equals > 0 && line.left(equals).trimmed() == key)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

}  // namespace

QString LoginItem::path()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + entryName;
}

bool LoginItem::enabled()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return entryValue(file.readAll(), "Hidden") != QStringLiteral("true");
}

bool LoginItem::enable(const QString& executable)
{
    return writeEntry(path(), executable,
        QStringLiteral("TryExec=%1\nX-GNOME-Autostart-enabled=true\n").arg(escaped(executable)));
}

bool LoginItem::writeEntry(const QString& target, const QString& executable, const QString& extra)
{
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
        "Terminal=false\n").arg(execValue(executable)) + extra;
    file.write(entry.toUtf8());
    return file.commit();
}

bool LoginItem::disable()
{
    QFile file(path());
    return !file.exists() || file.remove();
}

QString LoginItem::execValue(const QString& executable)
{
    // First the quoting of an argument: inside double quotes, ", `, $ and \ take
    // a backslash; a literal % is doubled so it is no field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escaped(quoted);
}
