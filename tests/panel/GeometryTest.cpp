// Where the panel opens and where everything in it goes.
#include "panel/PanelLayout.h"
#include "panel/Placement.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelLayoutTest, PlacesEverythingForEachWidth)
{
    // The expected boxes are a fifth of the width, held between 180 and 280: 800 would give 160
    // and gets 180, 1024 gives 204.8, 1440 would give 288 and gets 280. Twelve cards of 196 with
    // 11 gaps of 12 and a margin of 20 at both ends make 2524.
    const struct {
        double width;
        double box;
        double rowFor12;
    } cases[] = {
        {800, 180, 2524},
        {1024, 204.8, 2524},
        {1440, 280, 2524},
        {1600, 280, 2524},
        {1920, 280, 2524},
        {2560, 280, 2560},  // twelve cards fit: the row is as wide as the panel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const PanelLayout l = PanelLayout::compute(c.width, 12);
        EXPECT_EQ(l.content, QRectF(0, 0, c.width, 292));
        EXPECT_EQ(l.bar, QRectF(20, 14, c.box, 34));
        // Measured from the corner of the bar, not of the panel: 7 + 21 stays within the bar's
        // height of 34.
        EXPECT_EQ(l.search, QRectF(32, 7, c.box - 40, 21));
        EXPECT_EQ(l.gear, QRectF(c.width - 50, 16, 30, 30));
        EXPECT_EQ(l.pauseMark, QRectF(c.width - 84, 19, 24, 24));
        // The chips fill what is left between the bar and the pause mark, 14 after the one and 8
        // before the other.
        EXPECT_EQ(l.chips, QRectF(34 + c.box, 15, c.width - (34 + c.box) - 92, 32));
        EXPECT_EQ(l.scroll, QRectF(0, 60, c.width, 226));
        EXPECT_EQ(l.row, QRectF(0, 0, c.rowFor12, 226));
        EXPECT_EQ(l.card(0), QRectF(20, 2, 196, 212));
        EXPECT_EQ(l.card(11), QRectF(20 + 11 * 208, 2, 196, 212));
        EXPECT_EQ(l.empty, QRectF(0, 100, c.width, 80));
        EXPECT_EQ(PanelLayout::compute(c.width, 1).row.width(), c.width);
        EXPECT_EQ(PanelLayout::compute(c.width, 0).row.width(), c.width);
    }
}

TEST(PanelLayoutTest, ChipBarNeverGetsANegativeWidth)
{
    // The box is still 180 wide here, which would leave the chips 200 - 214 - 92 = -106.
    EXPECT_EQ(PanelLayout::compute(200, 0).chips.width(), 0);
}

TEST(PlacementTest, OpensAlongTheBottomOfTheScreenUnderThePointer)
{
    // Each screen has its full area, then the part left free by docks and bars. The pointer is
    // looked up among the screens, but the frame sits on the bottom of the free part: 28 + 1012 =
    // 1040 on the left one, not 1080.
    const Placement::Screen left{QRect(0, 0, 1920, 1080), QRect(0, 28, 1920, 1012)};
    const Placement::Screen right{QRect(1920, 0, 1440, 900), QRect(1920, 0, 1400, 900)};
    const QList<Placement::Screen> screens{left, right};
    // In the first two cases the main screen is the other one, so the pointer has to win over it.
    const struct {
        QPoint pointer;
        std::optional<qsizetype> main;
        QRect frame;
    } cases[] = {
        {{2500, 300}, 0, QRect(1920, 900 - 292, 1400, 292)},
        {{10, 10}, 1, QRect(0, 1040 - 292, 1920, 292)},
        {{-500, -500}, 1, QRect(1920, 900 - 292, 1400, 292)},  // on no screen: the main one
        {{-500, -500}, std::nullopt, QRect(0, 1040 - 292, 1920, 292)},  // no main: the first
    };
    for (const auto& c : cases) {
        const std::optional<Placement::Screen> screen = Placement::screenFor(screens, c.main, c.pointer);
        ASSERT_TRUE(screen);
        EXPECT_EQ(Placement::frame(*screen, 292), c.frame);
    }
    EXPECT_FALSE(Placement::screenFor({}, std::nullopt, QPoint()));
}

}  // namespace
