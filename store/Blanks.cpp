/*
 * Classifies blanks and line breaks and trims a text by either test.
 */
#include "store/Blanks.h"

#include <QChar>

namespace Blanks {

bool isBlank(char32_t c)
{
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isBlankOrBreak(char32_t c)
{
    const auto category = QChar::category(c);
    return isBlank(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85 || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// Returns a view into the caller's characters, not a copy. With isBlank, " a " gives begin 1 and
// end 2; an all-blank text gives an empty view.
QStringView trimmed(QStringView text, bool (*drop)(char32_t))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text[begin].unicode()))
        ++begin;
    while (end > begin && drop(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

}  // namespace Blanks
