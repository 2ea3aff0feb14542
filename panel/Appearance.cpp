/*
 * Builds the whole widget palette for one appearance by resolving each colour pair to its dark or
 * light side, so that standard controls match the cards, which read their appearance back from the
 * window colour set here.
 */
#include "panel/Appearance.h"

namespace Appearance {

QPalette palette(bool dark)
{
    const auto pick = [dark](const DynamicColor& c) { return c.resolve(dark); };
    // Bevels, frames and disabled colours are worked out from the button and
    // window colours, so that standard controls read in either appearance.
    QPalette result(pick(Palette::surface()), pick(Palette::paper()));
    result.setColor(QPalette::Window, pick(Palette::paper()));
    result.setColor(QPalette::WindowText, pick(Palette::ink()));
    result.setColor(QPalette::Base, pick(Palette::surface()));
    result.setColor(QPalette::AlternateBase, pick(Palette::surface2()));
    result.setColor(QPalette::Text, pick(Palette::ink()));
    result.setColor(QPalette::Button, pick(Palette::surface()));
    result.setColor(QPalette::ButtonText, pick(Palette::ink()));
    result.setColor(QPalette::PlaceholderText, pick(Palette::sub()));
    result.setColor(QPalette::ToolTipBase, pick(Palette::surface()));
    result.setColor(QPalette::ToolTipText, pick(Palette::ink()));
    result.setColor(QPalette::Highlight, pick(Palette::accent()));
    result.setColor(QPalette::HighlightedText, pick(Palette::paper()));
    // Must follow the calls above: setColor() without a group writes every group, so it would
    // overwrite these disabled colours. Greyed text then takes the same tone as placeholders.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        result.setColor(QPalette::Disabled, role, pick(Palette::sub()));
    return result;
}

}  // namespace Appearance
