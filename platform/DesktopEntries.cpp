/*
 * Reads the .desktop files of the XDG applications folders into maps and answers lookups from
 * them. Public lookups go through refresh, which compares folder times at most once per recheck
 * interval and calls scan only when they differ. scan fills byId_ through parse, then derives the
 * class and lower-case maps, which hold ids that entry resolves back to byId_. Returned pointers
 * point into byId_, so they last only until a later lookup scans again; callers should copy what
 * they keep.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// A folder is looked at again at most this often; a lookup in between uses the last scan.
constexpr qint64 recheckMs = 3000;
// Desktop entries are a few kilobytes; anything much larger is not one.
constexpr qint64 maxEntryBytes = 1 << 20;

// A backslash before a character other than s, n, t or r is dropped and that character kept, so
// two backslashes give one. A single backslash at the very end has nothing to escape and stays.
QString unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: out += next; break;
        }
    }
    return out;
}

// A missing folder gives a null time, so creating it later changes the stamp and brings a new
// scan.
QDateTime stamp(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() ? info.lastModified() : QDateTime();
}

}  // namespace

QStringList DesktopEntries::folders()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");

    QStringList folders{home + QStringLiteral("/applications")};
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(dir + QStringLiteral("/applications"));
    // Keeps the first occurrence, so a folder listed twice retains its higher rank and is read
    // once.
    folders.removeDuplicates();
    return folders;
}

// For example "sr_RS.UTF-8@latin" is split into "sr_RS" and "@latin", giving "sr_RS@latin",
// "sr_RS", "sr@latin" and "sr". The first variable that is not empty decides alone, even when it
// yields no keys.
QStringList DesktopEntries::localeKeys()
{
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(name);
        if (!locale.isEmpty())
            break;
    }
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding plays no part in the lookup.
    QString modifier;
    // The modifier stands after the encoding, so it has to be taken off first; cutting at the dot
    // would lose it.
    if (const qsizetype at = locale.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = locale.mid(at);
        locale.truncate(at);
    }
    if (const qsizetype dot = locale.indexOf(QLatin1Char('.')); dot >= 0)
        locale.truncate(dot);
    // These locales name no language, so the caller falls back to the plain Name.
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return {};

    const QString lang = locale.section(QLatin1Char('_'), 0, 0);
    const bool hasCountry = locale.contains(QLatin1Char('_'));
    QStringList keys;
    if (hasCountry && !modifier.isEmpty())
        keys.append(locale + modifier);
    if (hasCountry)
        keys.append(locale);
    if (!modifier.isEmpty())
        keys.append(lang + modifier);
    keys.append(lang);
    return keys;
}

std::optional<DesktopEntry> DesktopEntries::parse(const QString& id, const QByteArray& text, const QStringList& locales)
{
    QHash<QString, QString> values;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Only the first group counts; every later one describes actions and the like.
            if (inMainGroup)
                break;
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines outside the main group, lines without "=" and lines whose key is empty.
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of several lines with the same key wins.
        if (!values.contains(key))
            values.insert(key, unescaped(line.mid(equals + 1).trimmed()));
    }

    const QString type = values.value(QStringLiteral("Type"));
    // A missing Type is let through; only a different one rejects the entry.
    if (!type.isEmpty() && type != QLatin1String("Application"))
        return std::nullopt;

    DesktopEntry entry;
    entry.id = id;
    entry.hidden = values.value(QStringLiteral("Hidden")) == QLatin1String("true");
    entry.noDisplay = values.value(QStringLiteral("NoDisplay")) == QLatin1String("true");
    entry.name = values.value(QStringLiteral("Name"));
    for (const QString& locale : locales) {
        const QString localised = values.value(QStringLiteral("Name[%1]").arg(locale));
        if (!localised.isEmpty()) {
            entry.name = localised;
            break;
        }
    }
    entry.icon = values.value(QStringLiteral("Icon"));
    entry.startupWMClass = values.value(QStringLiteral("StartupWMClass"));
    // A hidden entry is kept even without a name, because its id must still mask the same id in
    // later folders.
    if (entry.name.isEmpty() && !entry.hidden)
        return std::nullopt;
    return entry;
}

QString DesktopEntries::flatpakId(const QByteArray& info)
{
    bool inApplication = false;
    for (const QByteArray& rawLine : info.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('['))
            inApplication = line == "[Application]";
        else if (inApplication && line.startsWith("name="))
            return QString::fromUtf8(line.mid(5).trimmed());
    }
    return {};
}

const DesktopEntry* DesktopEntries::find(const QString& id)
{
    refresh();
    return entry(id);
}

// Tries all names as a StartupWMClass, with exact case, before trying one as an id. A class match
// on the second name therefore beats an id match on the first.
const DesktopEntry* DesktopEntries::match(const QStringList& names)
{
    refresh();
    for (const QString& name : names) {
        if (const auto it = byStartupClass_.constFind(name); !name.isEmpty() && it != byStartupClass_.cend())
            return entry(*it);
    }
    for (const QString& name : names) {
        if (const auto it = byLowerName_.constFind(name.toLower()); !name.isEmpty() && it != byLowerName_.cend())
            return entry(*it);
    }
    return nullptr;
}

std::optional<AppIdentity> DesktopEntries::identify(const QStringList& declaredIds, const QStringList& names)
{
    const DesktopEntry* found = nullptr;
    for (const QString& id : declaredIds) {
        if (!id.isEmpty() && (found = find(id)))
            break;
    }
    if (!found)
        found = match(names);
    if (found)
        return AppIdentity{found->id, found->name};
    // With no entry found, the raw text serves as both id and name, and here the window's names
    // come before its declared ids.
    for (const QStringList& ids : {names, declaredIds}) {
        for (const QString& id : ids) {
            if (!id.isEmpty())
                return AppIdentity{id, id};
        }
    }
    return std::nullopt;
}

const DesktopEntry* DesktopEntries::entry(const QString& id) const
{
    const auto it = byId_.constFind(id);
    // Hidden entries stay in byId_ to mask later folders, but to callers they look the same as
    // absent ones.
    return it == byId_.cend() || it->hidden ? nullptr : &*it;
}

void DesktopEntries::refresh()
{
    // The timer is invalid until the first lookup, which therefore always scans.
    const bool scanned = sinceCheck_.isValid();
    if (scanned && sinceCheck_.elapsed() < recheckMs)
        return;
    // Restarted before the comparison, so unchanged folders also wait a full interval until they
    // are looked at again.
    sinceCheck_.start();
    QHash<QString, QDateTime> stamps;
    for (const QString& folder : folders())
        stamps.insert(folder, stamp(folder));
    if (scanned && stamps == stamps_)
        return;
    // These times were taken before the scan reads the folders, so a file added meanwhile changes
    // a folder's time again and is noticed at the next check.
    stamps_ = stamps;
    scan();
}

void DesktopEntries::scan()
{
    byId_.clear();
    byStartupClass_.clear();
    byLowerName_.clear();
    const QStringList locales = localeKeys();

    for (const QString& folder : folders()) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id comes from the path below the folder: "kde/viewer.desktop" becomes
            // "kde-viewer".
            QString id = root.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // An earlier folder's entry hides a later one with the same id, a deleted one included.
            if (byId_.contains(id))
                continue;
            QFile file(path);
            // A file skipped here, or one that parse rejects, does not claim its id, so a later
            // folder may still supply it.
            if (file.size() > maxEntryBytes || !file.open(QIODevice::ReadOnly))
                continue;
            if (std::optional<DesktopEntry> entry = parse(id, file.readAll(), locales))
                byId_.insert(id, *std::move(entry));
        }
    }

    // byId_ is walked in id order and insert replaces, so of several entries with the same
    // StartupWMClass the last id wins.
    for (const DesktopEntry& entry : std::as_const(byId_)) {
        if (entry.hidden)
            continue;
        if (!entry.startupWMClass.isEmpty())
            byStartupClass_.insert(entry.startupWMClass, entry.id);
        byLowerName_.insert(entry.id.toLower(), entry.id);
    }
    // The last dotted part ("org.keepassxc.KeePassXC" for a class "keepassxc")
    // never displaces a whole id.
    for (const DesktopEntry& entry : std::as_const(byId_)) {
        // Here the first id in order wins: with "a.Foo" and "b.Foo", "foo" leads to "a.Foo". An id
        // without a dot is its own last part and is already present.
        const QString last = entry.id.section(QLatin1Char('.'), -1).toLower();
        if (!entry.hidden && !byLowerName_.contains(last))
            byLowerName_.insert(last, entry.id);
    }
}

// Returns copies, which stay valid when a later lookup scans again.
QList<DesktopEntry> DesktopEntries::launchable()
{
    refresh();
    QList<DesktopEntry> entries;
    for (const DesktopEntry& entry : std::as_const(byId_)) {
        if (!entry.hidden && !entry.noDisplay)
            entries.append(entry);
    }
    return entries;
}
