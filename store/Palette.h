// The colours of the program: six pinboard pigments, the same in light and dark,
// and eleven interface colours that follow the appearance.
#pragma once

#include <QColor>
#include <QList>

class QPalette;

// A colour with a light and a dark value, resolved each time it is drawn.
struct DynamicColor {
    QColor light;
    QColor dark;

    QColor resolve(bool darkAppearance) const { return darkAppearance ? dark : light; }
    bool operator==(const DynamicColor&) const = default;
};

namespace Palette {

inline constexpr int pigmentCount = 6;

QColor hex(quint32 rgb);
DynamicColor dyn(quint32 light, quint32 dark);

const QList<QColor>& pigments();
// The pigment of a board colour index; any index, negative ones too, gives one of the six.
QColor pigment(qint64 index);

// Dark when the palette's window colour is dark.
bool isDark(const QPalette& palette);

const DynamicColor& paper();
const DynamicColor& surface();
const DynamicColor& surface2();
const DynamicColor& ink();
const DynamicColor& inkMid();
const DynamicColor& sub();
const DynamicColor& line();
const DynamicColor& line2();
const DynamicColor& accent();
const DynamicColor& accentWash();
const DynamicColor& warn();

}  // namespace Palette
