// The symbol images the interface names ("magnifyingglass", "trash", ...),
// drawn by the program itself so they look the same under every icon theme,
// and the desktop's own icons for applications and file types.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Symbols {

// Every symbol the program can draw.
QStringList names();
// True when the symbol has a drawing of its own; any other name shows a generic mark.
bool isDrawn(const QString& symbol);
// The symbol at size × size logical pixels, recoloured with the tint. Cached.
QPixmap pixmap(const QString& symbol, int size, const QColor& tint, qreal devicePixelRatio = 1.0);
// The symbol as an icon for menus and buttons, recoloured with the tint.
QIcon icon(const QString& symbol, const QColor& tint);
// The desktop's icon with this name (a desktop entry's Icon=: a theme name or an
// absolute path), looked up in the icon theme, hicolor and the pixmaps folders
// even when the desktop sets no theme. Null when none has it.
QIcon themed(const QString& name);
// The desktop's icon for a file: a folder's, or its type's by the name alone
// (the file is not read); the drawn folder, photo or doc symbol when the theme
// has none. Never null.
QIcon fileIcon(const QString& path);

}  // namespace Symbols
