// The drawn icons: sizes, margins, the icon-set files and the tray image.
#include "icon/AppIcon.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QImage>

namespace {

QImage decode(const QByteArray& png)
{
    return QImage::fromData(png, "PNG");
}

// The first row from the top whose middle pixel is mostly opaque.
int firstSolidRow(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(image.width() / 2, y)) > 200)
            return y;
    }
    return -1;
}

}  // namespace

TEST(AppIcon, PngHasTheSizeAMarginAndSitsHigh)
{
    const QByteArray bytes = AppIcon::png(64);
    EXPECT_GT(bytes.size(), 500);
    const QImage icon = decode(AppIcon::png(1024));
    ASSERT_EQ(icon.size(), QSize(1024, 1024));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(1023, 512)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(512, 512)), 255);
    // 90/1024 above the rounded square; below it, 110/1024 where the shadow falls.
    EXPECT_NEAR(firstSolidRow(icon), 90, 2);
    EXPECT_EQ(qAlpha(icon.pixel(512, 1023 - 60)), 0);
    EXPECT_GT(qAlpha(icon.pixel(512, 1024 - 110 + 4)), 0);  // shadow just below the square
}

TEST(AppIcon, IconsetHasTenFilesAndCanBeWrittenAgain)
{
    TempFolder folder;
    const QString dir = folder.file("nested/App.iconset");
    ASSERT_TRUE(AppIcon::writeIconset(dir));
    ASSERT_TRUE(AppIcon::writeIconset(dir));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 10);
    for (int n : {16, 32, 128, 256, 512}) {
        EXPECT_EQ(QImage(dir + QStringLiteral("/icon_%1x%1.png").arg(n)).size(), QSize(n, n));
        EXPECT_EQ(QImage(dir + QStringLiteral("/icon_%1x%1@2x.png").arg(n)).size(), QSize(2 * n, 2 * n));
    }
    EXPECT_FALSE(AppIcon::writeIconset(QStringLiteral("/proc/not-a-folder")));
}

TEST(AppIcon, CubeFaces)
{
    const auto faces = AppIcon::cubeFaces(46, 42, 12);
    ASSERT_EQ(faces.size(), 3);
    EXPECT_EQ(faces[0], (QList<QPointF>{{46, 42}, {58, 48}, {46, 54}, {34, 48}}));
    EXPECT_EQ(faces[2], (QList<QPointF>{{58, 48}, {46, 54}, {46, 66}, {58, 60}}));
}

TEST(AppIcon, MenuImageIsMonochromeWithTheCubeEdgesCut)
{
    const QImage image = AppIcon::menuImage(4, Qt::black);
    EXPECT_EQ(image.size(), QSize(72, 72));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(18, 18));
    bool drawn = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            drawn = drawn || qAlpha(pixel) > 0;
            EXPECT_EQ(qRed(pixel) + qGreen(pixel) + qBlue(pixel), 0);
        }
    }
    EXPECT_TRUE(drawn);
    // On the cut from the cube's centre down: (42, 67) in design units.
    EXPECT_EQ(qAlpha(image.pixel(qRound(42 * 0.18 * 4), qRound(67 * 0.18 * 4))), 0);
    // Solid on the left face beside it.
    EXPECT_EQ(qAlpha(image.pixel(qRound(35 * 0.18 * 4), qRound(67 * 0.18 * 4))), 255);
}
