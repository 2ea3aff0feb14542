// Installed applications from desktop entries: localised names, the XDG folder
// order, and naming the application of a window from its WM_CLASS.
#include "Environment.h"

#include "support/TempFolder.h"

#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(DesktopEntriesTest, LocaleKeysFromTheMessageLocale)
{
    struct Case {
        const char* lang;
        QStringList keys;
    };
    const QList<Case> cases = {
        {"ja_JP.UTF-8", {QStringLiteral("ja_JP"), QStringLiteral("ja")}},
        {"sr_RS.UTF-8@latin", {QStringLiteral("sr_RS@latin"), QStringLiteral("sr_RS"), QStringLiteral("sr@latin"), QStringLiteral("sr")}},
        {"de", {QStringLiteral("de")}},
        {"C.UTF-8", {}},
    };
    Environment environment;
    environment.set("LC_ALL", {});
    environment.set("LC_MESSAGES", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        environment.set("LANG", QString::fromLatin1(c.lang));
        EXPECT_EQ(DesktopEntries::localeKeys(), c.keys);
    }
    environment.set("LC_MESSAGES", QStringLiteral("fr_FR.UTF-8"));
    EXPECT_EQ(DesktopEntries::localeKeys().first(), QStringLiteral("fr_FR"));
}

TEST(DesktopEntriesTest, ParsesTheMainGroupOnly)
{
    const QByteArray text = "# comment\n"
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name = Text\\sEditor\n"
                            "Name[ja]=テキストエディタ\n"
                            "Name[ja_JP]=テキスト編集\n"
                            "Icon=accessories-text-editor\n"
                            "StartupWMClass=Gedit\n"
                            "[Desktop Action new-window]\n"
                            "Name=New Window\n";
    const std::optional<DesktopEntry> entry = DesktopEntries::parse(QStringLiteral("org.example.Editor"), text, {QStringLiteral("ja")});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("テキストエディタ"));
    EXPECT_EQ(entry->icon, QStringLiteral("accessories-text-editor"));
    EXPECT_EQ(entry->startupWMClass, QStringLiteral("Gedit"));
    EXPECT_EQ(DesktopEntries::parse(QStringLiteral("x"), text, {QStringLiteral("ja_JP"), QStringLiteral("ja")})->name,
        QStringLiteral("テキスト編集"));
    EXPECT_EQ(DesktopEntries::parse(QStringLiteral("x"), text, {})->name, QStringLiteral("Text Editor"));

    EXPECT_FALSE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nType=Link\nName=Site\n", {}));
    EXPECT_FALSE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nType=Application\n", {}));
    EXPECT_TRUE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nHidden=true\n", {})->hidden);
    EXPECT_TRUE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nName=Compositor\nNoDisplay=true\n", {})->noDisplay);
    EXPECT_FALSE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nName=Editor\nNoDisplay=false\n", {})->noDisplay);
}

TEST(DesktopEntriesTest, FindsApplicationsAndWindowClassesOnTheDataPath)
{
    TempFolder folder;
    const QString home = folder.file(QStringLiteral("home"));
    const QString system = folder.file(QStringLiteral("system"));
    Environment environment;
    environment.set("XDG_DATA_HOME", home);
    environment.set("XDG_DATA_DIRS", system);
    environment.set("LC_ALL", QStringLiteral("ja_JP.UTF-8"));

    write(home + QStringLiteral("/applications/org.keepassxc.KeePassXC.desktop"),
        "[Desktop Entry]\nType=Application\nName=KeePassXC\nStartupWMClass=keepassxc\n");
    write(home + QStringLiteral("/applications/vendor/editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nStartupWMClass=FakeEdit\n");
    write(home + QStringLiteral("/applications/org.example.Gone.desktop"), "[Desktop Entry]\nHidden=true\n");
    write(system + QStringLiteral("/applications/org.example.Gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\n");
    write(system + QStringLiteral("/applications/org.example.Viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nIcon=viewer\n");
    write(system + QStringLiteral("/applications/vendor-editor.desktop"), "[Desktop Entry]\nType=Application\nName=Shadowed\n");
    write(system + QStringLiteral("/applications/kcm_compositing.desktop"),
        "[Desktop Entry]\nType=Application\nName=Compositor\nNoDisplay=true\n");

    DesktopEntries entries;
    ASSERT_TRUE(entries.find(QStringLiteral("org.example.Viewer")));
    EXPECT_EQ(entries.find(QStringLiteral("org.example.Viewer"))->name, QStringLiteral("ビューア"));
    EXPECT_EQ(entries.find(QStringLiteral("vendor-editor"))->name, QStringLiteral("Editor"));
    EXPECT_FALSE(entries.find(QStringLiteral("org.example.Gone")));
    EXPECT_FALSE(entries.find(QStringLiteral("org.example.Missing")));
    // Known by its id, but not offered to launch: the chooser lists only what a menu shows.
    EXPECT_TRUE(entries.find(QStringLiteral("kcm_compositing")));
    QStringList offered;
    for (const DesktopEntry& entry : entries.launchable())
        offered.append(entry.id);
    EXPECT_EQ(offered, QStringList({QStringLiteral("org.example.Viewer"), QStringLiteral("org.keepassxc.KeePassXC"),
                           QStringLiteral("vendor-editor")}));

    struct Case {
        const char* instance;
        const char* windowClass;
        const char* id;  // nullptr: no entry
    };
    const Case cases[] = {
        {"xterm", "FakeEdit", "vendor-editor"},
        {"keepassxc", "KeePassXC", "org.keepassxc.KeePassXC"},
        {"viewer", "Viewer", "org.example.Viewer"},
        {"ORG.EXAMPLE.VIEWER", "", "org.example.Viewer"},
        {"gone", "Gone", nullptr},
        {"nothing", "Nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowClass);
        const DesktopEntry* entry = entries.matchWindowClass(QString::fromLatin1(c.instance), QString::fromLatin1(c.windowClass));
        ASSERT_EQ(entry != nullptr, c.id != nullptr);
        if (entry) {
            EXPECT_EQ(entry->id, QString::fromLatin1(c.id));
        }
    }
}

TEST(DesktopEntriesTest, FlatpakInfoNamesTheApplication)
{
    EXPECT_EQ(DesktopEntries::flatpakId("[Application]\nname=org.gnome.gedit\nruntime=x\n[Instance]\nname=other\n"),
        QStringLiteral("org.gnome.gedit"));
    EXPECT_EQ(DesktopEntries::flatpakId("[Runtime]\nname=org.gnome.Platform\n"), QString());
}

}  // namespace
