#include "store/SearchFold.h"

#include "store/Blanks.h"

#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace SearchFold {

QByteArray fold(QStringView text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Nearly every clip is plain ASCII; lower-casing is all it needs.
        QByteArray out(text.size(), Qt::Uninitialized);
        char* p = out.data();
        for (QChar c : text) {
            const char16_t u = c.unicode();
            *p++ = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
        }
        return out;
    }
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char32_t scalar = decomposed.at(i).isHighSurrogate() && i + 1 < decomposed.size()
            ? QChar::surrogateToUcs4(decomposed.at(i), decomposed.at(i + 1))
            : decomposed.at(i).unicode();
        const qsizetype width = scalar > 0xFFFF ? 2 : 1;
        const bool voicingMark = scalar == 0x3099 || scalar == 0x309A;
        if (QChar::category(scalar) != QChar::Mark_NonSpacing || voicingMark)
            kept.append(QStringView(decomposed).mid(i, width));
        i += width - 1;
    }
    // Composing again turns kana and voicing mark back into one character, so
    // that neither is a prefix of the other's bytes; nothing else composes,
    // since every other combining mark is gone.
    QString folded = kept.normalized(QString::NormalizationForm_C).toCaseFolded();
    // Qt folds case one character to one; the full folding also turns the
    // sharp s into "ss".
    folded.replace(QChar(0x00DF), QLatin1String("ss"));
    folded.replace(QChar(0x1E9E), QLatin1String("ss"));
    // The folded text is kept for every clip: converted in scratch room, then
    // copied at its own size, so no room given back leaves gaps between them.
    thread_local QByteArray scratch;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    scratch.resize(toUtf8.requiredSpace(folded.size()));
    const char* end = toUtf8.appendToBuffer(scratch.data(), folded);
    return QByteArray(scratch.constData(), end - scratch.constData());
}

}  // namespace SearchFold

FoldedText FoldedText::of(QStringView text)
{
    FoldedText folded{SearchFold::fold(text), {}};
    const auto* bytes = reinterpret_cast<const uchar*>(folded.bytes.constData());
    for (qsizetype i = 0; i + 1 < folded.bytes.size(); ++i) {
        const quint32 pair = (quint32(bytes[i]) << 8) | bytes[i + 1];
        const quint32 bit = (pair * 0x9E3779B1u) >> 23;  // 9 bits
        folded.pairs[bit >> 6] |= quint64(1) << (bit & 63);
    }
    return folded;
}

bool FoldedText::mayContain(const FoldedText& term) const
{
    for (size_t i = 0; i < pairs.size(); ++i) {
        if ((term.pairs[i] & pairs[i]) != term.pairs[i])
            return false;
    }
    return true;
}

namespace {

// Whether the UTF-8 text at `at` begins with a combining mark, that is, whether
// the character before it goes on there.
bool continuesCharacter(const char* at, const char* end)
{
    if (at >= end || uchar(*at) < 0x80)
        return false;
    const QString next = QString::fromUtf8(at, std::min<qsizetype>(4, end - at));
    if (next.isEmpty())
        return false;
    const char32_t scalar = next.at(0).isHighSurrogate() && next.size() > 1 ? QChar::surrogateToUcs4(next.at(0), next.at(1)) : next.at(0).unicode();
    const QChar::Category category = QChar::category(scalar);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

}  // namespace

bool FoldedText::contains(const FoldedText& term) const
{
    if (!mayContain(term))
        return false;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const char* from = begin;
    while (const void* found = ::memmem(from, size_t(end - from), term.bytes.constData(), size_t(term.bytes.size()))) {
        const char* hit = static_cast<const char*>(found);
        if (!continuesCharacter(hit + term.bytes.size(), end))
            return true;
        from = hit + 1;
    }
    return false;
}

namespace SearchFold {

QList<QStringView> terms(QStringView query)
{
    return Blanks::trimmed(query, Blanks::isBlank).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

namespace {

char32_t scalarAt(QStringView text, qsizetype at)
{
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return text.at(at).unicode();
}

// Whether the code point goes with the character before it when folded: a
// combining mark, or a half-width voicing mark, which folds into its kana.
bool joinsPrevious(char32_t scalar)
{
    const QChar::Category category = QChar::category(scalar);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing || scalar == 0xFF9E || scalar == 0xFF9F;
}

}  // namespace

QList<std::pair<qsizetype, qsizetype>> matches(QStringView text, const QList<QStringView>& terms)
{
    // Each character is folded with the marks that go with it, apart from the
    // others, so that every folded byte is known to come from one character.
    QByteArray folded;
    QList<qsizetype> textStarts;
    QList<qsizetype> byteStarts;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at + (scalarAt(text, at) > 0xFFFF ? 2 : 1);
        while (end < text.size() && joinsPrevious(scalarAt(text, end)))
            end += scalarAt(text, end) > 0xFFFF ? 2 : 1;
        textStarts.append(at);
        byteStarts.append(folded.size());
        folded += fold(text.mid(at, end - at));
        at = end;
    }
    textStarts.append(text.size());
    byteStarts.append(folded.size());

    // The character whose folded bytes hold the byte.
    const auto characterOf = [&](qsizetype byte) {
        return qsizetype(std::upper_bound(byteStarts.cbegin(), byteStarts.cend(), byte) - byteStarts.cbegin()) - 1;
    };
    QList<std::pair<qsizetype, qsizetype>> found;
    for (const QStringView term : terms) {
        const QByteArray needle = fold(term);
        if (needle.isEmpty())
            continue;
        for (qsizetype hit = folded.indexOf(needle); hit >= 0; hit = folded.indexOf(needle, hit + 1)) {
            const qsizetype end = hit + needle.size();
            if (continuesCharacter(folded.constData() + end, folded.constData() + folded.size()))
                continue;
            const qsizetype first = characterOf(hit);
            const qsizetype last = characterOf(end - 1);
            found.append({textStarts.at(first), textStarts.at(last + 1) - textStarts.at(first)});
        }
    }
    std::sort(found.begin(), found.end());
    QList<std::pair<qsizetype, qsizetype>> joined;
    for (const auto& range : std::as_const(found)) {
        if (!joined.isEmpty() && range.first <= joined.last().first + joined.last().second) {
            auto& last = joined.last();
            last.second = std::max(last.first + last.second, range.first + range.second) - last.first;
        } else {
            joined.append(range);
        }
    }
    return joined;
}

}  // namespace SearchFold
