/*
 * Builds colours from 0xRRGGBB numbers and hands out the pigments and the light and dark interface
 * pairs. The list and the pairs are function-local statics, made on the first call, so references
 * to them stay valid while the program runs.
 */
#include "store/Palette.h"

#include <QPalette>

namespace Palette {

QColor hex(quint32 rgb)
{
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

DynamicColor dyn(quint32 light, quint32 dark)
{
    return {hex(light), hex(dark)};
}

const QList<QColor>& pigments()
{
    static const QList<QColor> colors = {
        hex(0xB07A2C), hex(0xA3523C), hex(0x4C6478), hex(0x63764E), hex(0x8A6A4E), hex(0x6A5878),
    };
    return colors;
}

QColor pigment(qint64 index)
{
    // In C++ the result of % takes the sign of the dividend, hence the added count and second %:
    // -1 gives -1, then 5, and 7 gives 1. The list needs at least pigmentCount entries, or at()
    // would run past its end.
    const qint64 wrapped = ((index % pigmentCount) + pigmentCount) % pigmentCount;
    return pigments().at(wrapped);
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

#define HANEPO_DYNAMIC_COLOR(name, light, dark) \
    const DynamicColor& name() \
    { \
        static const DynamicColor color = dyn(light, dark); \
        return color; \
    }

HANEPO_DYNAMIC_COLOR(paper, 0xF5F4F0, 0x0F0D07)
HANEPO_DYNAMIC_COLOR(surface, 0xFFFEFB, 0x211D14)
HANEPO_DYNAMIC_COLOR(surface2, 0xEFECE5, 0x2B2619)
HANEPO_DYNAMIC_COLOR(ink, 0x1D1A15, 0xEFE8DA)
HANEPO_DYNAMIC_COLOR(inkMid, 0x5B554A, 0xA89E8B)
HANEPO_DYNAMIC_COLOR(sub, 0x68645D, 0x9F988A)
HANEPO_DYNAMIC_COLOR(line, 0xE2DED4, 0x36301F)
HANEPO_DYNAMIC_COLOR(line2, 0xD8D3C7, 0x443D2B)
HANEPO_DYNAMIC_COLOR(accent, 0xB06F26, 0xD59A4D)
HANEPO_DYNAMIC_COLOR(accentWash, 0xF0E4D1, 0x362A19)
HANEPO_DYNAMIC_COLOR(warn, 0xB0522A, 0xD9825A)

#undef HANEPO_DYNAMIC_COLOR

}  // namespace Palette
