/*
 * Pure text functions behind one switch: apply picks the clean-up for a Tidy value, and each
 * clean-up returns a new string, leaving its input alone. Trimming and joining work line by line
 * and leave the final notion of a blank to Blanks, while the half-width conversion maps single
 * characters. A new case has to be added to the list, the raw range and all three switches
 * together.
 */
#include "paste/Tidy.h"

#include "store/Blanks.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString trim(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0) {
            const QChar last = line[end - 1];
            // Cutting the carriage return turns CRLF endings into plain LF. Only line ends are cut
            // here, so indentation inside the text survives.
            if (last != u' ' && last != u'\t' && last != u'\r' && last != u'\u3000')
                break;
            --end;
        }
        line.truncate(end);
    }
    return Blanks::trimmed(lines.join(QLatin1Char('\n')), Blanks::isBlankOrBreak).toString();
}

bool endsSentence(char32_t c)
{
    // The range check must come before the cast: U+012C cut to one byte would be 0x2C, a comma.
    return c < 0x80 && QByteArrayView(",.;:!?)").contains(char(c));
}

bool isAsciiAlphanumeric(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

char32_t firstScalar(const QString& text)
{
    // The text must not be empty; join skips empty pieces before calling this.
    return text.toUcs4().constFirst();
}

char32_t lastScalar(const QString& text)
{
    // A character beyond the BMP ends in a low surrogate, so both halves are combined; the text
    // must not be empty here either.
    const QChar last = text.back();
    if (last.isLowSurrogate() && text.size() >= 2)
        return QChar::surrogateToUcs4(text[text.size() - 2], last);
    return last.unicode();
}

QString join(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString result;
    for (const QString& piece : unified.split(QLatin1Char('\n'))) {
        const QString stripped = Blanks::trimmed(piece, Blanks::isBlank).toString();
        if (stripped.isEmpty())
            continue;
        if (!result.isEmpty()) {
            const char32_t before = lastScalar(result);
            const char32_t after = firstScalar(stripped);
            // A space goes in only between ASCII neighbours, so Japanese lines close up. "foo" and
            // "bar" give "foo bar", "foo" and "(bar" give "foo(bar", and "foo," and "(bar" give
            // "foo, (bar".
            if (before <= 0x7F && after <= 0x7F && (isAsciiAlphanumeric(after) || endsSentence(before)))
                result += QLatin1Char(' ');
        }
        result += stripped;
    }
    return result;
}

QString halfwidth(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        // Full-width digits, capitals and small letters sit 0xFEE0 above their ASCII forms: U+FF21
        // becomes 0x41, "A". Full-width punctuation and kana stay as they are.
        if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
            c = QChar(char16_t(u - 0xFEE0));
    }
    return result;
}

}  // namespace

namespace Tidies {

const QList<Tidy>& allCases()
{
    static const QList<Tidy> cases = {Tidy::trim, Tidy::join, Tidy::halfwidth};
    return cases;
}

std::optional<Tidy> fromRaw(int raw)
{
    // The bounds mirror the enumerator values, so 0 or an unknown number gives no tidy instead of
    // an invalid enum value.
    if (raw >= 1 && raw <= 3)
        return Tidy(raw);
    return std::nullopt;
}

QString name(Tidy tidy)
{
    switch (tidy) {
    case Tidy::trim: return QCoreApplication::translate("Tidy", "前後の空白を取る");
    case Tidy::join: return QCoreApplication::translate("Tidy", "改行をつなぐ");
    case Tidy::halfwidth: return QCoreApplication::translate("Tidy", "全角英数を半角に");
    }
    return {};
}

QString symbol(Tidy tidy)
{
    switch (tidy) {
    case Tidy::trim: return QStringLiteral("scissors");
    case Tidy::join: return QStringLiteral("arrow.right.to.line");
    case Tidy::halfwidth: return QStringLiteral("textformat.size.smaller");
    }
    return {};
}

QString apply(Tidy tidy, const QString& text)
{
    switch (tidy) {
    case Tidy::trim: return trim(text);
    case Tidy::join: return join(text);
    case Tidy::halfwidth: return halfwidth(text);
    }
    // A value outside the enumerators leaves the text unchanged, so applies reports false for it.
    return text;
}

}  // namespace Tidies
