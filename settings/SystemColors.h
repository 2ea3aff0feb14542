// The desktop's signal colours and label shades the settings window and the
// status menu draw with, beside the palette's own: orange for a warning, green
// for a granted permission, red for destruction.
#pragma once

#include "store/Palette.h"

namespace SystemColors {

inline const DynamicColor& orange()
{
    static const DynamicColor color = Palette::dyn(0xFF9500, 0xFF9F0A);
    return color;
}

inline const DynamicColor& green()
{
    static const DynamicColor color = Palette::dyn(0x28A745, 0x30D158);
    return color;
}

inline const DynamicColor& red()
{
    static const DynamicColor color = Palette::dyn(0xE5352B, 0xFF453A);
    return color;
}

// Section headers.
inline const DynamicColor& secondaryLabel()
{
    return Palette::sub();
}

// Greyed text: the ink, mostly transparent.
inline const DynamicColor& tertiaryLabel()
{
    static const DynamicColor color = [] {
        DynamicColor faded = Palette::ink();
        faded.light.setAlphaF(0.4f);
        faded.dark.setAlphaF(0.4f);
        return faded;
    }();
    return color;
}

}  // namespace SystemColors
