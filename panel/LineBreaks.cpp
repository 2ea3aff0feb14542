/*
 * Shifts a wrap point back until the next line starts with a permitted character. mayBeginLine()
 * keeps its answers in a shared table without a lock, so calls must not run on several threads at
 * once.
 */
#include "panel/LineBreaks.h"

#include <QHash>
#include <QTextBoundaryFinder>

namespace LineBreaks {

namespace {

bool endsParagraph(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

bool mayBeginLine(const QString& text, qsizetype position)
{
    if (position <= 0 || position >= text.size() || endsParagraph(text.at(position - 1)))
        return true;
    // A break here would split a surrogate pair.
    if (text.at(position).isLowSurrogate())
        return false;
    // After an ideograph the rules break before anything that may begin a line.
    const qsizetype width = text.at(position).isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(position, width);
    static QHash<QString, bool> known;
    const auto found = known.constFind(character);
    if (found != known.constEnd())
        return *found;
    // Position 1 lies between the two characters. The real neighbours play no part, so one answer
    // per character can be kept.
    const QString probe = QStringLiteral("あ") + character;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, probe);
    breaks.setPosition(1);
    const bool may = breaks.isAtBoundary();
    known.insert(character, may);
    return may;
}

qsizetype lineLength(const QString& text, qsizetype start, qsizetype fits)
{
    qsizetype length = fits;
    // For "あい。う" with 2 fitting, "。" would start the next line, so the length drops to 1 and "い"
    // moves down too.
    while (length > 1 && !mayBeginLine(text, start + length))
        --length;
    // When no earlier break is allowed either, the line is filled as if there were no rule.
    return mayBeginLine(text, start + length) ? length : fits;
}

}  // namespace LineBreaks
