// Where a wrapped line may end when text wraps at any character: never just
// before a character that must not begin a line, as Japanese typesetting has
// it for closing brackets, "。", "、", small kana, prolonged sound marks and
// the like (those the Unicode line-breaking rules never break before).
#pragma once

#include <QString>

namespace LineBreaks {

// Whether the character at `position` may begin a line.
bool mayBeginLine(const QString& text, qsizetype position);
// How many of the `fits` characters from `start` to put on the line: fewer
// when the character after them may not begin a line, so that it moves down
// with the one before it. Never less than one.
qsizetype lineLength(const QString& text, qsizetype start, qsizetype fits);

}  // namespace LineBreaks
