/*
 * Turns symbol names into tinted pixmaps and icons, and finds the desktop's own icons for names
 * and files. A drawn symbol goes from icon through pixmap, which keeps a cache, to render; a
 * desktop icon goes from fileIcon through themed, which sets up Qt's icon search before its first
 * theme lookup. When the theme has nothing for a file, fileIcon falls back to the drawn symbols.
 * The caches are static and have no lock, so calls belong on the GUI thread.
 */
#include "platform/Symbols.h"

#include "platform/SymbolDrawing.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

namespace Symbols {

namespace {

// Qt searches the current theme and hicolor, then the fallback paths. Without a
// desktop session the current theme is hicolor (or none at all, and no search
// path, on Qt's offscreen platform), which holds application icons only, and Qt
// 6.4 then never consults its fallback theme: Adwaita, which every GTK desktop
// ships and GTK itself falls back to, becomes the theme instead. Applications
// that install a plain image put it in a pixmaps folder.
QStringList dataFolders(const QString& name)
{
    return QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, name, QStandardPaths::LocateDirectory);
}

void appendMissing(QStringList& list, const QStringList& more)
{
    for (const QString& item : more) {
        if (!list.contains(item))
            list.append(item);
    }
}

void prepareThemeLookup()
{
    // A static's initialiser runs once, so the paths and the theme name are set at the first
    // lookup and left alone afterwards.
    static const bool done = [] {
        QStringList themePaths = QIcon::themeSearchPaths();
        appendMissing(themePaths, dataFolders(QStringLiteral("icons")));
        QIcon::setThemeSearchPaths(themePaths);
        const QString current = QIcon::themeName();
        if (current.isEmpty() || current == QLatin1String("hicolor")) {
            const bool adwaita = !QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/Adwaita/index.theme")).isEmpty();
            QIcon::setThemeName(adwaita ? QStringLiteral("Adwaita") : QStringLiteral("hicolor"));
        }
        QStringList fallbackPaths = QIcon::fallbackSearchPaths();
        appendMissing(fallbackPaths, dataFolders(QStringLiteral("pixmaps")));
        QIcon::setFallbackSearchPaths(fallbackPaths);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap render(const QString& symbol, int size, const QColor& tint, qreal ratio)
{
    // Size 16 at ratio 1.5 gives 24 device pixels. The minimum of 1 avoids a null pixmap, which
    // cannot be painted on.
    const int device = qMax(1, qRound(size * ratio));
    QPixmap canvas(device, device);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolDrawing::draw(painter, symbol, device);
        // SourceIn keeps the coverage already drawn and replaces its colour, so the black shape
        // takes the tint and keeps its smooth edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(canvas.rect(), tint);
    }
    // Set after drawing, so that the painting above counts in device pixels.
    canvas.setDevicePixelRatio(ratio);
    return canvas;
}

}  // namespace

QStringList names()
{
    return SymbolDrawing::names();
}

bool isDrawn(const QString& symbol)
{
    static const QStringList all = names();
    return all.contains(symbol);
}

QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio)
{
    // Entries have the default cost of 1, so this holds up to 1024 pixmaps.
    static QCache<QString, QPixmap> cache(1024);
    // Opaque red trash at size 16 and ratio 1 has the key "trash|16|ffff0000|1".
    const QString key = symbol + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
        + QString::number(tint.rgba(), 16) + QLatin1Char('|') + QString::number(devicePixelRatio);
    if (const QPixmap* hit = cache.object(key))
        return *hit;
    const QPixmap made = render(symbol, size, tint, devicePixelRatio);
    cache.insert(key, new QPixmap(made));
    return made;
}

QIcon icon(const QString& symbol, const QColor& tint)
{
    QIcon result;
    for (const int size : {16, 22, 32})
        result.addPixmap(pixmap(symbol, size, tint));
    return result;
}

QIcon themed(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isAbsolute()) {
        const QIcon file(name);
        // A QIcon made from an unreadable image need not be null, so a pixmap is requested to
        // prove that it loads.
        return QFileInfo::exists(name) && !file.pixmap(32).isNull() ? file : QIcon();
    }
    prepareThemeLookup();
    static QHash<QString, QIcon> found;
    const auto cached = found.constFind(name);
    if (cached != found.constEnd())
        return *cached;
    const QIcon icon = QIcon::fromTheme(name);
    // Null icons are stored too, so a missing name is searched for once.
    found.insert(name, icon);
    return icon;
}

QIcon fileIcon(const QString& path)
{
    static const QMimeDatabase types;
    const QColor ink(Qt::darkGray);
    if (QFileInfo(path).isDir()) {
        const QIcon folder = themed(QStringLiteral("folder"));
        return folder.isNull() ? icon(QStringLiteral("folder"), ink) : folder;
    }
    const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The specific name goes first: for a PNG, image-png and then image-x-generic.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QIcon found = themed(name);
        if (!found.isNull())
            return found;
    }
    return icon(type.name().startsWith(QLatin1String("image/")) ? QStringLiteral("photo") : QStringLiteral("doc"), ink);
}

}  // namespace Symbols
