// The badge shows progress at the top centre of the screen and goes away when
// sequential paste ends.
#include "paste/StackBadge.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(StackBadge, ShowsProgressAtTheTopCentreAndHidesWhenOff)
{
    StackBadge badge;
    EXPECT_FALSE(badge.isVisible());

    badge.update(true, 0, 0);
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(badge.text(), QStringLiteral("0 / 0"));
    badge.update(true, 1, 3);
    EXPECT_EQ(badge.text(), QStringLiteral("1 / 3"));

    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(badge.geometry(), QRect(visible.left() + visible.width() / 2 - 60, visible.top() + 12, 120, 40));

    badge.update(false, 1, 3);
    EXPECT_FALSE(badge.isVisible());
}

}  // namespace
