// Listing: which clips a search text finds, with case, accents and width ignored.
#include "StoreFixture.h"

// Adds clips to a store and compares the texts that list returns for a query, in order, newest
// first. A query is split into terms that must all be found, in whatever order they were typed, in
// a clip's text, its title or the name of its app.
TEST_F(StoreTest, SearchFolding)
{
    Captured shop = text("Dummy Café 架空の店");
    shop.app = "org.example.Editor";
    shop.appName = "エディター";
    store().add(shop);
    store().add(text("unrelated"));
    store().add(text("full　width space"));

    // The app's identifier and the word "text" find nothing, so neither identifier nor kind is
    // searched. A query of nothing but blanks, even full-width ones, lists everything.
    const struct {
        const char* query;
        QStringList found;
    } cases[] = {
        {"", {"full　width space", "unrelated", "Dummy Café 架空の店"}},
        {"  \t　 ", {"full　width space", "unrelated", "Dummy Café 架空の店"}},
        {"ｄｕｍｍｙ", {"Dummy Café 架空の店"}},
        {"DUMMY", {"Dummy Café 架空の店"}},
        {"cafe 架空", {"Dummy Café 架空の店"}},
        {"  架空   cafe ", {"Dummy Café 架空の店"}},
        {"cafe nothing", {}},
        {"エディター", {"Dummy Café 架空の店"}},
        {"org.example", {}},
        {"text", {}},
        {"full　width", {"full　width space"}},  // a full-width space stays inside the term
        {"width　full", {}},
        {"ｕ", {"full　width space", "unrelated", "Dummy Café 架空の店"}},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const Clip& clip : store().list(std::nullopt, QString::fromUtf8(c.query)))
            found << clip.text.toString();
        EXPECT_EQ(found, c.found) << c.query;
    }
}

TEST_F(StoreTest, SearchSeesMergedTextAndNewTitles)
{
    const Clip clip = store().add(text("before"));
    // Searching before each change matters: a folded text kept from this search would be out of
    // date after the rename.
    EXPECT_EQ(store().list(std::nullopt, "before").size(), 1);
    store().rename(clip.id, "命名");
    EXPECT_EQ(store().list(std::nullopt, "命名").size(), 1);
    Captured again = text("before");
    again.appName = "Terminal";
    store().add(again);
    EXPECT_EQ(store().list(std::nullopt, "terminal").size(), 1);
}

TEST_F(StoreTest, FilesAreFoundByTheirPaths)
{
    // The paths are one text with a line for each file, and the second line is found as well as
    // the first.
    store().add(text("/home/user/報告書.pdf\n/home/user/b.txt", Kind::file));
    EXPECT_EQ(store().list(std::nullopt, "報告書").size(), 1);
    EXPECT_EQ(store().list(std::nullopt, "B.TXT").size(), 1);
}
