// The login item: an XDG autostart entry, what counts as enabled, and the Exec
// line that starts the program from any path.
#include "SettingsFixture.h"
#include "platform/LoginItem.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises the login item against a config home in a temporary folder, so no test writes to the
// user's own autostart folder. Tests put an entry in place with writeFile or let enable() write
// one, then judge it by enabled() and by the bytes readFile returns. ConfigHome must be
// constructed before a LoginItem call, because the path follows XDG_CONFIG_HOME as it is at that
// moment.
void writeFile(const QString& path, const QByteArray& text)
{
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LoginItem, livesInTheConfigHomeOrInDotConfig)
{
    {
        // The inner scope ends this ConfigHome, and so restores the variable, before the second
        // one saves it.
        ConfigHome home;
        EXPECT_EQ(LoginItem::path(), home.entry());
    }
    // A relative XDG_CONFIG_HOME is not to be used.
    ConfigHome home;
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(LoginItem::path(), QDir::homePath() + u"/.config/autostart/com.hanepo.clip.desktop"_s);
}

TEST(LoginItem, enabledWhenTheEntryExistsAndIsNotHidden)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> entry;
        bool enabled;
    };
    // Only a Hidden key spelled exactly so, set to true and inside the Desktop Entry group turns
    // the entry off; spaces around the equals sign do not matter.
    const QList<Case> cases = {
        {"absent", std::nullopt, false},
        {"plain", "[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"hidden", "[Desktop Entry]\nType=Application\nHidden=true\n", false},
        {"hiddenWithSpaces", "[Desktop Entry]\nHidden = true\n", false},
        {"hiddenFalse", "[Desktop Entry]\nHidden=false\n", true},
        {"hiddenInAnotherGroup", "[Desktop Entry]\nExec=x\n[Desktop Action quit]\nHidden=true\n", true},
        {"hiddenIsCaseSensitive", "[Desktop Entry]\nhidden=true\n", true},
    };
    for (const Case& c : cases) {
        ConfigHome home;
        if (c.entry)
            writeFile(home.entry(), *c.entry);
        EXPECT_EQ(LoginItem::enabled(), c.enabled) << c.name;
    }
}

TEST(LoginItem, enablingWritesTheEntryAndDisablingRemovesIt)
{
    ConfigHome home;
    ASSERT_TRUE(LoginItem::enable(u"/opt/hanepo clip/bin/hanepo-clip"_s));
    EXPECT_TRUE(LoginItem::enabled());
    const QByteArray entry = readFile(home.entry());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/hanepo clip/bin/hanepo-clip\"\n")) << entry.toStdString();
    // A login after the program was removed skips the entry instead of failing to start it.
    EXPECT_TRUE(entry.contains("\nTryExec=/opt/hanepo clip/bin/hanepo-clip\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nName=Hanepo Clip\nName[ja]=" + u"はねぽクリップ"_s.toUtf8() + "\n"));

    ASSERT_TRUE(LoginItem::disable());
    EXPECT_FALSE(QFile::exists(home.entry()));
    EXPECT_FALSE(LoginItem::enabled());
    // Disabling with no entry left still counts as success.
    EXPECT_TRUE(LoginItem::disable());
}

TEST(LoginItem, enablingReplacesAHiddenEntry)
{
    ConfigHome home;
    writeFile(home.entry(), "[Desktop Entry]\nExec=old\nHidden=true\n");
    ASSERT_TRUE(LoginItem::enable(u"/usr/bin/hanepo-clip"_s));
    EXPECT_TRUE(LoginItem::enabled());
    EXPECT_FALSE(readFile(home.entry()).contains("old"));
}

TEST(LoginItem, enablingFailsWhereTheFolderCannotBeMade)
{
    ConfigHome home;
    // A file where the autostart folder should be.
    writeFile(home.folder.file(u"autostart"_s), "");
    EXPECT_FALSE(LoginItem::enable(u"/usr/bin/hanepo-clip"_s));
    EXPECT_FALSE(LoginItem::enabled());
}

// A quote in a"b first gets one backslash from the argument quoting, and the string escapes double
// that backslash, giving a\\"b. A newline or tab is touched by the second step alone and so keeps
// a single backslash. A percent sign is doubled, because a single one starts a field code in an
// Exec line.
TEST(LoginItem, execValueQuotesAndEscapesThePath)
{
    // The quoting of an argument comes first, then the escapes of a string value:
    // a literal backslash ends up as four.
    const QList<std::pair<QString, QString>> cases = {
        {u"/usr/bin/hanepo-clip"_s, uR"("/usr/bin/hanepo-clip")"_s},
        {u"/home/me/my apps/hanepo-clip"_s, uR"("/home/me/my apps/hanepo-clip")"_s},
        {u"/tmp/a\"b"_s, uR"("/tmp/a\\"b")"_s},
        {u"/tmp/$HOME`x`"_s, uR"("/tmp/\\$HOME\\`x\\`")"_s},
        {u"/tmp/back\\slash"_s, uR"("/tmp/back\\\\slash")"_s},
        {u"/tmp/100%"_s, uR"("/tmp/100%%")"_s},
        {u"/tmp/line\nbreak\ttab"_s, uR"("/tmp/line\nbreak\ttab")"_s},
        {u"/tmp/はねぽ"_s, uR"("/tmp/はねぽ")"_s},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(LoginItem::execValue(path), value) << path.toStdString();
}

}  // namespace
