// Thumbnails, how a card lays out a text, the mark of selected text, and the Japanese font.
#include "support/TempFolder.h"

#include "panel/Appearance.h"
#include "panel/Card.h"
#include "panel/Thumbnails.h"
#include "platform/Fonts.h"
#include "platform/MemoryWorkspace.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// The longer side is brought down to 480 and the other follows: 300 × 900 shrinks by 480/900,
// which makes 160 × 480. An image already below the limit, such as 40 × 30, is not enlarged.
TEST(ThumbTest, ShrinksToAtMost480PixelsAndCaches)
{
    TempFolder folder;
    Thumbnails thumbnails;
    const struct {
        QSize size;
        QSize thumb;
    } cases[] = {{{2000, 1000}, {480, 240}}, {{300, 900}, {160, 480}}, {{40, 30}, {40, 30}}};
    for (const auto& c : cases) {
        const QString path = folder.file(QStringLiteral("%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path));
        const std::optional<QImage> thumb = thumbnails.now(path);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->size(), c.thumb);
        // With the file gone, the second now() can only answer from memory.
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_TRUE(thumbnails.now(path)) << "served from the cache";
    }
}

TEST(ThumbTest, GivesNothingForAMissingDamagedOrHugeImage)
{
    TempFolder folder;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder.file(QStringLiteral("small.png"))));
    QFile small(folder.file(QStringLiteral("small.png")));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    QByteArray bytes = small.readAll();
    // The header claims 100000 × 100000 pixels for the same few bytes.
    const QByteArray huge = QByteArray::fromHex("000186a0000186a0");
    // In a PNG the width and height are two 4-byte big-endian numbers at offset 16, after the
    // 8-byte signature and the length and type of the first chunk. 0x000186a0 is 100000; at 4
    // bytes a pixel such an image would take 40 GB, so it has to be refused and not allocated.
    bytes.replace(16, 8, huge);
    QFile bomb(folder.file(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(bytes);
    // Closing writes out what QFile still buffers, so that decode() reads the complete file.
    bomb.close();
    QFile junk(folder.file(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    for (const QString& name : {QStringLiteral("bomb.png"), QStringLiteral("junk.png"), QStringLiteral("missing.png")})
        EXPECT_FALSE(Thumbnails::decode(folder.file(name))) << name.toStdString();
}

// A card showing a text, for a look at what it paints.
class TextCard {
public:
    // A fixed size keeps the wrapping and the pixel positions used in the tests the same from run
    // to run.
    TextCard() { card.resize(196, 210); }

    // The card's body as painted for a text.
    QImage body(const QString& text)
    {
        Clip clip;
        clip.text = text;
        card.setClip(clip, std::nullopt, std::nullopt, std::nullopt, 0);
        // grab() paints into a pixmap, so the card need not be on the screen.
        return card.grab(card.bodyRect()).toImage();
    }
    // The lines of text in the body: runs of pixel rows that hold ink.
    int lines(const QString& text)
    {
        const QImage image = body(text);
        const int paper = qGray(image.pixel(image.width() - 1, image.height() - 1));
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            // A difference of more than 80 out of 255 in grey counts as ink, which passes over
            // faint shading. The row is left at the first such pixel.
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = qAbs(qGray(image.pixel(x, y)) - paper) > 80;
            runs += ink && !inRun;
            inRun = ink;
        }
        return runs;
    }
    // The tool tip the card shows when the pointer rests on it, in its middle or where given.
    QWidget* toolTip(std::optional<QPoint> at = std::nullopt)
    {
        const QPoint point = at.value_or(card.rect().center());
        QHelpEvent rest(QEvent::ToolTip, point, card.mapToGlobal(point));
        QApplication::sendEvent(&card, &rest);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                return window;
        }
        return nullptr;
    }

    MemoryWorkspace workspace;
    Thumbnails thumbnails;
    // Declared last because it is handed the two members above, which must exist before it and
    // outlive it.
    Card card{workspace, thumbnails, nullptr};
};

TEST(CardLookTest, LineBreaksInATextBreakTheCardsLines)
{
    TextCard card;
    const struct {
        QString text;
        // The first case is the control: the same letters without a break fit on one line, so the
        // second line in the next three cases comes from the line break and not from wrapping.
        int lines;
    } cases[] = {
        {QStringLiteral("First lineSecond line"), 1},
        {QStringLiteral("First line\nSecond line"), 2},
        {QStringLiteral("First line\r\nSecond line"), 2},
        {QStringLiteral("First line\rSecond line"), 2},
        {QStringLiteral("一行目\n二行目\n三行目"), 3},
        {QStringLiteral("if (x)\n\treturn;\n}"), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(card.lines(c.text), c.lines) << c.text.toStdString();
    // For a look at the card: HANEPO_SHOTS names a folder for a picture of it.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS")) {
        card.body(QStringLiteral("First line\nSecond line\n\nname\tprice\n「はい。」と言った。改行のあとも行頭に句点が来ないように折り返す"));
        card.card.grab().save(qEnvironmentVariable("HANEPO_SHOTS") + QStringLiteral("/card-lines.png"));
    }
}

TEST(CardLookTest, ATabShowsAsASpace)
{
    TextCard card;
    // Compares the painted pixels, so a tab must take exactly the width of a space and must not
    // jump to a tab stop.
    EXPECT_EQ(card.body(QStringLiteral("name\tprice\tcount")), card.body(QStringLiteral("name price count")));
}

TEST(CardLookTest, TheToolTipBreaksAtLineFeedsAndWrapsALongLine)
{
    TextCard card;
    card.body(QStringLiteral("First line"));
    QWidget* tip = card.toolTip();
    ASSERT_TRUE(tip);
    const int oneLine = tip->sizeHint().height();

    card.body(QStringLiteral("First line\nSecond line\nThird line"));
    tip = card.toolTip();
    ASSERT_TRUE(tip);
    // The height includes the tip's margins, so three lines are not three times as high as one.
    // Half a line more is enough to show that the breaks were kept.
    EXPECT_GE(tip->sizeHint().height(), oneLine + oneLine / 2);

    // On a single line, 300 of these characters in under 1000 pixels would have about 3 pixels
    // each, so the limit below holds only if the tip wraps.
    card.body(QString(300, QChar(u'あ')));
    tip = card.toolTip();
    ASSERT_TRUE(tip);
    EXPECT_LT(tip->sizeHint().width(), 1000);
}

TEST(CardLookTest, AClipRecordedFromSelectedTextIsMarkedAndTheMarkSaysSo)
{
    TextCard card;
    Clip copied;
    copied.text = QStringLiteral("架空の選んだ文");
    // Long enough to fill the heading, so the mark is tested where it competes with the title for
    // room.
    copied.title = QStringLiteral("長い名前で見出しを端まで埋めるクリップ");
    Clip selected = copied;
    selected.primary = true;
    // The header's right end, where the source application's icon goes.
    const QRect end(140, 5, 50, 24);
    // Leaves the given clip on the card, so whichever header was asked for last decides what a
    // later tool tip shows.
    const auto header = [&](const Clip& clip) {
        card.card.setClip(clip, std::nullopt, 1, std::nullopt, 0);
        return card.card.grab(end).toImage();
    };
    EXPECT_NE(header(selected), header(copied));

    // Puts the selected clip back on the card; the comparison above may have left the copied one
    // there.
    header(selected);
    // Without an application icon the mark takes the icon's place.
    const auto* tip = qobject_cast<QLabel*>(card.toolTip(QPoint(176, 17)));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), QStringLiteral("選択した文字から記録"));
    tip = qobject_cast<QLabel*>(card.toolTip());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->text().contains(QStringLiteral("架空の選んだ文"))) << "the rest of the card keeps the text's tip";

    // For a look at the card: HANEPO_SHOTS names a folder for pictures of it,
    // light and dark, with and without the source application's icon.
    if (!qEnvironmentVariableIsEmpty("HANEPO_SHOTS")) {
        card.workspace.installed.insert(QStringLiteral("org.example.Editor"), QStringLiteral("架空のエディタ"));
        Clip sourced = selected;
        sourced.app = QStringLiteral("org.example.Editor");
        // Three cards of 196 with two gaps of 8: they start at 0, 204 and 408, and the last ends
        // at 604, the full width.
        QImage shot(196 * 3 + 16, 210, QImage::Format_RGB32);
        for (const bool dark : {false, true}) {
            card.card.setPalette(Appearance::palette(dark));
            shot.fill(Appearance::palette(dark).window().color());
            QPainter painter(&shot);
            for (int i = 0; const Clip& clip : {copied, selected, sourced}) {
                card.card.setClip(clip, std::nullopt, i + 1, std::nullopt, 0);
                painter.drawImage((196 + 8) * i++, 0, card.card.grab().toImage());
            }
            // The painter must be finished before its image is saved.
            painter.end();
            shot.save(qEnvironmentVariable("HANEPO_SHOTS") + (dark ? QStringLiteral("/card-selected-dark.png") : QStringLiteral("/card-selected-light.png")));
        }
    }
}

// Chinese and Japanese share code points but draw some of them differently, so the face is checked
// by its name. The test needs that font installed.
TEST(FontsTest, JapaneseTextUsesTheJapaneseFace)
{
    const QRawFont japanese = QRawFont::fromFont(Fonts::ui(13), QFontDatabase::Japanese);
    EXPECT_EQ(japanese.familyName(), QStringLiteral("Noto Sans CJK JP"));
    // pixelSize() is -1 for a font set in points, so this also pins the unit of the argument.
    EXPECT_EQ(Fonts::ui(13, QFont::DemiBold).pixelSize(), 13);
}

}  // namespace
