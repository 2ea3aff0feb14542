// Installed applications from desktop entries: localised names, the XDG folder
// order, and naming the application of a window from its ids, WM_CLASS or app id.
#include "Environment.h"

#include "support/TempFolder.h"

#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntriesTest, LocaleKeysFromTheMessageLocale)
{
    struct Case {
        const char* lang;
        // The expected keys in order, the most specific first, because a parse given these keys
        // takes the first one that has a translation.
        QStringList keys;
    };
    // The encoding is dropped but the modifier kept: "sr_RS.UTF-8@latin" gives language, country
    // and modifier, then without the modifier, then without the country, then the bare language.
    // The C locale has no translations, so its list is empty.
    const QList<Case> cases = {
        {"ja_JP.UTF-8", {QStringLiteral("ja_JP"), QStringLiteral("ja")}},
        {"sr_RS.UTF-8@latin", {QStringLiteral("sr_RS@latin"), QStringLiteral("sr_RS"), QStringLiteral("sr@latin"), QStringLiteral("sr")}},
        {"de", {QStringLiteral("de")}},
        {"C.UTF-8", {}},
    };
    Environment environment;
    // A null string is stored as an empty value, not removed. LC_ALL and LC_MESSAGES outrank LANG,
    // so both have to be empty for the cases to be decided by LANG.
    environment.set("LC_ALL", {});
    environment.set("LC_MESSAGES", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        environment.set("LANG", QString::fromLatin1(c.lang));
        EXPECT_EQ(DesktopEntries::localeKeys(), c.keys);
    }
    // LANG still holds "C.UTF-8" from the last case, which gives no keys, so a French key can come
    // only from LC_MESSAGES.
    environment.set("LC_MESSAGES", QStringLiteral("fr_FR.UTF-8"));
    EXPECT_EQ(DesktopEntries::localeKeys().first(), QStringLiteral("fr_FR"));
}

TEST(DesktopEntriesTest, ParsesTheMainGroupOnly)
{
    // The text holds the traps for the parser: a comment, blanks around an equals sign, the escape
    // \s for a space, two translations, and a second group with a Name of its own that must not
    // replace the first.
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
    // Only "ja" is asked for, so the more specific "ja_JP" line in the text must be passed over.
    const std::optional<DesktopEntry> entry = DesktopEntries::parse(QStringLiteral("org.example.Editor"), text, {QStringLiteral("ja")});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("テキストエディタ"));
    EXPECT_EQ(entry->icon, QStringLiteral("accessories-text-editor"));
    EXPECT_EQ(entry->startupWMClass, QStringLiteral("Gedit"));
    EXPECT_EQ(DesktopEntries::parse(QStringLiteral("x"), text, {QStringLiteral("ja_JP"), QStringLiteral("ja")})->name,
        QStringLiteral("テキスト編集"));
    // Without locale keys the plain Name is used, with the blanks around the equals sign gone and
    // \s turned into a space. "New Window" here would mean that the action group had leaked in.
    EXPECT_EQ(DesktopEntries::parse(QStringLiteral("x"), text, {})->name, QStringLiteral("Text Editor"));

    // A link is no application, and an application without a name is nothing to show: both give no
    // entry.
    EXPECT_FALSE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nType=Link\nName=Site\n", {}));
    EXPECT_FALSE(DesktopEntries::parse(QStringLiteral("x"), "[Desktop Entry]\nType=Application\n", {}));
    // A hidden entry is returned even without a type or a name, since it has to be known in order
    // to mask an entry of the same id in a later folder.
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
    // The home folder comes before the system folders, so for one id the file in home decides. The
    // cases below lean on this order.
    environment.set("XDG_DATA_HOME", home);
    environment.set("XDG_DATA_DIRS", system);
    environment.set("LC_ALL", QStringLiteral("ja_JP.UTF-8"));

    TempFolder::write(home + QStringLiteral("/applications/org.keepassxc.KeePassXC.desktop"),
        "[Desktop Entry]\nType=Application\nName=KeePassXC\nStartupWMClass=keepassxc\n");
    // The id comes from the path below "applications" with the slash turned into a dash, so
    // vendor/editor.desktop is "vendor-editor". That is the same id as the system's
    // vendor-editor.desktop, which is therefore shadowed.
    TempFolder::write(home + QStringLiteral("/applications/vendor/editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nStartupWMClass=FakeEdit\n");
    // Hidden in home removes the application altogether: the search must not go on to the complete
    // entry of the same id in the system folder.
    TempFolder::write(home + QStringLiteral("/applications/org.example.Gone.desktop"), "[Desktop Entry]\nHidden=true\n");
    TempFolder::write(system + QStringLiteral("/applications/org.example.Gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\n");
    TempFolder::write(system + QStringLiteral("/applications/org.example.Viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nName[ja]=ビューア\nIcon=viewer\n");
    TempFolder::write(system + QStringLiteral("/applications/vendor-editor.desktop"), "[Desktop Entry]\nType=Application\nName=Shadowed\n");
    TempFolder::write(system + QStringLiteral("/applications/kcm_compositing.desktop"),
        "[Desktop Entry]\nType=Application\nName=Compositor\nNoDisplay=true\n");

    DesktopEntries entries;
    // Asserted first because the next line reads through the result.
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
    // The order is compared too, here ascending by id. Hidden "Gone" and the NoDisplay compositor
    // are absent, and "vendor-editor" appears once although two files carry that id.
    EXPECT_EQ(offered, QStringList({QStringLiteral("org.example.Viewer"), QStringLiteral("org.keepassxc.KeePassXC"),
                           QStringLiteral("vendor-editor")}));

    struct Case {
        const char* instance;
        const char* windowClass;
        const char* id;  // nullptr: no entry
    };
    // The first row is found by StartupWMClass, though its entry id looks nothing like it.
    // "Viewer" matches the last dotted part of an id, and the row in capitals a whole id
    // regardless of case, by the instance since its class is empty. "Gone" finds nothing because
    // its entry is hidden.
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
        // The class goes in before the instance, the reverse of the order in the struct.
        const DesktopEntry* entry = entries.match({QString::fromLatin1(c.windowClass), QString::fromLatin1(c.instance)});
        // Checks that an entry is found exactly when one is expected, so inside the branch below
        // the expected id is not null either.
        ASSERT_EQ(entry != nullptr, c.id != nullptr);
        if (entry) {
            EXPECT_EQ(entry->id, QString::fromLatin1(c.id));
        }
    }
}

TEST(DesktopEntriesTest, OneWindowGetsTheEntryItsIdsOrNamesPointTo)
{
    TempFolder folder;
    const QString system = folder.file(QStringLiteral("system"));
    Environment environment;
    // Nothing is written under this home, but it is set all the same so that the entries of the
    // user running the test stay out of the result.
    environment.set("XDG_DATA_HOME", folder.file(QStringLiteral("home")));
    environment.set("XDG_DATA_DIRS", system);
    // The C locale gives no locale keys, so the plain names are the ones expected.
    environment.set("LC_ALL", QStringLiteral("C.UTF-8"));
    TempFolder::write(system + QStringLiteral("/applications/libreoffice-writer.desktop"),
        "[Desktop Entry]\nType=Application\nName=LibreOffice Writer\nIcon=libreoffice-writer\nStartupWMClass=libreoffice-writer\n");
    TempFolder::write(system + QStringLiteral("/applications/org.keepassxc.KeePassXC.desktop"),
        "[Desktop Entry]\nType=Application\nName=KeePassXC\nIcon=keepassxc\n");
    TempFolder::write(system + QStringLiteral("/applications/org.xfce.mousepad.desktop"),
        "[Desktop Entry]\nType=Application\nName=Mousepad\nIcon=org.xfce.mousepad\n");
    TempFolder::write(system + QStringLiteral("/applications/org.gnome.TextEditor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Text Editor\n");

    struct Case {
        const char* rule;
        QStringList declared;  // the ids a window declares, most telling first
        QStringList names;  // WM_CLASS class and instance, or a Wayland app id
        // Empty when the window gives nothing to name it by.
        std::optional<AppIdentity> identity;
    };
    const auto app = [](const char* id, const char* name) { return AppIdentity{QString::fromUtf8(id), QString::fromUtf8(name)}; };
    // The rows follow the order of the search: declared ids one by one, then the names, and only
    // when no entry fits the raw text itself. For "org.libreoffice" with the class "Soffice" no
    // entry fits, so "Soffice" serves as both id and name. With empty names as well, the declared
    // id takes that place.
    const QList<Case> cases = {
        {"a declared id that names no entry falls through to the class",
            {QStringLiteral("org.libreoffice"), QString()}, {QStringLiteral("libreoffice-writer"), QStringLiteral("libreoffice")},
            app("libreoffice-writer", "LibreOffice Writer")},
        {"a declared id that names an entry wins over the class",
            {QStringLiteral("org.gnome.TextEditor")}, {QStringLiteral("libreoffice-writer")}, app("org.gnome.TextEditor", "Text Editor")},
        {"a later declared id is tried when the first names nothing",
            {QStringLiteral("org.libreoffice"), QStringLiteral("org.xfce.mousepad")}, {QStringLiteral("Soffice")},
            app("org.xfce.mousepad", "Mousepad")},
        {"an Xwayland class matches the last dotted part regardless of case",
            {QStringLiteral("KeePassXC")}, {QStringLiteral("KeePassXC")}, app("org.keepassxc.KeePassXC", "KeePassXC")},
        {"a bare Wayland app id matches the last dotted part",
            {QStringLiteral("mousepad")}, {QStringLiteral("mousepad")}, app("org.xfce.mousepad", "Mousepad")},
        {"a Wayland app id that is an entry id", {QStringLiteral("org.xfce.mousepad")}, {QStringLiteral("org.xfce.mousepad")},
            app("org.xfce.mousepad", "Mousepad")},
        {"without an entry the class stands as it is", {QStringLiteral("org.libreoffice")},
            {QStringLiteral("Soffice"), QStringLiteral("soffice")}, app("Soffice", "Soffice")},
        {"without an entry or a class the declared id stands", {QStringLiteral("org.example.Unknown")}, {QString(), QString()},
            app("org.example.Unknown", "org.example.Unknown")},
        {"a window that gives nothing has no identity", {QString()}, {QString(), QString()}, std::nullopt},
    };
    // Made only after the variables and files are in place, so it cannot pick up the folders of
    // the real environment.
    DesktopEntries entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(entries.identify(c.declared, c.names), c.identity);
    }
}

TEST(DesktopEntriesTest, FlatpakInfoNamesTheApplication)
{
    // Only the name in the Application group counts: the one in the Instance group comes later and
    // must not replace it, and without an Application group the id is empty.
    EXPECT_EQ(DesktopEntries::flatpakId("[Application]\nname=org.gnome.gedit\nruntime=x\n[Instance]\nname=other\n"),
        QStringLiteral("org.gnome.gedit"));
    EXPECT_EQ(DesktopEntries::flatpakId("[Runtime]\nname=org.gnome.Platform\n"), QString());
}

}  // namespace
