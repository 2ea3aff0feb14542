// A second start reaches the running instance instead of recording beside it.
#include "app/SingleInstance.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

#include <QProcess>

namespace {

int runProbe(const QString& root)
{
    QProcess probe;
    probe.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {root});
    // The running instance answers from this event loop, so wait without blocking it.
    EXPECT_TRUE(waitUntil([&] { return probe.state() == QProcess::NotRunning; }, 30000));
    return probe.exitCode();
}

}  // namespace

TEST(SingleInstance, SecondStartTogglesTheRunningOne)
{
    TempFolder folder;
    const QString root = folder.file("history");
    int toggles = 0;
    {
        SingleInstance first(root);
        first.onToggle = [&] { ++toggles; };
        ASSERT_TRUE(first.claim());
        EXPECT_FALSE(SingleInstance(root).claim());
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 1);
        EXPECT_EQ(runProbe(root), 0);
        EXPECT_EQ(toggles, 2);
        TempFolder other;
        EXPECT_EQ(runProbe(other.file("history")), 3);  // another history is another instance
    }
    EXPECT_EQ(runProbe(root), 3);  // the first one is gone
}
