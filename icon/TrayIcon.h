// The tray's image: the monochrome template drawn for the tray it sits on.
// A desktop that states its colour scheme gets a light or dark image; on any
// other the image carries a light halo round a dark mark, so it reads on light
// and dark trays alike. Paused is the same image at a lower opacity, dimmer on
// every tray.
#pragma once

#include "platform/ColorScheme.h"

#include <QIcon>
#include <QImage>

namespace TrayIcon {

QImage image(ColorScheme::Preference scheme, bool paused, qreal devicePixelRatio = 1);
QIcon icon(ColorScheme::Preference scheme, bool paused);

}  // namespace TrayIcon
