// What one copy yields: markers, ignored applications, files, links, texts with
// rich text, images, and every size limit.
#include "platform/MemoryWorkspace.h"
#include "Images.h"
#include "Sandbox.h"

#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"
#include "platform/Representation.h"

#include <gtest/gtest.h>

namespace {

// One copy as an application would put it on the clipboard.
struct Copy {
    // An unset field leaves its type off the pasteboard altogether, which is not the same as a
    // type present with empty data. The defaults let a test name just the fields it needs.
    std::optional<QString> text = {};
    std::optional<QByteArray> rtf = {};
    std::optional<QByteArray> html = {};
    std::optional<QByteArray> png = {};
    std::optional<QByteArray> tiff = {};
    std::optional<QByteArray> uriList = {};
    // Names of extra types to put beside the data; they carry no bytes of their own.
    QStringList markers = {};
};

// Clears once and then only adds, so the whole copy counts as a single change and nothing from an
// earlier copy stays behind.
void put(MemoryPasteboard& pb, const Copy& copy)
{
    pb.clearContents();
    if (copy.uriList)
        pb.setData(*copy.uriList, PasteboardType::fileURL);
    if (copy.text)
        pb.setString(*copy.text);
    if (copy.rtf)
        pb.setData(*copy.rtf, PasteboardType::rtf);
    if (copy.html)
        pb.setData(*copy.html, PasteboardType::html);
    if (copy.png)
        pb.setData(*copy.png, PasteboardType::png);
    if (copy.tiff)
        pb.setData(*copy.tiff, PasteboardType::tiff);
    // Empty data is enough here, because the presence of the type name is what the reader has to
    // notice.
    for (const QString& marker : copy.markers)
        pb.setData({}, marker);
}

// Reads the copy from a fresh pasteboard, so calls cannot affect each other. The default ignore
// list is passed explicitly, which keeps the result independent of the stored preference, and the
// default application is not on that list.
std::optional<Captured> readCopy(const Copy& copy, const std::optional<QString>& app = QStringLiteral("org.example.Editor"))
{
    MemoryPasteboard pb;
    put(pb, copy);
    return Watcher::read(pb, app, QStringLiteral("架空エディタ"), Prefs::defaultIgnored());
}

class ReadTest : public ::testing::Test {
protected:
    // Built anew for each test, so an ignore list saved by one test goes to a temporary settings
    // file and does not reach the next.
    Sandbox sandbox;
};

TEST_F(ReadTest, MarkerTypesRefuseTheCopyWhateverTheirData)
{
    // Fixes the number of markers, so that adding or dropping one has to be done here too. The
    // loop below takes its markers from the same list and would not notice a missing one.
    EXPECT_EQ(Watcher::skipTypes().size(), 9);
    EXPECT_TRUE(Watcher::skipTypes().contains(QStringLiteral("x-kde-passwordManagerHint")));
    for (const QString& marker : Watcher::skipTypes()) {
        SCOPED_TRACE(marker.toStdString());
        EXPECT_FALSE(readCopy({.text = QStringLiteral("架空のパスワード"), .markers = {marker}}));
        // Declared without any data at all, as the self-check does.
        MemoryPasteboard pb;
        // Declaring comes first because it replaces the contents; setting the string afterwards
        // fills in one declared type and leaves the marker without data.
        pb.declareTypes({PasteboardType::string, marker});
        pb.setString(QStringLiteral("架空のパスワード"));
        // With no application and an empty ignore list, the marker is the only thing left that can
        // cause the refusal.
        EXPECT_FALSE(Watcher::read(pb, std::nullopt, std::nullopt, QStringList()));
    }
    // Markers are compared exactly.
    EXPECT_TRUE(readCopy({.text = QStringLiteral("x"), .markers = {QStringLiteral("org.nspasteboard.concealedtype")}}));
}

TEST_F(ReadTest, IgnoredApplicationsDefaultAndUserAdded)
{
    const Copy copy{.text = QStringLiteral("架空の文字")};
    MemoryPasteboard pb;
    put(pb, copy);
    struct Case {
        std::optional<QString> app;
        bool recorded;
    };
    // An unknown application is recorded: without an identity there is nothing to match against
    // the ignore list.
    const QList<Case> defaults = {
        {QStringLiteral("com.1password.1password"), false},
        {QStringLiteral("org.keepassxc.KeePassXC"), false},
        {QStringLiteral("org.example.Editor"), true},
        {std::nullopt, true},
    };
    for (const Case& c : defaults) {
        SCOPED_TRACE(c.app.value_or(QStringLiteral("(none)")).toStdString());
        // Without a fourth argument the list comes from the preferences, which at this point hold
        // nothing of the user's, so the defaults apply. Reading leaves the pasteboard as it was,
        // which is why one copy serves all the cases.
        EXPECT_EQ(Watcher::read(pb, c.app, std::nullopt).has_value(), c.recorded);
    }

    // The saved list is the whole list, so the defaults are repeated in it beside the added
    // application.
    Prefs::setIgnored(Prefs::defaultIgnored() + QStringList{QStringLiteral("org.example.Vault")});
    EXPECT_FALSE(Watcher::read(pb, QStringLiteral("org.example.Vault"), std::nullopt));
    EXPECT_TRUE(Watcher::read(pb, QStringLiteral("org.example.Editor"), std::nullopt));
    // A list given by the caller replaces the preference.
    EXPECT_TRUE(Watcher::read(pb, QStringLiteral("org.example.Vault"), std::nullopt, QStringList()));
}

TEST_F(ReadTest, TextLimitIsOnUntrimmedUtf8Bytes)
{
    struct Case {
        const char* name;
        QString text;
        bool recorded;
    };
    // The limit is 1,000,000 bytes of UTF-8, not characters. U+67B6 takes three bytes, so 333,333
    // of them and one ASCII letter make exactly 1,000,000, while 333,344 make 1,000,032. In the
    // last case 10 blanks and 999,991 letters make 1,000,001; trimming first would have let it
    // through.
    const QList<Case> cases = {
        {"1,000,000 ASCII bytes", QString(1'000'000, QLatin1Char('a')), true},
        {"1,000,001 ASCII bytes", QString(1'000'001, QLatin1Char('a')), false},
        {"1,000,000 bytes of three-byte characters and one more", QString(333'333, QChar(0x67b6)) + QLatin1Char('a'), true},
        {"333,344 three-byte characters", QString(333'344, QChar(0x67b6)), false},
        {"blanks count before trimming", QString(10, QLatin1Char(' ')) + QString(999'991, QLatin1Char('a')), false},
    };
    for (const Case& c : cases) {
        // The small image is valid by itself, so if a refused text fell through to it, the copy
        // would be recorded and the refused cases would fail.
        SCOPED_TRACE(c.name);
        // An image beside a refused text is not tried either.
        const std::optional<Captured> captured = readCopy({.text = c.text, .png = encoded(4, 3, "PNG")});
        ASSERT_EQ(captured.has_value(), c.recorded);
        if (captured) {
            EXPECT_EQ(captured->kind, Kind::text);
            EXPECT_EQ(captured->text, c.text);
        }
    }
}

TEST_F(ReadTest, RichTextUpToItsLimitElseTheTextAlone)
{
    const QString text = QStringLiteral("架空の太字");
    // Filler is enough: these bytes are not RTF, and the reader keeps them unchanged without
    // parsing them.
    const QByteArray atLimit(2'000'000, 'r');
    const std::optional<Captured> kept = readCopy({.text = text, .rtf = atLimit});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rtf, atLimit);

    // One byte over the limit costs only the rich part. The copy itself survives as plain text,
    // unlike an oversized text, which refuses everything.
    const std::optional<Captured> dropped = readCopy({.text = text, .rtf = QByteArray(2'000'001, 'r')});
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->kind, Kind::text);
    EXPECT_EQ(dropped->text, text);
    EXPECT_FALSE(dropped->rtf);
}

TEST_F(ReadTest, HtmlIsTheRichPartWhereThereIsNoRtf)
{
    const QString text = QStringLiteral("架空の太字");
    const QByteArray html("<b>架空の太字</b>");
    const QByteArray rtf("{\\rtf1 x}");
    const std::optional<Captured> htmlOnly = readCopy({.text = text, .html = html});
    ASSERT_TRUE(htmlOnly);
    EXPECT_EQ(htmlOnly->html, html);
    EXPECT_FALSE(htmlOnly->rtf);

    // When both forms are present RTF wins and the HTML is dropped, so a clip read here has one
    // rich part at most.
    const std::optional<Captured> both = readCopy({.text = text, .rtf = rtf, .html = html});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->rtf, rtf);
    EXPECT_FALSE(both->html);

    // HTML has the same 2,000,000-byte limit as RTF, and going over it likewise loses the HTML but
    // not the text.
    EXPECT_FALSE(readCopy({.text = text, .html = QByteArray(2'000'001, 'h')})->html);
}

TEST_F(ReadTest, LinkNeedsOneWholeHttpAddress)
{
    // The prefix has 19 characters, so with 3,981 more the address is 4,000 long. Below, its first
    // 3,999 characters are still a link and the full 4,000 are plain text.
    const QString longPath = QStringLiteral("http://example.com/") + QString(3981, QLatin1Char('a'));
    struct Case {
        QString text;
        Kind kind;
    };
    // Blanks around the address, the ideographic space U+3000 included, do not stop it being a
    // link, but a blank inside does. Scheme and host may be in either case. Broken percent
    // escapes, a port that is not a number and schemes other than http and https all leave the
    // copy as text.
    const QList<Case> cases = {
        {QStringLiteral("https://example.com/path/page?q=1&lang=ja"), Kind::link},
        {QStringLiteral("HTTPS://EXAMPLE.COM/"), Kind::link},
        {QStringLiteral("HtTp://example.com"), Kind::link},
        {QStringLiteral("  \n http://example.com/a \n"), Kind::link},
        {QStringLiteral("https://example.com/a\u3000"), Kind::link},
        {QStringLiteral("https://example.com/guide#section-2"), Kind::link},
        {QStringLiteral("https://user:pw@[2001:db8::1]:8443/x"), Kind::link},
        {QStringLiteral("https://example.com/%E6%97%A5%E6%9C%AC"), Kind::link},
        {longPath.left(3999), Kind::link},
        {longPath.left(4000), Kind::text},
        {QStringLiteral("ftp://example.com/file.txt"), Kind::text},
        {QStringLiteral("mailto:someone@example.com"), Kind::text},
        {QStringLiteral("example.com/page"), Kind::text},
        {QStringLiteral("見て https://example.com/ ください"), Kind::text},
        {QStringLiteral("https://example.com/a b"), Kind::text},
        {QStringLiteral("https://example.com/\u3000a"), Kind::text},
        {QStringLiteral("https://example.com/%zz"), Kind::text},
        {QStringLiteral("https://example.com:80a/"), Kind::text},
        // Not an RFC 3986 URI: unencoded characters outside ASCII.
        {QStringLiteral("https://ja.example.com/日本"), Kind::text},
    };
    for (const Case& c : cases) {
        // Cuts the trace short, since two of the cases are about 4,000 characters long.
        SCOPED_TRACE(c.text.left(60).toStdString());
        // Every case carries RTF, so the last check can tell a link, which drops it, from a text,
        // which keeps it.
        const std::optional<Captured> captured = readCopy({.text = c.text, .rtf = QByteArray("{\\rtf1 x}")});
        ASSERT_TRUE(captured);
        EXPECT_EQ(captured->kind, c.kind);
        // The blanks are ignored only when deciding the kind; the stored text keeps them.
        EXPECT_EQ(captured->text, c.text);
        // A link carries no rich text.
        EXPECT_EQ(captured->rtf.has_value(), c.kind == Kind::text);
    }
}

TEST_F(ReadTest, ImagesPngThenTiffWithinTheLimits)
{
    const QByteArray png = encoded(40, 30, "PNG");
    const QByteArray tiff = encoded(40, 30, "TIFF");
    // Differs in size from the other pictures, so the captured size shows which of the two
    // representations was used.
    const QByteArray smallTiff = encoded(20, 10, "TIFF");
    struct Case {
        const char* name;
        Copy copy;
        std::optional<QSize> size;
    };
    // PNG is tried first, and TIFF is the fallback when the PNG has too many bytes or claims too
    // many pixels, as 10,000 × 6,001 = 60,010,000 does. The size is judged from the header, so the
    // claiming PNGs need no real pixels. An unset size means that nothing may be recorded.
    const QList<Case> cases = {
        {"PNG as it is", {.png = png}, QSize(40, 30)},
        {"TIFF alone", {.tiff = tiff}, QSize(40, 30)},
        {"PNG over the byte limit falls back to TIFF", {.png = QByteArray(Watcher::maxImage + 1, 'x'), .tiff = smallTiff}, QSize(20, 10)},
        {"PNG whose header claims 100000 x 100000", {.png = pngClaiming(100'000, 100'000)}, std::nullopt},
        {"claimed size over the pixel limit falls back to TIFF", {.png = pngClaiming(10'000, 6'001), .tiff = smallTiff}, QSize(20, 10)},
        {"JPEG bytes under the PNG type", {.png = encoded(8, 8, "JPEG")}, std::nullopt},
        {"undecodable TIFF", {.tiff = QByteArray("II*\0garbage", 11)}, std::nullopt},
        {"blanks-only text falls through to the image", {.text = QStringLiteral(" \n\t\u3000"), .tiff = tiff}, QSize(40, 30)},
        {"blanks-only text and no image", {.text = QStringLiteral("  \n ")}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Captured> captured = readCopy(c.copy);
        ASSERT_EQ(captured.has_value(), c.size.has_value());
        // A refused copy was expected here, and there is nothing further to look into.
        if (!captured)
            continue;
        EXPECT_EQ(captured->kind, Kind::image);
        EXPECT_EQ(captured->text, QString());
        EXPECT_EQ(captured->width, c.size->width());
        EXPECT_EQ(captured->height, c.size->height());
        ASSERT_TRUE(captured->png);
        // Decoding strictly as PNG shows that a TIFF was converted on the way in: whatever the
        // source, the clip holds PNG bytes.
        const QImage decoded = QImage::fromData(*captured->png, "PNG");
        EXPECT_EQ(decoded.size(), *c.size);
        // A usable PNG is kept byte for byte, not decoded and encoded again.
        if (c.copy.png == png) {
            EXPECT_EQ(*captured->png, png);
        }
        EXPECT_EQ(captured->app, QStringLiteral("org.example.Editor"));
    }
}

TEST_F(ReadTest, FilesComeFirstThenTextThenImage)
{
    const QByteArray twoFiles = Representation::uriList({QStringLiteral("/tmp/架空の見積もり.txt"), QStringLiteral("/tmp/a b.png")});
    struct Case {
        const char* name;
        Copy copy;
        Kind kind;
        QString text;
    };
    // Files win over text, and text wins over an image. A URI list with only web addresses does
    // not count as files, so reading goes on to the text. The paths of a file clip are stored as
    // its text, one to a line.
    const QList<Case> cases = {
        {"two files", {.uriList = twoFiles}, Kind::file, QStringLiteral("/tmp/架空の見積もり.txt\n/tmp/a b.png")},
        {"files with their names as text", {.text = QStringLiteral("架空の見積もり.txt"), .uriList = twoFiles}, Kind::file,
            QStringLiteral("/tmp/架空の見積もり.txt\n/tmp/a b.png")},
        {"only web addresses in the URI list", {.text = QStringLiteral("some text"), .uriList = QByteArray("https://example.com/\r\n")},
            Kind::text, QStringLiteral("some text")},
        {"text and image", {.text = QStringLiteral("caption"), .png = encoded(4, 3, "PNG")}, Kind::text, QStringLiteral("caption")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Captured> captured = readCopy(c.copy);
        ASSERT_TRUE(captured);
        EXPECT_EQ(captured->kind, c.kind);
        EXPECT_EQ(captured->text, c.text);
        EXPECT_FALSE(captured->png);
    }
    // With no text or image to go on to, a list of web addresses yields nothing.
    EXPECT_FALSE(readCopy({.uriList = QByteArray("https://example.com/\r\n")}));
}

TEST_F(ReadTest, FileListsAreRefusedWhenTheyCouldNameOtherPaths)
{
    struct Case {
        const char* name;
        QByteArray uriList;
    };
    // Stored paths are separated by line feeds, so a decoded %0A would turn one name into two
    // paths, /tmp/dir and /etc/passwd. One bad entry refuses the whole list, so the user never
    // gets part of a selection. The byte array literals keep their embedded NUL, where a plain
    // string would end at it.
    const QList<Case> refused = {
        {"a line feed inside a name", "file:///tmp/dir%0A/etc/passwd\r\n"},
        {"a NUL inside a name", "file:///tmp/a%00b\r\n"},
        {"another host", "file://example.com/tmp/a.txt\r\n"},
        {"relative", "file:tmp/a.txt\r\n"},
        {"one bad among good ones", "file:///tmp/a.txt\r\nfile://example.com/b\r\n"},
        {"a NUL byte inside a line", QByteArrayLiteral("file:///tmp/a\0b.txt\r\n")},
        {"a NUL byte between lines", QByteArrayLiteral("file:///tmp/a.txt\0\r\nfile:///tmp/b.txt\r\n")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const std::optional<Captured> captured = readCopy({.uriList = c.uriList});
        // Only a file clip is ruled out; the check leaves open whether the copy yields nothing or
        // another kind.
        EXPECT_FALSE(captured && captured->kind == Kind::file);
    }
    // The host name localhost means this machine, so it is accepted and left out of the path.
    const std::optional<Captured> local = readCopy({.uriList = "file://localhost/tmp/a.txt\r\n"});
    ASSERT_TRUE(local);
    EXPECT_EQ(local->text, QStringLiteral("/tmp/a.txt"));
}

TEST_F(ReadTest, NulBytesAndLineBreaksAtTheEndEndTheFileList)
{
    struct Case {
        const char* name;
        QByteArray uriList;
        QString paths;
    };
    // NUL bytes and line breaks are dropped only at the very end of the list, in any of these
    // mixtures; a NUL before further entries refuses the list, as the test above shows. The
    // literals count the written NUL bytes in their length, so these do reach the reader.
    const QList<Case> cases = {
        {"a NUL after the last URL", QByteArrayLiteral("file:///tmp/a.txt\0"), QStringLiteral("/tmp/a.txt")},
        {"a NUL after the last line break", QByteArrayLiteral("file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n\0"),
            QStringLiteral("/tmp/a.txt\n/tmp/b.txt")},
        {"several NUL bytes", QByteArrayLiteral("file:///tmp/a.txt\n\0\0\0"), QStringLiteral("/tmp/a.txt")},
        {"a line feed alone", "file:///tmp/a.txt\n", QStringLiteral("/tmp/a.txt")},
        {"no line break", "file:///tmp/a.txt", QStringLiteral("/tmp/a.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Captured> captured = readCopy({.uriList = c.uriList});
        ASSERT_TRUE(captured);
        EXPECT_EQ(captured->kind, Kind::file);
        EXPECT_EQ(captured->text, c.paths);
    }
}

TEST_F(ReadTest, FileNamesThatAreNotUtf8KeepTheirBytesInTheirUrls)
{
    // %E9 followed by %20 is not valid UTF-8, so decoding it to text would lose the byte and the
    // file could not be found again. That entry stays a URL, while the second decodes to a normal
    // path.
    const QByteArray list = "file:///tmp/caf%E9%20menu.txt\r\nfile://localhost/tmp/%E6%9E%B6%E7%A9%BA.txt\r\n";
    const std::optional<Captured> captured = readCopy({.uriList = list});
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->kind, Kind::file);
    EXPECT_EQ(captured->text, QStringLiteral("file:///tmp/caf%E9%20menu.txt\n/tmp/架空.txt"));
    // Writing the list back passes the kept URL through unchanged and encodes the path again, so
    // both entries still name the same files. The localhost part does not come back.
    EXPECT_EQ(Representation::uriList(captured->text.split(QLatin1Char('\n'))),
        QByteArray("file:///tmp/caf%E9%20menu.txt\r\nfile:///tmp/%E6%9E%B6%E7%A9%BA.txt\r\n"));
    // A path, even one that looks like a URL inside, is never taken for one.
    EXPECT_EQ(Representation::uriList({QStringLiteral("/tmp/file:x")}), QByteArray("file:///tmp/file:x\r\n"));
}

TEST_F(ReadTest, FileListsHaveTheTextLimit)
{
    // 1,000,000 bytes of joined paths at most, as a text.
    const auto list = [](qsizetype pathBytes) {
        // Each path is 5 + 94 = 99 ASCII bytes, and each one after the first adds a separator, so
        // n paths join to 100n − 1 bytes. The running number keeps the names distinct.
        QStringList paths;
        for (qsizetype joined = 0; joined < pathBytes;) {
            const QString path = QStringLiteral("/tmp/") + QString::number(paths.size()).rightJustified(94, QLatin1Char('f'));
            joined += path.size() + (paths.isEmpty() ? 0 : 1);
            paths.append(path);
        }
        return paths;
    };
    // Stops at 10,000 paths, which join to 999,999 bytes. As a URI list they take more than
    // 1,000,000 bytes because of the scheme and line endings, so acceptance also shows that the
    // joined paths are measured, not the raw list.
    const QStringList atLimit = list(999'900);
    ASSERT_LE(atLimit.join(QLatin1Char('\n')).size(), 1'000'000);
    EXPECT_TRUE(readCopy({.uriList = Representation::uriList(atLimit)}));
    // Here 10,002 paths join to 1,000,199 bytes, just over the limit.
    EXPECT_FALSE(readCopy({.uriList = Representation::uriList(list(1'000'100))}));
}

TEST_F(ReadTest, NothingToRead)
{
    MemoryPasteboard pb;
    EXPECT_FALSE(Watcher::read(pb, std::nullopt, std::nullopt));
    // Types declared but no data under them.
    pb.declareTypes({PasteboardType::string, PasteboardType::png});
    // A declared type without data is treated like an absent one, so neither an empty text nor an
    // empty image is recorded.
    EXPECT_FALSE(Watcher::read(pb, std::nullopt, std::nullopt));
}

}  // namespace
