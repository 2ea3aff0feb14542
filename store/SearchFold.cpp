#include "store/SearchFold.h"

#include <QString>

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
    return kept.toCaseFolded().toUtf8();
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

bool FoldedText::contains(const FoldedText& term) const
{
    return mayContain(term) && ::memmem(bytes.constData(), size_t(bytes.size()), term.bytes.constData(), size_t(term.bytes.size())) != nullptr;
}
