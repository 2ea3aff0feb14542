#include "platform/Fonts.h"

#include <QGuiApplication>

namespace Fonts {

QFont ui(qreal pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    QStringList families = font.families();
    if (families.isEmpty())
        families.append(font.family());
    // Han characters shared with Chinese would otherwise take whichever CJK face
    // fontconfig ranks first.
    families.append(QStringLiteral("Noto Sans CJK JP"));
    font.setFamilies(families);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

}  // namespace Fonts
