// Several parties listening to one clipboard or desktop: a later listener never
// takes the notice away from the watcher or the restorer.
#include "platform/MemoryWorkspace.h"
#include "Sandbox.h"
#include "support/RuleName.h"

#include "capture/Restorer.h"
#include "capture/Watcher.h"
#include "platform/MemoryPasteboard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const AppIdentity editor{QStringLiteral("org.example.Editor"), QStringLiteral("架空エディタ")};
const AppIdentity vault{QStringLiteral("com.1password.1password"), QStringLiteral("1Password")};

struct Desk {
    Desk()
    {
        workspace.front = editor;
        watcher.start();
    }

    Sandbox sandbox;
    MemoryPasteboard pb;
    MemoryWorkspace workspace;
    Watcher watcher{sandbox.store, pb, workspace};
    Restorer restorer{sandbox.store, watcher};
};

struct ListenerCase {
    const char* rule;
    std::function<Notice&(Desk&)> notice;
    // Makes the notice be told, and whatever else the case needs.
    std::function<void(Desk&)> happen;
    // Whether the party that listened first did its part.
    std::function<bool(Desk&)> firstActed;

    friend void PrintTo(const ListenerCase& row, std::ostream* out) { *out << row.rule; }
};

class ListenersTest : public ::testing::TestWithParam<ListenerCase> {};

TEST_P(ListenersTest, EveryListenerHears)
{
    const ListenerCase& row = GetParam();
    Desk desk;
    int heard = 0;
    const Notice::Listening second = row.notice(desk).listen([&] { ++heard; });
    row.happen(desk);
    EXPECT_TRUE(row.firstActed(desk));
    EXPECT_EQ(heard, 1);
}

INSTANTIATE_TEST_SUITE_P(Notices, ListenersTest,
    ::testing::Values(
        ListenerCase{"the watcher looks at a reported change", [](Desk& d) -> Notice& { return d.pb.changed; },
            [](Desk& d) {
                d.pb.clearContents();
                d.pb.setString(QStringLiteral("reported"));
                d.pb.changed.tell();
            },
            [](Desk& d) { return d.sandbox.texts() == QStringList{QStringLiteral("reported")}; }},
        ListenerCase{"the restorer puts the newest clip back when the owner goes",
            [](Desk& d) -> Notice& { return d.pb.ownerGone; },
            [](Desk& d) {
                Captured kept;
                kept.text = QStringLiteral("残す");
                d.sandbox.store.add(kept);
                d.pb.clearContents();
                d.pb.ownerGone.tell();
            },
            [](Desk& d) { return d.pb.string() == QStringLiteral("残す"); }},
        ListenerCase{"the watcher follows the front application",
            [](Desk& d) -> Notice& { return d.workspace.frontChanged; },
            [](Desk& d) {
                // The vault was in front just before the copy: the copy may be its own.
                d.workspace.front = vault;
                d.workspace.frontChanged.tell();
                d.workspace.front = editor;
                d.pb.clearContents();
                d.pb.setString(QStringLiteral("秘密"));
                d.watcher.tick();
            },
            [](Desk& d) { return d.sandbox.texts().isEmpty(); }}),
    [](const auto& info) { return ruleName(info.param.rule); });

TEST(NoticeTest, AListeningEndsWithItsHolderEvenWhileToldAndMayOutliveTheNotice)
{
    auto notice = std::make_unique<Notice>();
    int earlierHeard = 0;
    int laterHeard = 0;
    Notice::Listening later;
    Notice::Listening earlier = notice->listen([&] {
        ++earlierHeard;
        // Stops itself and, before its turn, the one after it.
        earlier = {};
        later = {};
    });
    later = notice->listen([&] { ++laterHeard; });
    notice->tell();
    notice->tell();
    EXPECT_EQ(earlierHeard, 1);
    EXPECT_EQ(laterHeard, 0);

    Notice::Listening outliving = notice->listen([] {});
    notice.reset();
}

}  // namespace
