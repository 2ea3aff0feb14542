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

// Each symbol the interface uses, to the freedesktop names that stand for it,
// best first. "-symbolic" variants are tried before each plain name.
const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> names = {
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find"), QStringLiteral("system-search")}},
        {QStringLiteral("pause.circle"), {QStringLiteral("media-playback-pause")}},
        {QStringLiteral("play.circle"), {QStringLiteral("media-playback-start")}},
        {QStringLiteral("gearshape"), {QStringLiteral("emblem-system"), QStringLiteral("preferences-system")}},
        {QStringLiteral("tray"), {QStringLiteral("mail-folder-inbox"), QStringLiteral("mail-inbox")}},
        {QStringLiteral("clock"), {QStringLiteral("document-open-recent"), QStringLiteral("appointment-soon")}},
        {QStringLiteral("clock.arrow.circlepath"), {QStringLiteral("document-open-recent")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add")}},
        {QStringLiteral("minus"), {QStringLiteral("list-remove")}},
        {QStringLiteral("character.cursor.ibeam"), {QStringLiteral("insert-text"), QStringLiteral("edit-rename")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash"), QStringLiteral("edit-delete")}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("format-justify-left")}},
        {QStringLiteral("link"), {QStringLiteral("insert-link")}},
        {QStringLiteral("photo"), {QStringLiteral("image-x-generic")}},
        {QStringLiteral("doc"), {QStringLiteral("text-x-generic"), QStringLiteral("x-office-document")}},
        {QStringLiteral("arrow.down.doc"), {QStringLiteral("edit-paste")}},
        {QStringLiteral("doc.on.clipboard"), {QStringLiteral("edit-paste")}},
        {QStringLiteral("textformat"), {QStringLiteral("format-text-plaintext"), QStringLiteral("format-text-rich")}},
        {QStringLiteral("wand.and.rays"), {QStringLiteral("tools-wizard")}},
        {QStringLiteral("pin"), {QStringLiteral("view-pin"), QStringLiteral("pin")}},
        {QStringLiteral("circle.fill"), {QStringLiteral("media-record")}},
        {QStringLiteral("scissors"), {QStringLiteral("edit-cut")}},
        {QStringLiteral("arrow.right.to.line"), {QStringLiteral("go-last")}},
        {QStringLiteral("textformat.size.smaller"), {QStringLiteral("format-font-size-less"), QStringLiteral("format-text-smaller")}},
        {QStringLiteral("list.number"), {QStringLiteral("view-list-ordered")}},
        {QStringLiteral("rectangle.bottomhalf.inset.filled"), {QStringLiteral("view-split-top-bottom")}},
        {QStringLiteral("exclamationmark.triangle"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("exclamationmark.triangle.fill"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("exclamationmark.circle.fill"), {QStringLiteral("dialog-error")}},
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("emblem-ok"), QStringLiteral("object-select")}},
        {QStringLiteral("hand.raised"), {QStringLiteral("changes-prevent"), QStringLiteral("security-high")}},
        {QStringLiteral("accessibility"), {QStringLiteral("preferences-desktop-accessibility")}},
        {QStringLiteral("app.dashed"), {QStringLiteral("application-x-executable")}},
        {QStringLiteral("power"), {QStringLiteral("system-shutdown")}},
        {QStringLiteral("keyboard"), {QStringLiteral("input-keyboard"), QStringLiteral("preferences-desktop-keyboard")}},
        {QStringLiteral("square.stack"), {QStringLiteral("edit-copy"), QStringLiteral("view-paged")}},
        {QStringLiteral("eye.slash"), {QStringLiteral("view-conceal")}},
    };
    return names;
}

// Without a desktop session Qt knows no theme; Adwaita, where installed, is the
// one every GTK desktop ships, so it backs whatever theme is current.
void ensureFallbackTheme()
{
    static const bool done = [] {
        const QString fallback = QIcon::fallbackThemeName();
        if (fallback.isEmpty() || fallback == QLatin1String("hicolor")) {
            const QString adwaita = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                QStringLiteral("icons/Adwaita/index.theme"));
            if (!adwaita.isEmpty())
                QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    Q_UNUSED(done);
}

QIcon themeIcon(const QString& symbol)
{
    ensureFallbackTheme();
    static QHash<QString, QIcon> found;
    const auto cached = found.constFind(symbol);
    if (cached != found.constEnd())
        return *cached;
    QIcon icon;
    for (const QString& name : themeNames(symbol)) {
        for (const QString& candidate : {name + QStringLiteral("-symbolic"), name}) {
            if (QIcon::hasThemeIcon(candidate)) {
                icon = QIcon::fromTheme(candidate);
                break;
            }
        }
        if (!icon.isNull())
            break;
    }
    found.insert(symbol, icon);
    return icon;
}

QPixmap render(const QString& symbol, int size, const QColor& tint, qreal ratio)
{
    const int device = qMax(1, qRound(size * ratio));
    QPixmap canvas(device, device);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QIcon icon = themeIcon(symbol);
        const QPixmap drawn = icon.isNull() ? QPixmap() : icon.pixmap(QSize(device, device), 1.0);
        if (!drawn.isNull()) {
            const QSize fitted = drawn.size().scaled(device, device, Qt::KeepAspectRatio);
            const QRect target((device - fitted.width()) / 2, (device - fitted.height()) / 2, fitted.width(), fitted.height());
            painter.drawPixmap(target, drawn);
        } else {
            SymbolDrawing::draw(painter, symbol, device);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(canvas.rect(), tint);
    }
    canvas.setDevicePixelRatio(ratio);
    return canvas;
}

}  // namespace

QStringList themeNames(const QString& symbol)
{
    return table().value(symbol);
}

bool fromTheme(const QString& symbol)
{
    return !themeIcon(symbol).isNull();
}

QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio)
{
    static QCache<QString, QPixmap> cache(1024);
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

QIcon fileIcon(const QString& path)
{
    ensureFallbackTheme();
    static const QMimeDatabase types;
    QIcon icon;
    if (QFileInfo(path).isDir()) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
    } else {
        const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    if (icon.isNull())
        icon = Symbols::icon(QStringLiteral("doc"), Qt::darkGray);
    return icon;
}

}  // namespace Symbols
