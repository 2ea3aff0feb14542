/*
 * Converts between UTF-16 strings and a UTF-8 form that can also carry lone surrogates, and checks
 * bytes that claim to be in that form. Both directions count first and then fill a buffer of
 * exactly that size, so the counting and the writing must agree on every character. Bytes from
 * outside enter through fromUtf8(), which validates them; decode() relies on that and checks
 * nothing itself. Each string has a single byte form, which lets equality compare bytes.
 */
#include "store/Utf8Text.h"

#include <algorithm>

namespace {

// The length of the sequence a lead byte starts, or 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    // Continuation bytes (0x80 to 0xBF) and bytes above 0xF4 start nothing. 0xC0 and 0xC1 still
    // give 2 here; wellFormed() turns them down as overlong.
    return lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead <= 0xF4 ? 4 : 0;
}

// The UTF-16 units of well-formed bytes: one per sequence, two for one of four bytes.
qsizetype unitCount(std::string_view bytes)
{
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing. One ASCII letter, one two-byte letter and one four-byte
        // character are 7 bytes and give 1 + 1 + 2 = 4 units.
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

}  // namespace

Utf8Text::Utf8Text(const QString& text)
{
    // Counted first, so a long history's texts are each allocated at their own size.
    qsizetype size = 0;
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin; p != end; ++p) {
        if (*p < 0x80)
            size += 1;
        else if (*p < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(*p) && p + 1 != end && QChar::isLowSurrogate(p[1]))
            size += 4, ++p;
        else
            size += 3;  // a lone surrogate too
    }
    // Left unfilled, so the loop below has to take the same branches as the counting loop, or it
    // would write past the end or leave bytes unset.
    bytes_ = QByteArray(size, Qt::Uninitialized);
    char* out = bytes_.data();
    for (const char16_t* p = begin; p != end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
            // Also steps over the low surrogate. The pair D83D DE00 becomes U+1F600, written as F0
            // 9F 98 80.
            c = QChar::surrogateToUcs4(char16_t(c), *++p);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
}

bool Utf8Text::wellFormed(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const e = s + bytes.size();
    while (s != e) {
        if (*s < 0x80) {
            ++s;
            continue;
        }
        const int length = sequenceLength(*s);
        // The length test keeps the loop below from reading past the end when the last sequence is
        // cut off.
        if (length == 0 || e - s < length)
            return false;
        // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
        // 4.
        char32_t scalar = *s & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return false;
            scalar = (scalar << 6) | (s[i] & 0x3F);
        }
        // Indexed by length, the least value that needs so many bytes: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong. Surrogate values pass on purpose.
        static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (scalar < smallest[length] || scalar > 0x10FFFF)
            return false;
        s += length;
    }
    return true;
}

std::optional<Utf8Text> Utf8Text::fromUtf8(std::string_view bytes)
{
    if (!wellFormed(bytes))
        return std::nullopt;
    // Surrogates given one by one may make a pair, which has a form of its own:
    // every string has one form, so equal texts compare equal.
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    // In well-formed bytes 0xED is always a lead byte, and a next byte from 0xA0 up means a
    // surrogate. Going through a QString joins ED A0 BD ED B8 80 into F0 9F 98 80; a surrogate
    // without a partner comes back unchanged.
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        if (u[i] == 0xED && u[i + 1] >= 0xA0)
            return Utf8Text(decode(bytes));
    }
    return Utf8Text(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// The bytes must be well formed: the unit count sizes the buffer, and a byte that starts no
// sequence would have length 0 and never be stepped over.
QString Utf8Text::decode(std::string_view bytes)
{
    QString text(unitCount(bytes), Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(text.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const e = s + bytes.size();
    while (s != e) {
        if (*s < 0x80) {
            *o++ = *s++;
            continue;
        }
        const int length = sequenceLength(*s);
        char32_t scalar = *s & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            scalar = (scalar << 6) | (s[i] & 0x3F);
        s += length;
        if (scalar >= 0x10000) {
            *o++ = QChar::highSurrogate(scalar);
            *o++ = QChar::lowSurrogate(scalar);
        } else {
            *o++ = char16_t(scalar);  // a lone surrogate comes back as itself
        }
    }
    return text;
}

QString Utf8Text::toString() const
{
    return decode(std::string_view(bytes_.constData(), size_t(bytes_.size())));
}

// Walks whole sequences until enough units are counted, then decodes just that part. If a
// four-byte character comes first, left(1) returns both of its units; zero units give an empty
// string.
QString Utf8Text::left(qsizetype units) const
{
    qsizetype end = 0;
    for (qsizetype counted = 0; end < bytes_.size() && counted < units;) {
        const int length = sequenceLength(static_cast<unsigned char>(bytes_[end]));
        counted += length == 4 ? 2 : 1;
        end += std::max(length, 1);
    }
    return decode(std::string_view(bytes_.constData(), size_t(end)));
}
