// The interface font: the desktop's font, backed by Noto Sans CJK JP so that
// Japanese text is set in Japanese glyph forms whatever the locale.
#pragma once

#include <QFont>

namespace Fonts {

// The interface font at a size in logical pixels (the design's points).
QFont ui(qreal pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace Fonts
