// Blank characters at the ends of a text, as searching and tidying pasted text
// both trim them. Every one of them is in the Basic Multilingual Plane, so a
// text is walked in UTF-16 units.
#pragma once

#include <QStringView>

namespace Blanks {

// Tab and every space separator (Zs), U+3000 among them: the blanks within a line.
bool isBlank(char32_t c);
// A blank or a line break of any kind.
bool isBlankOrBreak(char32_t c);
// The text without the leading and trailing characters `drop` holds for.
QStringView trimmed(QStringView text, bool (*drop)(char32_t));

}  // namespace Blanks
