// Writing the history document. Hand-written because the whole document is
// rewritten on every change: this writes UTF-8 straight into one buffer, which
// is handed on in pieces when the document goes to a file.
#include "store/Document.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

class Writer {
public:
    // Writes into `buffer` from its start.
    explicit Writer(QByteArray& buffer)
        : buffer(buffer)
    {
        buffer.resize(buffer.capacity());
    }
    ~Writer() { buffer.truncate(used); }

    // Hands what is written so far to `sink` once it fills a piece, and starts over.
    bool pass(const DocumentCodec::Sink& sink, bool last = false)
    {
        if (!last && used < pieceSize)
            return true;
        const bool ok = sink(QByteArrayView(buffer.constData(), used));
        used = 0;
        return ok;
    }
    void raw(std::string_view text)
    {
        char* out = room(qsizetype(text.size()));
        std::memcpy(out, text.data(), text.size());
        used += qsizetype(text.size());
    }
    void key(std::string_view name, bool first = false)
    {
        raw(first ? "\"" : ",\"");
        raw(name);
        raw("\":");
    }
    void field(std::string_view name, const QString& text)
    {
        key(name);
        string(text);
    }
    void field(std::string_view name, const Utf8Text& text)
    {
        key(name);
        string(text);
    }
    void field(std::string_view name, const std::optional<QString>& text)
    {
        if (text)
            field(name, *text);
    }
    void field(std::string_view name, const std::optional<qint64>& value)
    {
        if (value) {
            key(name);
            number(*value);
        }
    }
    void field(std::string_view name, const QUuid& id, bool first = false)
    {
        key(name, first);
        uuid(id);
    }
    void number(qint64 value)
    {
        char* out = room(32);
        used += std::to_chars(out, out + 32, value).ptr - out;
    }
    void number(double value)
    {
        // JSON has no infinity or NaN: whatever a time became, the document stays readable.
        if (!std::isfinite(value))
            value = std::isnan(value) ? 0.0 : std::copysign(std::numeric_limits<double>::max(), value);
        // to_chars gives the shortest text that reads back as the same double.
        char* out = room(32);
        used += std::to_chars(out, out + 32, value).ptr - out;
    }

private:
    char* room(qsizetype extra)
    {
        if (used + extra > buffer.size())
            buffer.resize(std::max(buffer.size() * 2, used + extra + 4096));
        return buffer.data() + used;
    }

    void uuid(const QUuid& id)
    {
        static const char hex[] = "0123456789ABCDEF";
        const QByteArray bytes = id.toRfc4122();
        char* out = room(38);
        *out++ = '"';
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *out++ = '-';
            const auto byte = static_cast<unsigned char>(bytes[i]);
            *out++ = hex[byte >> 4];
            *out++ = hex[byte & 0xF];
        }
        *out++ = '"';
        used += 38;
    }

    void string(const QString& text)
    {
        // At most six bytes per UTF-16 unit (a \uXXXX escape), plus the quotes.
        char* const start = room(text.size() * 6 + 2);
        char* out = start;
        *out++ = '"';
        const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const end = p + text.size();
        while (p != end) {
            const char16_t c = *p++;
            if (c < 0x80) {
                out = ascii(out, char(c));
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
                const char32_t scalar = QChar::surrogateToUcs4(c, *p++);
                *out++ = char(0xF0 | (scalar >> 18));
                *out++ = char(0x80 | ((scalar >> 12) & 0x3F));
                *out++ = char(0x80 | ((scalar >> 6) & 0x3F));
                *out++ = char(0x80 | (scalar & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                // A lone surrogate has no UTF-8 form; the escape keeps it exactly.
                out = escape(out, c);
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        *out++ = '"';
        used += out - start;
    }

    void string(const Utf8Text& text)
    {
        const QByteArray& bytes = text.utf8();
        // At most six bytes per byte (a \u00XX escape), plus the quotes.
        char* const start = room(bytes.size() * 6 + 2);
        char* out = start;
        *out++ = '"';
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        const auto* const end = p + bytes.size();
        while (p != end) {
            // Most of a text goes out as it is: copied a run at a time, found
            // eight bytes at a time.
            const auto* const run = p;
            for (quint64 word = 0; end - p >= 8 && (std::memcpy(&word, p, 8), passesAsIs(word));)
                p += 8;
            while (p != end && passesAsIs(*p))
                ++p;
            std::memcpy(out, run, size_t(p - run));
            out += p - run;
            if (p == end)
                break;
            const unsigned char c = *p++;
            if (c < 0x80) {
                out = ascii(out, char(c));
            } else if (c == 0xED && end - p >= 2 && p[0] >= 0xA0) {
                // A lone surrogate in its three-byte form goes out as the escape it came in as.
                out = escape(out, char16_t(0xD000 | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F)));
                p += 2;
            } else {
                *out++ = char(c);
            }
        }
        *out++ = '"';
        used += out - start;
    }

    // Bytes a JSON string takes unchanged; 0xED may start a lone surrogate.
    static bool passesAsIs(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c != 0xED; }
    static bool passesAsIs(quint64 word)
    {
        constexpr quint64 ones = 0x0101010101010101;
        constexpr quint64 highs = 0x8080808080808080;
        // Nonzero when a byte of x is below n (n at most 0x80).
        const auto anyBelow = [](quint64 x, quint64 n) { return (x - ones * n) & ~x & highs; };
        const auto any = [&](quint64 x, quint64 byte) { return anyBelow(x ^ (ones * byte), 1); };
        return !(anyBelow(word, 0x20) | any(word, '"') | any(word, '\\') | any(word, 0xED));
    }

    static char* ascii(char* out, char c)
    {
        if (c >= 0x20 && c != '"' && c != '\\') {
            *out++ = c;
            return out;
        }
        switch (c) {
        case '"': *out++ = '\\'; *out++ = '"'; return out;
        case '\\': *out++ = '\\'; *out++ = '\\'; return out;
        case '\n': *out++ = '\\'; *out++ = 'n'; return out;
        case '\r': *out++ = '\\'; *out++ = 'r'; return out;
        case '\t': *out++ = '\\'; *out++ = 't'; return out;
        default: return escape(out, char16_t(c));
        }
    }

    static char* escape(char* out, char16_t unit)
    {
        static const char hex[] = "0123456789abcdef";
        *out++ = '\\';
        *out++ = 'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            *out++ = hex[(unit >> shift) & 0xF];
        return out;
    }

    static constexpr qsizetype pieceSize = qsizetype(1) << 20;

    QByteArray& buffer;
    qsizetype used = 0;
};

void writeClip(Writer& w, const Clip& clip)
{
    w.raw("{");
    w.field("id", clip.id, true);
    w.field("kind", kindText(clip.kind));
    w.field("text", clip.text);
    w.field("sig", clip.sig);
    w.field("rich", clip.rich);
    w.field("image", clip.image);
    w.field("width", clip.width);
    w.field("height", clip.height);
    w.field("app", clip.app);
    w.field("appName", clip.appName);
    w.key("date");
    w.number(clip.date);
    if (clip.board)
        w.field("board", *clip.board);
    w.field("title", clip.title);
    // Written only when set: older versions, which do not know it, see nothing new.
    if (clip.primary) {
        w.key("primary");
        w.raw("true");
    }
    w.raw("}");
}

void writeBoard(Writer& w, const Board& board)
{
    w.raw("{");
    w.field("id", board.id, true);
    w.field("name", board.name);
    w.key("color");
    w.number(board.color);
    w.raw("}");
}

}  // namespace

namespace DocumentCodec {

namespace {

// Writes the document through `sink` when one is given, else whole into `out`.
bool write(QByteArray& out, const Sink* sink, const ClipList& clips, const QList<Board>& boards)
{
    Writer w(out);
    bool ok = true;
    w.raw("{\"clips\":[");
    for (qsizetype i = 0; i < clips.size() && ok; ++i) {
        if (i > 0)
            w.raw(",");
        writeClip(w, clips[i]);
        ok = !sink || w.pass(*sink);
    }
    w.raw("],\"boards\":[");
    for (qsizetype i = 0; i < boards.size(); ++i) {
        if (i > 0)
            w.raw(",");
        writeBoard(w, boards[i]);
    }
    w.raw("]}");
    return ok && (!sink || w.pass(*sink, true));
}

}  // namespace

QByteArray encode(const ClipList& clips, const QList<Board>& boards)
{
    QByteArray out;
    write(out, nullptr, clips, boards);
    return out;
}

bool encodeTo(const Sink& sink, const ClipList& clips, const QList<Board>& boards)
{
    QByteArray piece;
    return write(piece, &sink, clips, boards);
}

}  // namespace DocumentCodec
