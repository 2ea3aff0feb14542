// The tray image reads on light and dark trays, and paused is dimmer on both.
// A light scheme can come with a dark tray (GNOME's top bar stays dark).
#include "icon/TrayIcon.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// How far the tray looks changed by the icon: the summed difference in
// lightness between the icon laid on the tray and the bare tray.
double contrast(const QImage& icon, const QColor& tray)
{
    QImage laid(icon.size(), QImage::Format_ARGB32);
    laid.fill(tray);
    QPainter(&laid).drawImage(QPoint(0, 0), icon);
    double sum = 0;
    for (int y = 0; y < laid.height(); ++y) {
        for (int x = 0; x < laid.width(); ++x)
            sum += std::abs(qGray(laid.pixel(x, y)) - qGray(tray.rgb())) / 255.0;
    }
    return sum;
}

TEST(TrayIconTest, ReadsOnTheTraysItIsDrawnForAndPausedIsDimmer)
{
    using P = ColorScheme::Preference;
    const QColor light(0xF0, 0xF0, 0xF0), dark(0x20, 0x20, 0x20);
    const struct {
        P scheme;
        QList<QColor> trays;
    } cases[] = {{P::none, {light, dark}}, {P::light, {light, dark}}, {P::dark, {dark}}};
    for (const auto& c : cases) {
        for (const QColor& tray : c.trays) {
            SCOPED_TRACE(int(c.scheme));
            SCOPED_TRACE(tray.name().toStdString());
            const QImage running = TrayIcon::image(c.scheme, false, 2);
            const QImage paused = TrayIcon::image(c.scheme, true, 2);
            EXPECT_EQ(running.size(), QSize(36, 36));
            // The thin mark covers about a tenth of the square; a mark in the
            // tray's own colour would change almost nothing.
            EXPECT_GT(contrast(running, tray), 36 * 36 * 0.06);
            EXPECT_LT(contrast(paused, tray), contrast(running, tray) * 0.6);
        }
    }
}

TEST(TrayIconTest, FollowsTheDesktopsColourScheme)
{
    using P = ColorScheme::Preference;
    EXPECT_EQ(ColorScheme::fromSetting(0), P::none);
    EXPECT_EQ(ColorScheme::fromSetting(1), P::dark);
    EXPECT_EQ(ColorScheme::fromSetting(2), P::light);
    EXPECT_EQ(ColorScheme::fromSetting(7), P::none);
    // A dark desktop gets a light mark: it reads on the dark tray and would vanish on white.
    const QImage forDark = TrayIcon::image(P::dark, false, 2);
    EXPECT_GT(contrast(forDark, Qt::black), 3 * contrast(forDark, Qt::white));
}

}  // namespace
