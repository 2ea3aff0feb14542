#include "icon/TrayIcon.h"

#include "icon/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace TrayIcon {

namespace {

const QColor darkInk = AppIcon::color(0x1D1A15);
const QColor lightInk = AppIcon::color(0xF5F4F0);
constexpr qreal pausedOpacity = 0.4;

// The dark mark over a light copy of itself spread by about one point.
QImage haloed(qreal ratio)
{
    const QImage mark = AppIcon::menuImage(ratio, darkInk);
    const QImage halo = AppIcon::menuImage(ratio, lightInk);
    QImage image(mark.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const qreal reach = 1.0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            painter.drawImage(QPointF(dx * reach, dy * reach), halo);
    }
    painter.drawImage(QPointF(0, 0), mark);
    return image;
}

}  // namespace

QImage image(ColorScheme::Preference scheme, bool paused, qreal devicePixelRatio)
{
    QImage drawn;
    switch (scheme) {
    case ColorScheme::Preference::dark: drawn = AppIcon::menuImage(devicePixelRatio, lightInk); break;
    // A light scheme says nothing of the tray's own colour: GNOME keeps its top
    // bar dark with light applications, so the dark mark keeps its light halo.
    case ColorScheme::Preference::light:
    case ColorScheme::Preference::none: drawn = haloed(devicePixelRatio); break;
    }
    if (!paused)
        return drawn;
    QImage dimmed(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    dimmed.setDevicePixelRatio(devicePixelRatio);
    dimmed.fill(Qt::transparent);
    QPainter painter(&dimmed);
    painter.setOpacity(pausedOpacity);
    painter.drawImage(QPointF(0, 0), drawn);
    painter.end();
    dimmed.setText(QStringLiteral("Description"), drawn.text(QStringLiteral("Description")));
    return dimmed;
}

QIcon icon(ColorScheme::Preference scheme, bool paused)
{
    QIcon result;
    for (const qreal ratio : {1.0, 2.0})
        result.addPixmap(QPixmap::fromImage(image(scheme, paused, ratio)));
    return result;
}

}  // namespace TrayIcon
