/*
 * Turns clips and boards into one compact JSON text and back. Encoding walks both lists and
 * appends straight to a single byte buffer through Writer. Decoding lets Qt parse the text first,
 * then copies each value into a fresh Clip or Board through small helpers that check its type. The
 * first helper to answer false ends the decoding with nothing, so no partly filled document gets
 * out.
 */
#include "store/Document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>
#include <cmath>

namespace {

// A hand-written writer: the document is rewritten on every change, and building
// a QJsonObject per clip costs several times more than the bytes themselves.
class Writer {
public:
    // The size is only an estimate: too low a guess costs a regrowth of the buffer, not a wrong
    // result.
    explicit Writer(qsizetype expected) { out.reserve(expected); }

    void raw(const char* text) { out.append(text); }
    // Puts a comma before every member but the first of an object. The name goes out unescaped, so
    // it must be plain text without quotes or backslashes, and exactly one value has to follow.
    void key(const char* name)
    {
        if (needComma)
            out.append(',');
        out.append('"').append(name).append("\":");
        needComma = true;
    }
    // Writes no comma before itself, so whoever lists several objects in an array has to separate
    // them, as encode does.
    void openObject()
    {
        out.append('{');
        needComma = false;
    }
    void closeObject()
    {
        out.append('}');
        needComma = true;
    }
    void string(const QString& text) { escaped(text.toUtf8()); }
    void integer(qint64 value)
    {
        // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no
        // terminating zero, hence the explicit length.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out.append(buffer, end - buffer);
    }
    void number(double value)
    {
        // Shortest text that reads back as the same double.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out.append(buffer, end - buffer);
    }
    void field(const char* name, const QString& text)
    {
        key(name);
        string(text);
    }
    // An absent value leaves the whole member out, which the reading side takes as absent again.
    // An empty but present text is still written, as "".
    void field(const char* name, const std::optional<QString>& text)
    {
        if (text)
            field(name, *text);
    }
    // Tests presence, not the value, so a stored 0 is written.
    void field(const char* name, const std::optional<qint64>& value)
    {
        if (value) {
            key(name);
            integer(*value);
        }
    }

    QByteArray out;
    bool needComma = false;

private:
    // Copies stretches that need no escape in one go. For a"b it appends a, then the escaped
    // quote, restarts the run at b and appends that after the loop.
    void escaped(const QByteArray& utf8)
    {
        static const char hex[] = "0123456789abcdef";
        out.append('"');
        const char* begin = utf8.constData();
        const char* run = begin;
        const char* end = begin + utf8.size();
        for (const char* p = begin; p != end; ++p) {
            // Unsigned, because the bytes of a multi-byte UTF-8 character are 0x80 and above; as
            // signed chars they would be negative and pass for control characters.
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out.append(run, p - run);
            run = p + 1;
            switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                out.append("\\u00").append(hex[c >> 4]).append(hex[c & 0xF]);
            }
        }
        // The tail after the last escape, or the whole text when nothing needed one.
        out.append(run, end - run);
        out.append('"');
    }
};

void writeClip(Writer& w, const Clip& clip)
{
    w.openObject();
    w.field("id", uuidText(clip.id));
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
    // The id is stored only for a clip on a board; a missing member reads back as no board.
    if (clip.board)
        w.field("board", uuidText(*clip.board));
    w.field("title", clip.title);
    w.closeObject();
}

void writeBoard(Writer& w, const Board& board)
{
    w.openObject();
    w.field("id", uuidText(board.id));
    w.field("name", board.name);
    w.key("color");
    w.integer(board.color);
    w.closeObject();
}

// Reading: every helper answers false when the value rejects the document.

bool readString(const QJsonObject& object, QLatin1StringView key, QString& into)
{
    // A missing key yields an undefined value, which is not a string, so absence is rejected just
    // like a wrong type.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

bool readOptionalString(const QJsonObject& object, QLatin1StringView key, std::optional<QString>& into)
{
    const QJsonValue value = object.value(key);
    // Missing and null both succeed and leave `into` as it was, so callers must pass a value that
    // starts out empty.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

// Accepts any number without a fractional part: 2.0 passes, 1.5 does not.
bool wholeNumber(const QJsonValue& value, qint64& into)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return false;
    // Asks for the integer itself instead of casting `number`, since a double cannot hold every
    // whole number beyond 2^53.
    into = value.toInteger();
    return true;
}

bool readOptionalInteger(const QJsonObject& object, QLatin1StringView key, std::optional<qint64>& into)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    qint64 number = 0;
    if (!wholeNumber(value, number))
        return false;
    into = number;
    return true;
}

bool readUuid(const QJsonValue& value, QUuid& into)
{
    if (!value.isString())
        return false;
    const auto id = DocumentCodec::parseUuid(value.toString());
    if (!id)
        return false;
    into = *id;
    return true;
}

// May leave `clip` half filled when it answers false; decode then discards it.
bool readClip(const QJsonValue& value, Clip& clip)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    QString kind;
    if (!readUuid(object.value(QLatin1StringView("id")), clip.id) || !readString(object, QLatin1StringView("kind"), kind))
        return false;
    const auto parsedKind = kindFromText(kind);
    if (!parsedKind)
        return false;
    clip.kind = *parsedKind;
    if (!readString(object, QLatin1StringView("text"), clip.text) || !readString(object, QLatin1StringView("sig"), clip.sig))
        return false;
    const QJsonValue date = object.value(QLatin1StringView("date"));
    if (!date.isDouble())
        return false;
    clip.date = date.toDouble();
    const QJsonValue board = object.value(QLatin1StringView("board"));
    if (!board.isUndefined() && !board.isNull()) {
        QUuid boardId;
        if (!readUuid(board, boardId))
            return false;
        clip.board = boardId;
    }
    if (!readOptionalString(object, QLatin1StringView("rich"), clip.rich)
        || !readOptionalString(object, QLatin1StringView("image"), clip.image)
        || !readOptionalInteger(object, QLatin1StringView("width"), clip.width)
        || !readOptionalInteger(object, QLatin1StringView("height"), clip.height)
        || !readOptionalString(object, QLatin1StringView("app"), clip.app)
        || !readOptionalString(object, QLatin1StringView("appName"), clip.appName)
        || !readOptionalString(object, QLatin1StringView("title"), clip.title))
        return false;
    // An empty title is turned into no title, so the two do not differ after loading.
    if (clip.title && clip.title->isEmpty())
        clip.title.reset();
    return true;
}

bool readBoard(const QJsonValue& value, Board& board)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    return readUuid(object.value(QLatin1StringView("id")), board.id)
        && readString(object, QLatin1StringView("name"), board.name)
        && wholeNumber(object.value(QLatin1StringView("color")), board.color);
}

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

}  // namespace

namespace DocumentCodec {

QByteArray encode(const QList<Clip>& clips, const QList<Board>& boards)
{
    // Room for the fixed text around the two arrays, which is 24 bytes.
    qsizetype expected = 32;
    // A guess per clip: 160 bytes for ids, names and punctuation, and twice the text's length. A
    // signature sharing the text's data adds nothing more: 100 characters give 360, or 460 with a
    // separate signature of the same length.
    for (const Clip& clip : clips)
        expected += 160 + 2 * clip.text.size() + (clip.sig.data_ptr() == clip.text.data_ptr() ? 0 : clip.sig.size());
    Writer w(expected);
    w.raw("{\"clips\":[");
    bool first = true;
    for (const Clip& clip : clips) {
        if (!first)
            w.raw(",");
        first = false;
        writeClip(w, clip);
    }
    w.raw("],\"boards\":[");
    first = true;
    for (const Board& board : boards) {
        if (!first)
            w.raw(",");
        first = false;
        writeBoard(w, board);
    }
    w.raw("]}");
    return std::move(w.out);
}

std::optional<Document> decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON is not enough: the top level must be an object, and below it both arrays must be
    // present, though either may be empty.
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject root = json.object();
    const QJsonValue clips = root.value(QLatin1StringView("clips"));
    const QJsonValue boards = root.value(QLatin1StringView("boards"));
    if (!clips.isArray() || !boards.isArray())
        return std::nullopt;

    Document document;
    const QJsonArray clipArray = clips.toArray();
    document.clips.reserve(clipArray.size());
    for (const QJsonValue& value : clipArray) {
        // A new Clip each round, because the optional readers leave a field alone when its member
        // is missing; a reused one would carry over the previous clip's values.
        Clip clip;
        if (!readClip(value, clip))
            return std::nullopt;
        document.clips.append(std::move(clip));
    }
    const QJsonArray boardArray = boards.toArray();
    for (const QJsonValue& value : boardArray) {
        Board board;
        if (!readBoard(value, board))
            return std::nullopt;
        document.boards.append(std::move(board));
    }
    return document;
}

std::optional<QUuid> parseUuid(QStringView text)
{
    // Checked before the loop, which indexes all 36 places.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text[i] != QLatin1Char('-') : !isHex(text[i]))
            return std::nullopt;
    }
    // QUuid also reads other spellings, such as one in braces, and answers bad text with a null
    // UUID rather than an error, so the form is settled beforehand.
    return QUuid::fromString(text);
}

}  // namespace DocumentCodec
