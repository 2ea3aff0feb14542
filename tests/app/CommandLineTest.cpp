// Which mode each command line selects.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

// Passes whole argument lists, program name first, to Command::parse and compares the mode and the
// value it returns. An option counts only as the first argument and in its exact case; the other
// rows fall back to a plain start.
TEST(CommandLine, Dispatch)
{
    using Mode = Command::Mode;
    // An option that needs a path gives a plain start without one, as "--shot" alone does. Surplus
    // words are dropped: "--status s.txt ignored" keeps only s.txt.
    const struct {
        QStringList args;
        Command expected;
    } cases[] = {
        {{"hc"}, {Mode::start, {}}},
        {{"hc", "--icons", "/tmp/set"}, {Mode::icons, "/tmp/set"}},
        {{"hc", "--icons"}, {Mode::start, {}}},
        {{"hc", "--selftest"}, {Mode::selftest, {}}},
        {{"hc", "--selftest", "extra", "more"}, {Mode::selftest, {}}},
        {{"hc", "--shot", "out.png"}, {Mode::shot, "out.png"}},
        {{"hc", "--shot"}, {Mode::start, {}}},
        {{"hc", "--status", "s.txt", "ignored"}, {Mode::status, "s.txt"}},
        {{"hc", "--status"}, {Mode::start, {}}},
        {{"hc", "--SELFTEST"}, {Mode::start, {}}},
        {{"hc", "--Icons", "/tmp"}, {Mode::start, {}}},
        {{"hc", "selftest"}, {Mode::start, {}}},
        {{"hc", "x", "--selftest"}, {Mode::start, {}}},
        {{"hc", "--toggle"}, {Mode::toggle, {}}},
        {{"hc", "--sequential"}, {Mode::sequential, {}}},
        {{"hc", "--Sequential"}, {Mode::start, {}}},
        {{"hc", "--help"}, {Mode::help, {}}},
        {{"hc", "--version", "x"}, {Mode::version, {}}},
        {{"hc", "-help"}, {Mode::start, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Command::parse(c.args), c.expected) << c.args.join(' ').toStdString();
}
