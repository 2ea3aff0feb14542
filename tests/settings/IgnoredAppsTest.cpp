// The ignored-apps list: the order it is shown in and how adding and removing
// change the stored list.
#include "SettingsFixture.h"
#include "settings/IgnoredApps.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the ignored list against throw-away preferences and a desktop whose installed applications
// each test decides. A test stores a list through Prefs or leaves the key unset, acts through
// IgnoredApps, then compares the shown ids, the rows or the stored list. Member order matters: the
// preferences are redirected first, and the workspace must exist before it is handed to
// IgnoredApps.
class IgnoredAppsTest : public testing::Test {
protected:
    PrefsFile prefs;
    MemoryWorkspace workspace;
    IgnoredApps apps{workspace};
};

TEST_F(IgnoredAppsTest, installedFirstThenTheOthersEachInStoredOrder)
{
    struct Case {
        QStringList stored;
        QStringList installed;
        QStringList shown;
    };
    // In the first case d and b are installed, yet b is shown before d: the order inside both
    // groups comes from the stored list a, b, c, d.
    const QList<Case> cases = {
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"d"_s, u"b"_s}, {u"b"_s, u"d"_s, u"a"_s, u"c"_s}},
        {{u"a"_s, u"b"_s}, {}, {u"a"_s, u"b"_s}},
        {{u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}},
        {{}, {u"a"_s}, {}},
    };
    for (const Case& c : cases) {
        Prefs::setIgnored(c.stored);
        workspace.installed.clear();
        for (const QString& id : c.installed)
            workspace.installed.insert(id, id.toUpper());
        EXPECT_EQ(apps.visibleIgnored(), c.shown) << c.stored.join(u',').toStdString();
    }
}

TEST_F(IgnoredAppsTest, withNothingStoredTheDefaultsShowNamedOrMarkedMissing)
{
    workspace.installed.insert(u"org.keepassxc.KeePassXC"_s, u"KeePassXC"_s);
    const QList<IgnoredRow> rows = apps.rows();
    ASSERT_EQ(rows.size(), Prefs::defaultIgnored().size());
    EXPECT_EQ(rows.first(), (IgnoredRow{u"org.keepassxc.KeePassXC"_s, true, u"KeePassXC"_s, u"org.keepassxc.KeePassXC"_s}));
    EXPECT_EQ(rows.at(1),
        (IgnoredRow{u"com.apple.Passwords"_s, false, u"com.apple.Passwords"_s, u"com.apple.Passwords（このコンピューターに無い）"_s}));
}

TEST_F(IgnoredAppsTest, addingAppendsOnlyNewIdsInTheOrderGiven)
{
    Prefs::setIgnored({u"a"_s, u"b"_s});
    // The id a is stored already and c comes twice, so a, b grows by c and d only.
    apps.add({u"c"_s, u"a"_s, u"d"_s, u"c"_s});
    EXPECT_EQ(Prefs::ignored(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

TEST_F(IgnoredAppsTest, addingNothingStillStoresTheDefaults)
{
    apps.add({});
    EXPECT_TRUE(prefs.settings.contains(u"ignored"_s));
    EXPECT_EQ(Prefs::ignored(), Prefs::defaultIgnored());
}

TEST_F(IgnoredAppsTest, aRemovedDefaultStaysRemoved)
{
    apps.remove(u"com.bitwarden.desktop"_s);
    QStringList expected = Prefs::defaultIgnored();
    expected.removeAll(u"com.bitwarden.desktop"_s);
    EXPECT_EQ(Prefs::ignored(), expected);

    // The id x is stored twice, and one removal takes both.
    Prefs::setIgnored({u"x"_s, u"y"_s, u"x"_s});
    apps.remove(u"x"_s);
    EXPECT_EQ(Prefs::ignored(), QStringList{u"y"_s});
}

}  // namespace
