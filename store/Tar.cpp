/*
 * Writes ustar archives piece by piece to a sink and lists the members of an existing one without
 * reading their data. On the way out, each member is a checksummed 512-byte header followed by its
 * bytes, padded to a whole block; the first refused piece latches the writer as failed, and
 * finish() must come last. On the way in, list() hops from header to header, checking checksum,
 * name, type and size before it records a member, and one bad header empties the whole result.
 * Both directions share the field table and the checksum routine.
 */
#include "store/Tar.h"

#include <QIODevice>
#include <QSet>

#include <array>
#include <cstring>

namespace Tar {

namespace {

constexpr qint64 block = 512;

// Field offsets and sizes of a ustar header.
struct Field {
    int offset;
    int size;
};
constexpr Field nameField{0, 100};
constexpr Field modeField{100, 8};
constexpr Field uidField{108, 8};
constexpr Field gidField{116, 8};
constexpr Field sizeField{124, 12};
constexpr Field mtimeField{136, 12};
constexpr Field checksumField{148, 8};
constexpr int typeOffset = 156;
constexpr Field magicField{257, 6};
constexpr Field versionField{263, 2};
constexpr Field prefixField{345, 155};

using Header = std::array<char, block>;

// The value must be non-negative and fit in field.size - 1 octal digits, which is below 8 GiB for
// the 12-byte size field. Mode 0600 in an 8-byte field becomes "0000600" and a NUL.
void putOctal(Header& header, Field field, qint64 value)
{
    // Digits filling the field but its last byte, which stays NUL.
    const QByteArray digits = QByteArray::number(value, 8).rightJustified(field.size - 1, '0');
    std::memcpy(header.data() + field.offset, digits.constData(), size_t(field.size - 1));
}

// Sums all 512 bytes with the checksum field itself counted as blanks, so the result is the same
// before and after that field is filled in. The signed variant matters only for bytes from 0x80
// up, as in non-ASCII names, which some old tar programs summed as signed chars.
qint64 checksumOf(const Header& header, bool asSigned)
{
    qint64 sum = 0;
    for (int i = 0; i < int(block); ++i) {
        const bool inField = i >= checksumField.offset && i < checksumField.offset + checksumField.size;
        const char byte = inField ? ' ' : header[size_t(i)];
        sum += asSigned ? qint64(static_cast<signed char>(byte)) : qint64(static_cast<unsigned char>(byte));
    }
    return sum;
}

// An octal number as tar writes it: leading blanks, digits, then NUL or blanks.
// Base-256 numbers (the high bit set) are not read: they only serve members too
// large for this program anyway.
std::optional<qint64> readOctal(const Header& header, Field field)
{
    const char* text = header.data() + field.offset;
    int i = 0;
    while (i < field.size && text[i] == ' ')
        ++i;
    qint64 value = 0;
    int digits = 0;
    for (; i < field.size && text[i] >= '0' && text[i] <= '7'; ++i, ++digits) {
        // Checked before multiplying: from at most 2^55 the next step reaches at most 2^58 + 7,
        // which still fits in qint64.
        if (value > (qint64(1) << 55))
            return std::nullopt;
        value = value * 8 + (text[i] - '0');
    }
    for (; i < field.size; ++i) {
        if (text[i] != ' ' && text[i] != '\0')
            return std::nullopt;
    }
    // A field of nothing but blanks or NULs is no number, rather than zero.
    if (digits == 0)
        return std::nullopt;
    return value;
}

// A text that fills its field has no closing NUL, so the length is bounded by the field's size.
QByteArray fieldText(const Header& header, Field field)
{
    const char* text = header.data() + field.offset;
    return QByteArray(text, qsizetype(strnlen(text, size_t(field.size))));
}

// The member's name made plain: "./" in front and a folder's trailing '/' go;
// nothing absolute, no "." or ".." piece, no empty piece.
std::optional<QString> plainName(const QByteArray& raw)
{
    QString name = QString::fromUtf8(raw);
    // Invalid UTF-8 decodes to replacement characters, so it does not encode back to the same
    // bytes. Without this test two different raw names could turn into one.
    if (name.toUtf8() != raw)
        return std::nullopt;
    while (name.startsWith(QLatin1String("./")))
        name.remove(0, 2);
    // Just one slash goes: "./a/" becomes "a", while "a//" becomes "a/" and is refused below for
    // its empty piece.
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty() || name == QLatin1String("."))
        return QString();  // the archive's own top folder
    if (name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    for (const QStringView piece : QStringView(name).split(QLatin1Char('/'))) {
        if (piece.isEmpty() || piece == u"." || piece == u"..")
            return std::nullopt;
    }
    return name;
}

bool isZero(const Header& header)
{
    for (const char byte : header) {
        if (byte != 0)
            return false;
    }
    return true;
}

}  // namespace

Writer::Writer(Sink sink)
    : sink_(std::move(sink))
{
}

// Fills and sends one header block. The limit of 100 bytes counts UTF-8 bytes, not characters, and
// includes the '/' that folder() appends. A name that is empty or too long fails the writer for
// good, just as a refusing sink does.
bool Writer::header(const QString& name, char type, qint64 size, qint64 mtime)
{
    const QByteArray encoded = name.toUtf8();
    if (encoded.isEmpty() || encoded.size() > nameField.size)
        return ok_ = false;
    Header header{};
    std::memcpy(header.data() + nameField.offset, encoded.constData(), size_t(encoded.size()));
    putOctal(header, modeField, type == '5' ? 0700 : 0600);
    putOctal(header, uidField, 0);
    putOctal(header, gidField, 0);
    putOctal(header, sizeField, size);
    putOctal(header, mtimeField, std::max<qint64>(mtime, 0));
    header[typeOffset] = type;
    // Six bytes, so the literal's closing NUL is copied as part of the magic.
    std::memcpy(header.data() + magicField.offset, "ustar", 6);
    std::memcpy(header.data() + versionField.offset, "00", 2);
    // Comes after every other field, since it sums them. The largest possible sum, 504 * 255 + 8 *
    // 32 = 128776, fits in six octal digits.
    const QByteArray checksum = QByteArray::number(checksumOf(header, false), 8).rightJustified(6, '0');
    std::memcpy(header.data() + checksumField.offset, checksum.constData(), 6);
    header[size_t(checksumField.offset + 6)] = '\0';
    header[size_t(checksumField.offset + 7)] = ' ';
    return ok_ = ok_ && sink_(QByteArrayView(header.data(), block));
}

bool Writer::folder(const QString& name, qint64 mtime)
{
    return header(name + QLatin1Char('/'), '5', 0, mtime);
}

bool Writer::file(const QString& name, QByteArrayView bytes, qint64 mtime)
{
    if (!header(name, '0', bytes.size(), mtime))
        return false;
    static const QByteArray padding(block, '\0');
    // The outer remainder turns a full block of padding into none: 1000 bytes need 512 - 488 = 24
    // more, 1024 bytes need 0.
    const qint64 rest = (block - bytes.size() % block) % block;
    return ok_ = sink_(bytes) && sink_(QByteArrayView(padding.constData(), rest));
}

bool Writer::finish()
{
    static const QByteArray end(2 * block, '\0');
    return ok_ = ok_ && sink_(end);
}

// The position moves from header to header by the sizes the headers state, so each size is checked
// before it is used to move on. The archive has to be seekable and report its size.
Listing list(QIODevice& archive, const Limits& limits)
{
    Listing listing;
    // Drops the members found so far, so a refused archive never yields a partial list.
    auto refuse = [&](Refusal refusal, const QString& offending = {}) {
        listing.members.clear();
        listing.refusal = refusal;
        listing.offending = offending;
        return listing;
    };
    const qint64 total = archive.size();
    qint64 at = 0;
    QSet<QString> seen;
    for (;;) {
        Header header{};
        // Also the way out for an archive that stops without its empty blocks: the next header
        // cannot be read in full.
        if (!archive.seek(at) || archive.read(header.data(), block) != block)
            return refuse(Refusal::damaged);
        at += block;
        if (isZero(header)) {
            // The end: a second empty block follows, unless the archive was cut there.
            Header second{};
            if (archive.read(second.data(), block) != block || !isZero(second))
                return refuse(Refusal::damaged);
            return listing;
        }
        // The text ends at the first NUL, so the POSIX magic reads as five characters and the GNU
        // one as six.
        const QByteArray magic = fieldText(header, magicField);
        const std::optional<qint64> checksum = readOctal(header, checksumField);
        // POSIX writes "ustar" and a NUL, GNU tar "ustar" and a blank.
        if ((magic != "ustar" && magic != "ustar ") || !checksum
            || (*checksum != checksumOf(header, false) && *checksum != checksumOf(header, true)))
            return refuse(Refusal::damaged);
        // The GNU form keeps other things where ustar has the name's prefix.
        const bool posix = std::memcmp(header.data() + versionField.offset, "00", 2) == 0;
        QByteArray rawName = fieldText(header, nameField);
        const QByteArray prefix = posix ? fieldText(header, prefixField) : QByteArray();
        if (!prefix.isEmpty())
            rawName = prefix + '/' + rawName;
        const std::optional<QString> name = plainName(rawName);
        const QString shown = QString::fromUtf8(rawName);
        if (!name)
            return refuse(Refusal::unsafeName, shown);
        const char type = header[typeOffset];
        // A NUL type is the older mark for a plain file and is taken like '0'.
        if (type != '0' && type != '\0' && type != '5')
            return refuse(Refusal::notPlain, shown);
        const std::optional<qint64> size = readOctal(header, sizeField);
        // A set high bit marks a base-256 number, which is reported as too large; other unreadable
        // sizes count as damage.
        if (!size)
            return refuse((header[size_t(sizeField.offset)] & 0x80) ? Refusal::tooLarge : Refusal::damaged, shown);
        if (*size > limits.memberSize)
            return refuse(Refusal::tooLarge, shown);
        if (listing.members.size() >= limits.members)
            return refuse(Refusal::tooMany);
        const bool folder = type == '5';
        if (folder && *size != 0)
            return refuse(Refusal::damaged, shown);
        // The archive's own top folder has an empty name: its header is checked like the others,
        // but it is not listed.
        if (!name->isEmpty()) {
            // Compared in plain form, so "a", "./a" and a folder "a/" all clash.
            if (seen.contains(*name))
                return refuse(Refusal::duplicate, shown);
            seen.insert(*name);
            // Here the position is already past the header, at the member's first data byte.
            listing.members.append(Member{*name, folder, at, *size});
        }
        // Rounds up to whole blocks: 0 stays 0, 1 becomes 512 and 513 becomes 1024.
        at += (*size + block - 1) / block * block;
        // The padding must be present too. Seeking alone might not reveal that the data was cut
        // short.
        if (at > total)
            return refuse(Refusal::damaged, shown);
    }
}

}  // namespace Tar
