// Reading the history document: a strict JSON reader that builds the clips
// directly. Any fault anywhere rejects the whole document.
#include "store/Document.h"
#include "store/PayloadName.h"

#include <QHash>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Walks the bytes once with a single cursor, `p`. Each method reads its piece at the cursor and
// answers false on a fault, which the callers pass straight up to document(). After such a failure
// the cursor may stand anywhere; only take() and word() promise to leave it in place, and the
// optional values rely on that to try null first. The bytes and the head are not owned and must
// outlive the reader.
class Reader {
public:
    // With `releasable`, the pages of `bytes` already read are given back to the
    // system while reading: nothing reads them again.
    Reader(const QByteArray& bytes, bool releasable, const DocumentCodec::Head& head)
        : p(bytes.constData())
        , end(bytes.constData() + bytes.size())
        , released(releasable ? p : nullptr)
        , head(head)
    {
    }

    // Accepts the two arrays in either order and passes over other members. A repeated "clips" or
    // "boards" starts its list afresh, so the last one counts.
    std::optional<Document> document()
    {
        Document document;
        bool haveClips = false;
        bool haveBoards = false;
        const bool ok = object([&](std::string_view key) {
            if (key == "clips") {
                haveClips = true;
                document.clips.clear();
                const bool read = array([&] {
                    Clip clip;
                    // `this->` is needed because the local clip hides the method of the same name.
                    if (!this->clip(clip))
                        return false;
                    document.clips.append(std::move(clip));
                    // The size grows by one per clip, so it equals the count once in a pass. A
                    // count of 0 never matches here and leaves the handing over to the end of the
                    // array.
                    if (document.clips.size() == head.count)
                        giveHead(document.clips);
                    release();
                    // Asked after every clip. Answering false here fails the array, and with it
                    // the whole document, which is how an abandoned read ends.
                    return !head.abandoned || !head.abandoned();
                });
                // Covers a history shorter than the count, and an empty one; when the head has
                // already gone out, giveHead does nothing.
                if (read)
                    giveHead(document.clips);
                return read;
            }
            if (key == "boards") {
                haveBoards = true;
                document.boards.clear();
                return array([&] {
                    Board board;
                    if (!this->board(board))
                        return false;
                    document.boards.append(std::move(board));
                    return true;
                });
            }
            return skipValue(0);
        });
        skipBlanks();
        // Anything but blanks after the closing brace leaves `p` short of the end and rejects the
        // document, as does a missing array.
        if (!ok || p != end || !haveClips || !haveBoards)
            return std::nullopt;
        // Growing by doubling left up to half of it unused.
        document.clips.squeeze();
        return document;
    }

private:
    // The flag makes this happen once at most, even when a second "clips" array is read.
    void giveHead(const ClipList& clips)
    {
        if (head.reached && !headGiven) {
            headGiven = true;
            head.reached(clips);
        }
    }

    // Called only between clips. The places that step back, in integer() and span(), stay within a
    // single value, so they never return to released pages.
    void release()
    {
        static const auto pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        constexpr std::uintptr_t step = std::uintptr_t(4) << 20;
        if (!released)
            return;
        // Rounds the start up and the end down to whole pages, so bytes outside the range that was
        // read are untouched. With 4096-byte pages, 0x1010 becomes 0x2000 and 0x402fff becomes
        // 0x402000.
        const auto from = (std::uintptr_t(released) + pageSize - 1) & ~(pageSize - 1);
        const auto to = std::uintptr_t(p) & ~(pageSize - 1);
        // Waits until at least 4 MiB can go at once, sparing a system call per clip. In the
        // example above exactly 4 MiB are ready, so they are released.
        if (to < from + step)
            return;
        // Page-aligned and inside the bytes, which this reader alone holds: the
        // pages read as zeros afterwards, and nothing before `p` is read again.
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        released = reinterpret_cast<const char*>(to);
    }

    // One bit per required member, so that a single comparison shows whether all were met.
    // Optional members have no bit.
    enum Field : unsigned { fId = 1, fKind = 2, fText = 4, fSig = 8, fDate = 16, fName = 32, fColor = 64 };

    // The members may come in any order. Required ones reject null, since their readers expect a
    // string or a number, while optional ones take null as absent.
    bool clip(Clip& clip)
    {
        unsigned seen = 0;
        const bool ok = object([&](std::string_view key) {
            // The comma sets the bit and then yields the result of the reading. A bit set for a
            // bad value does no harm, because the false result fails the object anyway.
            if (key == "id")
                return (seen |= fId, uuid(clip.id));
            if (key == "kind") {
                QString text;
                if (!string(text))
                    return false;
                const auto kind = kindFromText(text);
                seen |= fKind;
                // An unknown kind rejects the clip, and thereby the document; the comma expression
                // turns the assignment into true.
                return kind && (clip.kind = *kind, true);
            }
            if (key == "text")
                return (seen |= fText, text(clip.text));
            if (key == "sig")
                return (seen |= fSig, text(clip.sig));
            if (key == "date")
                return (seen |= fDate, number(clip.date));
            if (key == "rich")
                return optionalString(clip.rich);
            if (key == "image")
                return optionalString(clip.image);
            if (key == "app")
                return optionalSharedString(clip.app);
            if (key == "appName")
                return optionalSharedString(clip.appName);
            if (key == "title")
                return optionalString(clip.title);
            if (key == "width")
                return optionalInteger(clip.width);
            if (key == "height")
                return optionalInteger(clip.height);
            if (key == "primary")
                return flag(clip.primary);
            if (key == "board") {
                // Cleared first, so that a repeated member holding null undoes an earlier one.
                clip.board.reset();
                if (null())
                    return true;
                QUuid id;
                return uuid(id) && (clip.board = id, true);
            }
            return skipValue(0);
        });
        // These adjustments wait until all members are read, because "sig" may come before "text"
        // and any member may be repeated.
        if (clip.title && clip.title->isEmpty())
            clip.title.reset();
        // A text's signature is the text itself: one copy serves both.
        if (clip.sig == clip.text)
            clip.sig = clip.text;
        // A payload name that could lead out of its folder is no payload at all.
        if (clip.rich && !PayloadName::isPlain(*clip.rich))
            clip.rich.reset();
        if (clip.image && !PayloadName::isPlain(*clip.image))
            clip.image.reset();
        // The five bits add up to 31; a clip without "text" reaches only 27 and is rejected.
        return ok && seen == (fId | fKind | fText | fSig | fDate);
    }

    bool board(Board& board)
    {
        unsigned seen = 0;
        const bool ok = object([&](std::string_view key) {
            if (key == "id")
                return (seen |= fId, uuid(board.id));
            if (key == "name")
                return (seen |= fName, string(board.name));
            if (key == "color")
                return (seen |= fColor, integer(board.color));
            return skipValue(0);
        });
        return ok && seen == (fId | fName | fColor);
    }

    // Structure. `member` is called with each key, positioned at its value.
    template <typename Member>
    bool object(Member member)
    {
        // Keys are passed to `member` with their escapes resolved, and it must consume exactly one
        // value. After a comma a new key is required, so {"a":1,} fails.
        skipBlanks();
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        for (;;) {
            skipBlanks();
            std::string_view key;
            if (!span(key))
                return false;
            // The member may read strings into the scratch room the key is in.
            const std::string keyText(key);
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            if (!member(std::string_view(keyText)))
                return false;
            skipBlanks();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    // Works like object() without the keys: `element` is called at the start of each value, and
    // its false stops the reading at once.
    template <typename Element>
    bool array(Element element)
    {
        skipBlanks();
        if (!take('['))
            return false;
        skipBlanks();
        if (take(']'))
            return true;
        for (;;) {
            skipBlanks();
            if (!element())
                return false;
            skipBlanks();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    // Unknown members are checked for well-formedness and passed over.
    bool skipValue(int depth)
    {
        // Bounds the recursion, so that deeply nested brackets in an unknown member cannot exhaust
        // the stack. The member itself counts as depth 0.
        if (depth > 256)
            return false;
        skipBlanks();
        if (p == end)
            return false;
        switch (*p) {
        case '{':
            return object([&](std::string_view) { return skipValue(depth + 1); });
        case '[':
            return array([&] { return skipValue(depth + 1); });
        case '"': {
            std::string_view ignored;
            return span(ignored);
        }
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: {
            double ignored;
            return number(ignored);
        }
        }
    }

    // Values.
    bool null()
    {
        return word("null");
    }

    bool optionalString(std::optional<QString>& into)
    {
        // Emptied first, so a repeated member with null wins over the earlier value.
        into.reset();
        if (null())
            return true;
        QString text;
        return string(text) && (into = std::move(text), true);
    }

    // Application names repeat all through a history: each is held once.
    bool optionalSharedString(std::optional<QString>& into)
    {
        into.reset();
        if (null())
            return true;
        std::string_view utf8;
        if (!span(utf8))
            return false;
        // Looks up the raw bytes without copying them. A hit needs no check for well-formedness,
        // because only bytes that passed it are ever inserted.
        auto known = sharedTexts.constFind(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size())));
        if (known == sharedTexts.cend()) {
            if (!Utf8Text::wellFormed(utf8))
                return false;
            QString text = Utf8Text::decode(utf8);
            // Once the table is full, new names are still read, each with its own copy, which
            // bounds the table for a document with very many different names.
            if (sharedTexts.size() >= maxSharedTexts)
                return (into = std::move(text), true);
            // The key is a real copy here: the view may point into the scratch room, which the
            // next escaped string overwrites, or into pages that are given back later.
            known = sharedTexts.insert(QByteArray(utf8.data(), qsizetype(utf8.size())), text);
        }
        into = *known;
        return true;
    }

    // A missing or null flag is false.
    bool flag(bool& into)
    {
        // A failed word() does not move the cursor, so the three words can be tried in turn.
        // `into` is already false when one of the other two matches.
        into = word("true");
        return into || word("false") || null();
    }

    bool optionalInteger(std::optional<qint64>& into)
    {
        into.reset();
        if (null())
            return true;
        qint64 value = 0;
        return integer(value) && (into = value, true);
    }

    bool uuid(QUuid& into)
    {
        std::string_view text;
        if (!span(text))
            return false;
        // Read as Latin-1, where each byte is one character; a byte beyond ASCII is no hex digit
        // and fails the form.
        const auto id = DocumentCodec::parseUuid(QLatin1StringView(text.data(), qsizetype(text.size())));
        return id && (into = *id, true);
    }

    bool string(QString& into)
    {
        std::string_view utf8;
        if (!span(utf8) || !Utf8Text::wellFormed(utf8))
            return false;
        into = Utf8Text::decode(utf8);
        return true;
    }

    bool text(Utf8Text& into)
    {
        std::string_view utf8;
        if (!span(utf8))
            return false;
        auto text = Utf8Text::fromUtf8(utf8);
        return text && (into = std::move(*text), true);
    }

    // A number's extent, per the JSON grammar.
    bool numberText(std::string_view& text, bool& whole)
    {
        // Only finds where the number ends and whether it has a fraction or exponent. At least one
        // digit is required, so the text is never empty.
        const char* start = p;
        whole = true;
        take('-');
        // A leading zero stands alone as the integer part. Of 01 only the 0 is taken, and the
        // caller then fails on the 1 where it expects a comma or a closing bracket.
        if (take('0')) {
        } else if (!digits()) {
            return false;
        }
        if (take('.')) {
            whole = false;
            if (!digits())
                return false;
        }
        // An exponent makes the number not whole for this purpose, even in 1e3; integer() then
        // checks its value.
        if (p != end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        text = std::string_view(start, size_t(p - start));
        return true;
    }

    bool number(double& into)
    {
        std::string_view text;
        bool whole = false;
        // The grammar is applied first because from_chars by itself would also accept words such
        // as inf and nan.
        if (!numberText(text, whole))
            return false;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), into);
        if (result.ec == std::errc::result_out_of_range) {
            // Too small to represent reads as zero, as in other JSON readers; too
            // large is clamped to the largest double, which the writer can write back.
            const double sign = text.front() == '-' ? -1.0 : 1.0;
            into = sign * (tooSmall(text) ? 0.0 : std::numeric_limits<double>::max());
            return true;
        }
        return result.ec == std::errc();
    }

    // Whether a number out of the double range is out of it below (1e-400)
    // rather than above (1e400): by the place of its first significant digit.
    static bool tooSmall(std::string_view text)
    {
        // Estimates the power of ten of the first nonzero digit. 1e-400 has one integer digit, so
        // -400 + 1 is below zero and counts as small; 0.001e400 has two zeros after the point, so
        // 400 - 2 is above it and counts as large.
        size_t i = text.front() == '-' ? 1 : 0;
        const auto isDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
        long long integerDigits = 0;
        long long leadingFractionZeros = 0;
        bool significant = false;
        // Leading zeros do not count, but every digit after the first nonzero one does.
        for (; isDigit(); ++i) {
            significant = significant || text[i] != '0';
            integerDigits += significant ? 1 : 0;
        }
        if (i < text.size() && text[i] == '.') {
            for (++i; isDigit(); ++i) {
                significant = significant || text[i] != '0';
                leadingFractionZeros += significant ? 0 : 1;
            }
        }
        long long exponent = 0;
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            const bool negative = i < text.size() && text[i] == '-';
            if (i < text.size() && (text[i] == '-' || text[i] == '+'))
                ++i;
            // Capped while reading, so an exponent with any number of digits cannot overflow.
            for (; isDigit(); ++i)
                exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
            exponent = negative ? -exponent : exponent;
        }
        return (integerDigits > 0 ? exponent + integerDigits : exponent - leadingFractionZeros) <= 0;
    }

    // A whole number that fits 64 bits; 1e3 and 2.0 count, 1.5 does not.
    bool integer(qint64& into)
    {
        const char* start = p;
        std::string_view text;
        bool whole = false;
        if (!numberText(text, whole))
            return false;
        // Plain digits are read directly as 64 bits, so 9007199254740993 stays exact where a
        // double would round it. A value that does not fit is an error.
        if (whole)
            return std::from_chars(text.data(), text.data() + text.size(), into).ec == std::errc();
        // Goes back to read the same text again as a double. 1e3 becomes 1000, while 1e400,
        // clamped by number(), fails the range check. The upper bound is exclusive because 2^63
        // itself does not fit.
        p = start;
        double value = 0;
        if (!number(value) || std::trunc(value) != value || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
            return false;
        into = qint64(value);
        return true;
    }

    // A JSON string's content as UTF-8: a view into the document when it has no
    // escapes, else into scratch room with the escapes resolved (lone
    // surrogates from \u escapes are kept in their three-byte form and restored
    // when decoded). The view lasts until the next string is read.
    bool span(std::string_view& into)
    {
        if (!take('"'))
            return false;
        const char* const start = p;
        // Stops at a quote, a backslash or a raw control character, the last of which JSON does
        // not allow inside a string.
        while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
            ++p;
        if (p == end || static_cast<unsigned char>(*p) < 0x20)
            return false;
        if (*p == '"') {
            into = std::string_view(start, size_t(p - start));
            ++p;
            return true;
        }
        // The first backslash switches to the scratch room: what was read so far is copied, and
        // the rest follows byte by byte.
        scratch.assign(start, size_t(p - start));
        for (;;) {
            if (p == end)
                return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                into = scratch;
                return true;
            }
            if (c < 0x20)
                return false;
            ++p;
            if (c != '\\') {
                scratch.push_back(char(c));
                continue;
            }
            if (p == end)
                return false;
            switch (*p++) {
            case '"': scratch.push_back('"'); break;
            case '\\': scratch.push_back('\\'); break;
            case '/': scratch.push_back('/'); break;
            case 'b': scratch.push_back('\b'); break;
            case 'f': scratch.push_back('\f'); break;
            case 'n': scratch.push_back('\n'); break;
            case 'r': scratch.push_back('\r'); break;
            case 't': scratch.push_back('\t'); break;
            case 'u': {
                char32_t unit = 0;
                if (!hex4(unit))
                    return false;
                if (QChar::isHighSurrogate(unit) && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
                    // When the second escape is no low surrogate, the cursor returns to it and the
                    // loop reads it as an escape of its own; the first is kept alone.
                    const char* back = p;
                    p += 2;
                    char32_t low = 0;
                    if (hex4(low) && QChar::isLowSurrogate(low))
                        unit = QChar::surrogateToUcs4(char16_t(unit), char16_t(low));
                    else
                        p = back;
                }
                appendUtf8(scratch, unit);
                break;
            }
            default: return false;
            }
        }
    }

    // Adds to `into`, so callers must start from zero. The length is checked once, before any of
    // the four digits is read.
    bool hex4(char32_t& into)
    {
        if (end - p < 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *p++;
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            into = into * 16 + char32_t(digit);
        }
        return true;
    }

    // Picks one to four bytes by the size of the code point: 0x20AC takes three, E2 82 AC.
    // Surrogates are not refused here, which is what keeps a lone one in three bytes.
    static void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    // Answers whether there was at least one digit, so callers can reject "-", "1." and "1e".
    bool digits()
    {
        const char* start = p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        return p != start;
    }

    // Compares only the word's own length. In nullx the word matches, and the caller then stumbles
    // over the x.
    bool word(std::string_view text)
    {
        if (size_t(end - p) < text.size() || std::string_view(p, text.size()) != text)
            return false;
        p += text.size();
        return true;
    }

    bool take(char c)
    {
        if (p == end || *p != c)
            return false;
        ++p;
        return true;
    }

    void skipBlanks()
    {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    const char* p;
    const char* const end;
    // Up to where the bytes went back to the system; null when they may not.
    const char* released;
    const DocumentCodec::Head& head;
    // Belongs to the whole read, not to one array.
    bool headGiven = false;
    // Reused from string to string to save allocations, which is why a view into it lasts only
    // until the next string with escapes.
    std::string scratch;
    static constexpr qsizetype maxSharedTexts = 1024;
    QHash<QByteArray, QString> sharedTexts;
};

bool isHex(char32_t u)
{
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A template because visit() hands over a view in whichever encoding the text has; `size` counts
// that encoding's units.
template <typename View>
bool hasUuidForm(View text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const char32_t c = char32_t(QChar(text[i]).unicode());
        // The hyphens split the digits into groups of 8, 4, 4, 4 and 12; everywhere else a hex
        // digit is required.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? c != '-' : !isHex(c))
            return false;
    }
    return true;
}

}  // namespace

namespace DocumentCodec {

std::optional<Document> decode(QByteArray bytes, const Head& head)
{
    // True only when no other QByteArray shares these bytes. A caller that keeps its own copy
    // makes it false, and then no page is released, since that copy would read zeros.
    const bool alone = bytes.isDetached();
    return Reader(bytes, alone, head).document();
}

std::optional<QUuid> parseUuid(QAnyStringView text)
{
    const bool form = text.visit([](auto view) { return hasUuidForm(view); });
    if (!form)
        return std::nullopt;
    return QUuid::fromString(text);
}

}  // namespace DocumentCodec
