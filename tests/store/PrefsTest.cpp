// The settings the history obeys, with their defaults and unusable values.
#include "StoreFixture.h"

// Reads the settings when nothing is stored, when the stored text is no integer, and after a list
// is written and read again, then shows that the purge obeys them.
TEST_F(StoreTest, FreshSettingsHaveTheDefaults)
{
    EXPECT_EQ(Prefs::keepDays(), 30);
    EXPECT_EQ(Prefs::maxCount(), 1000);
    EXPECT_FALSE(Prefs::paused());
    EXPECT_EQ(Prefs::ignored(), Prefs::defaultIgnored());
    EXPECT_EQ(Prefs::defaultIgnored().mid(0, 3),
        (QStringList{"com.apple.Passwords", "com.apple.keychainaccess", "com.1password.1password"}));
    EXPECT_TRUE(Prefs::defaultIgnored().contains("org.keepassxc.KeePassXC"));
}

TEST_F(StoreTest, UnusableIntegersFallBack)
{
    // For "30.5", keepDays could not tell a cut to 30 from its default of 30; maxCount can, as it
    // must give 1000.
    for (const char* stored : {"many", "30.5", ""}) {
        settings.setValue("keepDays", stored);
        settings.setValue("maxCount", stored);
        EXPECT_EQ(Prefs::keepDays(), 30) << stored;
        EXPECT_EQ(Prefs::maxCount(), 1000) << stored;
    }
    Prefs::setKeepDays(-2);
    EXPECT_EQ(Prefs::keepDays(), -2);
}

TEST_F(StoreTest, IgnoredListSurvivesARoundTripAtEverySize)
{
    const QStringList longer = Prefs::defaultIgnored() + QStringList{"org.example.Vault"};
    // An INI file writes a list of one item like a plain string, so short lists are tried too.
    const QList<QStringList> lists = {longer, {}, {"only.one"}, {"a", "b"}};
    for (const QStringList& list : lists) {
        Prefs::setIgnored(list);
        settings.sync();
        QSettings reread(settings.fileName(), QSettings::IniFormat);
        Prefs::setD(&reread);
        EXPECT_EQ(Prefs::ignored(), list);
        // Prefs must let go of reread before it is destroyed at the end of this round.
        Prefs::setD(&settings);
    }
}

TEST_F(StoreTest, NoAgeLimitKeepsOldClips)
{
    Prefs::setKeepDays(0);
    store().add(text("ancient"), 0);
    store().purge(1e9);
    EXPECT_EQ(store().clips().size(), 1);
}
