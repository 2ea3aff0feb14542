// What a card shows of its clip.
#include "panel/CardFace.h"

#include "store/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(CardFaceTest, AgeReadsInJapanese)
{
    // The moment is noon local time on 12 March 2025, so the last case, eight days back, falls on
    // 4 March and reads 3/4; noon keeps that date even if the clocks change by an hour in between.
    // The other cases sit at the edges of each unit: a copy dated 30 seconds in the future still
    // reads as 今, and parts of a unit are dropped, not rounded, so 125 seconds are 2 minutes and 6
    // days 23 hours are 6 days.
    const double now = Clock::fromUnix(QDateTime(QDate(2025, 3, 12), QTime(12, 0)).toSecsSinceEpoch());
    const struct {
        double secondsAgo;
        QString text;
    } cases[] = {
        {-30, QStringLiteral("今")},
        {0, QStringLiteral("今")},
        {59.9, QStringLiteral("今")},
        {60, QStringLiteral("1分前")},
        {125, QStringLiteral("2分前")},
        {3599, QStringLiteral("59分前")},
        {3600, QStringLiteral("1時間前")},
        {86399, QStringLiteral("23時間前")},
        {6 * 86400 + 23 * 3600, QStringLiteral("6日前")},
        {8 * 86400, QStringLiteral("3/4")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardFace::ago(now - c.secondsAgo, now), c.text) << c.secondsAgo;
}

// Sets only the kind and the text. Title, application, pixel size and copy time keep their
// defaults, so a test adds just what its case is about; with the default copy time and a now of 0
// the age reads as 今.
Clip clipOf(Kind kind, const QString& text)
{
    Clip clip;
    clip.kind = kind;
    clip.text = text;
    return clip;
}

TEST(CardFaceTest, ShowsEachKindItsOwnWay)
{
    // Longer than both limits, so one clip shows the two cuts: the face keeps 600 of the 700
    // characters, the tooltip 300.
    const Clip text = clipOf(Kind::text, QString(700, QChar(u'あ')));
    Clip titled = text;
    titled.title = QStringLiteral("架空のロゴ");
    // The blanks around the address stay in the text of the face, but must not keep the host from
    // being found.
    const Clip link = clipOf(Kind::link, QStringLiteral(" https://example.com/lunch/menu?day=1 \n"));
    // Without a host to take from it, the whole text stands in the host's place.
    const Clip notUrl = clipOf(Kind::link, QStringLiteral("example dot com"));
    Clip image = clipOf(Kind::image, QString());
    image.width = 40;
    image.height = 30;
    // Paths come one per line. The face names the first without its folder and counts the rest, so
    // three paths give "ほか 2".
    const Clip files = clipOf(Kind::file, QStringLiteral("/tmp/架空の見積もり.pdf\n/tmp/b.txt\n/tmp/folder/"));
    // The slash at the end marks a folder: it must not make the name come out empty, yet it stays
    // in the file path.
    const Clip folder = clipOf(Kind::file, QStringLiteral("/home/someone/写真/"));
    // A file clip without any path still yields a face, with an empty name and "/" as its path.
    const Clip noFiles = clipOf(Kind::file, QString());

    const struct {
        Clip clip;
        QString title;
        bool named;
        QString text;
        QString host;
        QString pixelSize;
        QString more;
        QString filePath;
    } cases[] = {
        {text, QStringLiteral("文字"), false, QString(600, QChar(u'あ')), {}, {}, {}, {}},
        {titled, QStringLiteral("架空のロゴ"), true, QString(600, QChar(u'あ')), {}, {}, {}, {}},
        {link, QStringLiteral("リンク"), false, link.text.toString(), QStringLiteral("example.com"), {}, {}, {}},
        {notUrl, QStringLiteral("リンク"), false, notUrl.text.toString(), notUrl.text.toString(), {}, {}, {}},
        {image, QStringLiteral("画像"), false, {}, {}, QStringLiteral("40×30"), {}, {}},
        {files, QStringLiteral("ファイル"), false, QStringLiteral("架空の見積もり.pdf"), {}, {}, QStringLiteral("ほか 2"),
            QStringLiteral("/tmp/架空の見積もり.pdf")},
        {folder, QStringLiteral("ファイル"), false, QStringLiteral("写真"), {}, {}, {}, QStringLiteral("/home/someone/写真/")},
        {noFiles, QStringLiteral("ファイル"), false, QString(), {}, {}, {}, QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip.text.toString().toStdString());
        const CardFace face = CardFace::of(c.clip, std::nullopt, 0);
        EXPECT_EQ(face.title, c.title);
        EXPECT_EQ(face.named, c.named);
        EXPECT_EQ(face.text, c.text);
        EXPECT_EQ(face.host, c.host);
        EXPECT_EQ(face.pixelSize, c.pixelSize);
        EXPECT_EQ(face.more, c.more);
        EXPECT_EQ(face.filePath, c.filePath);
    }
    EXPECT_EQ(CardFace::of(text, std::nullopt, 0).toolTip, QString(300, QChar(u'あ')));
    EXPECT_TRUE(CardFace::of(image, std::nullopt, 0).toolTip.isEmpty());
}

// What a screen reader says of a card: the kind, the title or the start of the
// content on one line, where it was copied and when; then the content itself.
TEST(CardFaceTest, ScreenReadersHearTheKindSubjectSourceAndAge)
{
    // The spoken subject is cut before its blanks are collapsed. The text opens with 9 characters
    // (two spaces, three letters, a line break, two letters, a tab), so 71 of the hundred あ fill
    // up the first 80; after that the leading spaces go and the line break and the tab become
    // single spaces. The details keep the text as it was copied.
    Clip text = clipOf(Kind::text, QStringLiteral("  架空の\n文字\t") + QString(100, QChar(u'あ')));
    text.appName = QStringLiteral("架空のエディタ");
    // A title takes the place of the content in the spoken line, so the content is left to the
    // details.
    Clip titled = clipOf(Kind::text, QStringLiteral("本文"));
    titled.title = QStringLiteral("挨拶");
    // With neither title nor text there is nothing to quote, so the brackets are left out as well.
    Clip image = clipOf(Kind::image, QString());
    Clip sourcedImage = image;
    sourcedImage.appName = QStringLiteral("架空の画像ソフト");
    const Clip files = clipOf(Kind::file, QStringLiteral("/tmp/a.txt\n/tmp/b.txt"));
    Clip selected = clipOf(Kind::text, QStringLiteral("選んだ文"));
    // A clip taken from the primary selection says so at the very end, after its age.
    selected.primary = true;

    const struct {
        Clip clip;
        QString spoken;
        QString details;
    } cases[] = {
        {text, QStringLiteral("文字「架空の 文字 ") + QString(71, QChar(u'あ')) + QStringLiteral("」、架空のエディタから、今"),
            text.text.left(300)},
        {titled, QStringLiteral("文字「挨拶」、今"), QStringLiteral("本文")},
        {image, QStringLiteral("画像、今"), QString()},
        {sourcedImage, QStringLiteral("画像、架空の画像ソフトから、今"), QString()},
        {files, QStringLiteral("ファイル「a.txt ほか 1」、今"), QStringLiteral("/tmp/a.txt\n/tmp/b.txt")},
        {selected, QStringLiteral("文字「選んだ文」、今、選択した文字から記録"), QStringLiteral("選んだ文")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken.toStdString());
        const CardFace face = CardFace::of(c.clip, std::nullopt, 0);
        EXPECT_EQ(face.spoken, c.spoken);
        EXPECT_EQ(face.details, c.details);
    }
}

TEST(CardFaceTest, TheFirstNineCardsShowTheirCtrlDigit)
{
    // An empty clip is enough, since the label comes from the position passed in, which counts
    // from 1; without a position there is no label.
    const Clip clip;
    EXPECT_EQ(CardFace::of(clip, 1, 0).number, QStringLiteral("Ctrl+1"));
    EXPECT_EQ(CardFace::of(clip, 9, 0).number, QStringLiteral("Ctrl+9"));
    EXPECT_TRUE(CardFace::of(clip, std::nullopt, 0).number.isEmpty());
}

TEST(CardFaceTest, AMenuTitleIsOneShortLine)
{
    Clip titled = clipOf(Kind::text, QStringLiteral("長い本文"));
    titled.title = QStringLiteral("架空のロゴ");
    Clip image = clipOf(Kind::image, QString());
    image.width = 40;
    image.height = 30;
    // A character outside the BMP just where the line is cut is not split.
    const QString emoji = QString(38, QChar(u'x')) + QString::fromUtf8("😀") + QStringLiteral("yyy");
    // A line holds at most 40 UTF-16 units with the ellipsis: a hundred あ become 39 and "…". The
    // emoji takes units 39 and 40, so a cut after 39 would leave half of a surrogate pair; the
    // line stops at 38 instead. Text that is only blanks falls back to the name of its kind, and
    // an image without a size shows no "0×0".
    const struct {
        Clip clip;
        QString title;
    } cases[] = {
        {clipOf(Kind::text, QStringLiteral("  一行目\n\t二行目\r\n ")), QStringLiteral("一行目 二行目")},
        {clipOf(Kind::text, QString(100, QChar(u'あ'))), QString(39, QChar(u'あ')) + QChar(0x2026)},
        {clipOf(Kind::text, emoji), QString(38, QChar(u'x')) + QChar(0x2026)},
        {clipOf(Kind::text, QStringLiteral(" \n ")), QStringLiteral("文字")},
        {titled, QStringLiteral("架空のロゴ")},
        {image, QStringLiteral("画像 40×30")},
        {clipOf(Kind::image, QString()), QStringLiteral("画像")},
        {clipOf(Kind::file, QStringLiteral("/tmp/見積もり.pdf\n/tmp/b.txt")), QStringLiteral("見積もり.pdf ほか 1")},
        {clipOf(Kind::link, QStringLiteral("https://example.com/a\n")), QStringLiteral("https://example.com/a")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardFace::menuTitle(c.clip), c.title) << qPrintable(c.clip.text.toString());
}

}  // namespace
