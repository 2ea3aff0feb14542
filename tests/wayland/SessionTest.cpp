// Which session the program takes itself to be in: the backends are chosen from it.
#include "platform/Session.h"

#include <gtest/gtest.h>

namespace {

struct SessionCase {
    const char* rule;
    const char* waylandDisplay;  // null: unset
    const char* sessionType;
    Session::Kind expected;
};

class SessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTest, TheEnvironmentSaysWhichSessionRuns)
{
    const SessionCase& row = GetParam();
    QProcessEnvironment environment;
    if (row.waylandDisplay)
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(row.waylandDisplay));
    if (row.sessionType)
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromLatin1(row.sessionType));
    EXPECT_EQ(Session::detect(environment), row.expected) << row.rule;
}

INSTANTIATE_TEST_SUITE_P(Session, SessionTest,
    ::testing::Values(SessionCase{"nothing set is X11", nullptr, nullptr, Session::Kind::x11},
        SessionCase{"a Wayland display", "wayland-0", nullptr, Session::Kind::wayland},
        SessionCase{"a Wayland session without the display named", nullptr, "wayland", Session::Kind::wayland},
        SessionCase{"an empty display name does not count", "", "tty", Session::Kind::x11},
        SessionCase{"an X11 session stays X11 whatever display is named", "wayland-1", "x11", Session::Kind::x11},
        SessionCase{"the session type in capitals", nullptr, "Wayland", Session::Kind::wayland}));

}  // namespace
