// Thumbnails and the Japanese font.
#include "support/TempFolder.h"

#include "panel/Card.h"
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

TEST(ThumbTest, ShrinksToAtMost480PixelsAndCaches)
{
    TempFolder folder;
    const struct {
        QSize size;
        QSize thumb;
    } cases[] = {{{2000, 1000}, {480, 240}}, {{300, 900}, {160, 480}}, {{40, 30}, {40, 30}}};
    for (const auto& c : cases) {
        const QString path = folder.file(QStringLiteral("%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path));
        const std::optional<QImage> thumb = Card::thumb(path);
        ASSERT_TRUE(thumb);
        EXPECT_EQ(thumb->size(), c.thumb);
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_TRUE(Card::thumb(path)) << "served from the cache";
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
    bytes.replace(16, 8, huge);
    QFile bomb(folder.file(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(bytes);
    bomb.close();
    QFile junk(folder.file(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    for (const QString& name : {QStringLiteral("bomb.png"), QStringLiteral("junk.png"), QStringLiteral("missing.png")})
        EXPECT_FALSE(Card::thumb(folder.file(name))) << name.toStdString();
}

TEST(FontsTest, JapaneseTextUsesTheJapaneseFace)
{
    const QRawFont japanese = QRawFont::fromFont(Fonts::ui(13), QFontDatabase::Japanese);
    EXPECT_EQ(japanese.familyName(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(Fonts::ui(13, QFont::DemiBold).pixelSize(), 13);
}

}  // namespace
