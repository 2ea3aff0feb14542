// The symbol images the interface names ("magnifyingglass", "trash", ...) as
// icons of the installed freedesktop theme. A symbol the theme lacks is drawn,
// so no icon is ever blank; every image can be recoloured.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Symbols {

// The theme icon names tried for a symbol, in order; empty for an unknown one.
QStringList themeNames(const QString& symbol);
// True when the theme has an icon for the symbol, false when it is drawn.
bool fromTheme(const QString& symbol);
// The symbol at size × size logical pixels, recoloured with the tint. Cached.
QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio = 1.0);
// The symbol as an icon for menus and buttons, recoloured with the tint.
QIcon icon(const QString& symbol, const QColor& tint);
// The desktop's icon for a file: a folder's, or its type's by the name alone
// (the file is not read), else the "doc" symbol. Never null.
QIcon fileIcon(const QString& path);

}  // namespace Symbols
