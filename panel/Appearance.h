// The panel's colours as a widget draws them: dark when the widget's palette has
// a dark window colour. Following the palette means a whole panel turns light or
// dark with the desktop, or when its palette is set from code.
#pragma once

#include "store/Palette.h"

#include <QPalette>
#include <QWidget>

namespace Appearance {

inline bool dark(const QWidget& widget)
{
    return Palette::isDark(widget.palette());
}

inline QColor color(const QWidget& widget, const DynamicColor& dynamic)
{
    return dynamic.resolve(dark(widget));
}

// A palette whose window colour gives the appearance asked for.
QPalette palette(bool dark);

}  // namespace Appearance
