// The clip context menu, the pinboard chips and the pinboard menu.
#include "platform/MemoryWorkspace.h"
#include "PanelFixture.h"
#include "Prompt.h"
#include "support/Wait.h"

#include "panel/Card.h"
#include "panel/Chip.h"
#include "panel/HoverButton.h"
#include "panel/KeyPanel.h"
#include "panel/Strip.h"
#include "platform/VirtualKey.h"
#include "store/Palette.h"

#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Titles of a menu's entries; a separator reads as an empty title.
QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator() ? QString() : action->text());
    return result;
}

// Compares the whole title, including a closing …, and gives null when no entry has it.
QAction* entry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

class MenuTest : public ::testing::Test {
protected:
    // The strip uses the store and the workspace, so it is declared after them and destroyed
    // before them.
    PanelFixture fixture;
    MemoryWorkspace workspace;
    Strip strip{*fixture.store, workspace};
};

TEST_F(MenuTest, EntriesDependOnTheKindAndThePinboard)
{
    const Clip text = fixture.addText(QStringLiteral("架空の文字"));
    const Clip link = fixture.add(PanelFixture::captured(Kind::link, QStringLiteral("https://example.com/")));
    const Clip image = fixture.addImage(40, 30);
    const Clip file = fixture.add(PanelFixture::captured(Kind::file, QStringLiteral("/tmp/架空.pdf")));
    const Board board = fixture.store->addBoard(QStringLiteral("定型文"));
    const Clip pinned = *fixture.store->pin(text.id, board.id);

    const QStringList withTidy{QStringLiteral("貼る"), QStringLiteral("書式なしで貼る"), QStringLiteral("整えて貼る"), {},
        QStringLiteral("ピンボードへ"), QStringLiteral("名前を付ける…"), QStringLiteral("文字を編集…"), {}, QStringLiteral("消す")};
    const QStringList plainOnly{QStringLiteral("貼る"), {}, QStringLiteral("ピンボードへ"), QStringLiteral("名前を付ける…"),
        {}, QStringLiteral("消す")};
    // A pinned copy has the same entries as its text; just the last one differs, since it takes
    // the clip off the pinboard and leaves the history alone.
    QStringList pinnedTitles = withTidy;
    pinnedTitles.last() = QStringLiteral("ピンボードから外す");
    const struct {
        Clip clip;
        QStringList titles;
    } cases[] = {{text, withTidy}, {link, withTidy}, {image, plainOnly}, {file, plainOnly}, {pinned, pinnedTitles}};
    for (const auto& c : cases) {
        const std::unique_ptr<QMenu> menu = strip.menu(c.clip);
        EXPECT_EQ(titles(*menu), c.titles) << kindText(c.clip.kind).toStdString();
        // The submenu for tidying stays enabled even for a text it would not change; its own
        // entries are switched off instead, as the next test shows.
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->isSeparator() || action->isEnabled());
        // Removing shows the panel's key for it, never one that deletes a word in a text field.
        EXPECT_EQ(menu->actions().last()->shortcut().toString(), QStringLiteral("Shift+Del"));
    }
}

// An entry is enabled when its result would differ from the text. The second text has outer
// spaces, a line break and full-width letters, so each of the three applies; the third has just
// the line break to join.
TEST_F(MenuTest, TidyEntriesAreEnabledOnlyWhenTheyChangeTheText)
{
    const struct {
        QString text;
        QList<bool> enabled;
    } cases[] = {
        {QStringLiteral("架空の文字"), {false, false, false}},
        {QStringLiteral(" ＡＢ\nC "), {true, true, true}},
        {QStringLiteral("架空\n文字"), {false, true, false}},
    };
    for (const auto& c : cases) {
        // This clip is not in the store: the menu is made from the clip it is given, not from the
        // listed cards.
        Clip clip;
        clip.text = c.text;
        const std::unique_ptr<QMenu> menu = strip.menu(clip);
        const QAction* tidy = entry(*menu, QStringLiteral("整えて貼る"));
        ASSERT_TRUE(tidy && tidy->menu());
        QList<bool> enabled;
        for (const QAction* action : tidy->menu()->actions())
            enabled.append(action->isEnabled());
        EXPECT_EQ(enabled, c.enabled) << c.text.toStdString();
        // Entries that would do nothing are still listed, so the positions in the submenu do not
        // move from clip to clip.
        EXPECT_EQ(titles(*tidy->menu()),
            (QStringList{QStringLiteral("前後の空白を取る"), QStringLiteral("改行をつなぐ"), QStringLiteral("全角英数を半角に")}));
    }
}

TEST_F(MenuTest, PinboardSubmenuLeavesOutTheClipsOwnPinboard)
{
    const Clip clip = fixture.addText(QStringLiteral("架空"));
    const QStringList alone{QStringLiteral("新しいピンボード…")};
    // The menu returned here is a temporary that lives to the end of the full expression. The
    // submenu belongs to it, so its titles must be read in the same expression. Without a pinboard
    // there is no separator either.
    EXPECT_EQ(titles(*entry(*strip.menu(clip), QStringLiteral("ピンボードへ"))->menu()), alone);

    const Board first = fixture.store->addBoard(QStringLiteral("定型文"));
    fixture.store->addBoard(QStringLiteral("仕事"));
    const Clip pinned = *fixture.store->pin(clip.id, first.id);
    // The history clip is offered both pinboards although a copy of it is already on the first.
    // Only the pinned copy, whose own board is the first, leaves that one out.
    EXPECT_EQ(titles(*entry(*strip.menu(clip), QStringLiteral("ピンボードへ"))->menu()),
        (QStringList{QStringLiteral("定型文"), QStringLiteral("仕事"), {}, QStringLiteral("新しいピンボード…")}));
    EXPECT_EQ(titles(*entry(*strip.menu(pinned), QStringLiteral("ピンボードへ"))->menu()),
        (QStringList{QStringLiteral("仕事"), {}, QStringLiteral("新しいピンボード…")}));
}

TEST_F(MenuTest, EntriesPinNameAndRemove)
{
    const Clip clip = fixture.addText(QStringLiteral("架空"));
    const Board board = fixture.store->addBoard(QStringLiteral("定型文"));
    strip.reload();

    // Pinning to an existing pinboard, twice, keeps one copy.
    for (int i = 0; i < 2; ++i)
        entry(*entry(*strip.menu(clip), QStringLiteral("ピンボードへ"))->menu(), QStringLiteral("定型文"))->trigger();
    EXPECT_EQ(fixture.store->list(board.id, QString()).size(), 1);

    // A new pinboard from the menu gets the clip; cancelling makes nothing.
    answerPrompt(std::nullopt);
    entry(*entry(*strip.menu(clip), QStringLiteral("ピンボードへ"))->menu(), QStringLiteral("新しいピンボード…"))->trigger();
    EXPECT_EQ(fixture.store->boards().size(), 1);
    answerPrompt(QStringLiteral("仕事"));
    entry(*entry(*strip.menu(clip), QStringLiteral("ピンボードへ"))->menu(), QStringLiteral("新しいピンボード…"))->trigger();
    ASSERT_EQ(fixture.store->boards().size(), 2);
    // The new pinboard comes last in the list and already holds the clip.
    EXPECT_EQ(fixture.store->list(fixture.store->boards().last().id, QString()).size(), 1);

    // Naming offers the current title and shows the new one on the card.
    answerPrompt(QStringLiteral("架空のロゴ"));
    entry(*strip.menu(clip), QStringLiteral("名前を付ける…"))->trigger();
    QString offered;
    // The blank answer must leave the title as it is, which the check of the card below relies on.
    // The callback reads the field to see what was offered.
    answerPrompt(QStringLiteral("   "), [&](NamePrompt& prompt) { offered = prompt.field()->text(); });
    // Takes the clip from the strip again: the local copy was made before the naming and does not
    // have the new title.
    entry(*strip.menu(strip.items().first()), QStringLiteral("名前を付ける…"))->trigger();
    EXPECT_EQ(offered, QStringLiteral("架空のロゴ"));
    EXPECT_EQ(strip.cards().first()->face().title, QStringLiteral("架空のロゴ"));

    // Removing a pinned copy leaves the history entry.
    const Clip pinned = fixture.store->list(board.id, QString()).first();
    entry(*strip.menu(pinned), QStringLiteral("ピンボードから外す"))->trigger();
    EXPECT_TRUE(fixture.store->list(board.id, QString()).isEmpty());
    EXPECT_EQ(fixture.store->list(std::nullopt, QString()).size(), 1);
    // The strip is still on the history, so removing the history entry empties it.
    entry(*strip.menu(clip), QStringLiteral("消す"))->trigger();
    EXPECT_TRUE(strip.items().isEmpty());
}

TEST_F(MenuTest, EditingFromTheMenuReplacesTheCardsTextInItsPlace)
{
    // The older of the two texts, so it is listed at index 1. An edit that moved the clip to the
    // front as if newly copied would show up in the checks of that index.
    const Clip clip = fixture.addText(QStringLiteral("誤字のある文"));
    fixture.addText(QStringLiteral("新しいほう"));
    strip.reload();
    ASSERT_EQ(strip.cards().at(1)->face().text, QStringLiteral("誤字のある文"));
    EXPECT_EQ(entry(*strip.menu(clip), QStringLiteral("文字を編集…"))->shortcut().toString(), QStringLiteral("F2"));

    // Cancelling changes nothing; saving shows the new text on the same card.
    QString offered;
    // The callback sees the editor before it is cancelled, which proves that it opens with the
    // clip's present text.
    answerEditor(std::nullopt, [&](ClipEditor& editor) { offered = editor.editor()->toPlainText(); });
    entry(*strip.menu(clip), QStringLiteral("文字を編集…"))->trigger();
    EXPECT_EQ(offered, QStringLiteral("誤字のある文"));
    EXPECT_EQ(fixture.store->clips().at(1).text.toString(), QStringLiteral("誤字のある文"));
    answerEditor(QStringLiteral("直した文\n二行目"));
    entry(*strip.menu(clip), QStringLiteral("文字を編集…"))->trigger();
    EXPECT_EQ(strip.cards().at(1)->face().text, CardFace::shownText(QStringLiteral("直した文\n二行目")));
    // The same id shows that the clip was changed in place and not replaced by a new one.
    EXPECT_EQ(strip.items().at(1).id, clip.id);

    // F2 edits the selected card; an image card has nothing to edit.
    strip.select(1);
    answerEditor(QStringLiteral("もう一度"));
    EXPECT_TRUE(strip.handleKey(VirtualKey::f2, 0));
    EXPECT_EQ(fixture.store->clips().at(1).text.toString(), QStringLiteral("もう一度"));
    // The image is now the newest clip and takes index 0.
    fixture.addImage(40, 30);
    strip.reload();
    strip.select(0);
    // The key still counts as used, so it is not passed on, but no editor may open.
    EXPECT_TRUE(strip.handleKey(VirtualKey::f2, 0));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MenuTest, PasteEntriesPasteTheSelectedCard)
{
    fixture.addText(QStringLiteral("架空の文字"));
    fixture.addText(QStringLiteral("ＡＢ"));
    fixture.addText(QStringLiteral("架空の文字 3"));
    QList<PasteMode> modes;
    // The clip arrives with its full-width letters in each mode, tidying included: the menu hands
    // over the original text, and the mode tells the receiver what to do with it.
    strip.onPaste = [&](const Clip& clip, const PasteMode& mode) {
        EXPECT_EQ(clip.text, QStringLiteral("ＡＢ"));
        modes.append(mode);
    };
    strip.reload();
    // Index 1 is the middle of three clips, so an entry that pasted the first or the last card
    // would be caught by its text.
    strip.select(1);
    const std::unique_ptr<QMenu> menu = strip.menu(strip.items().at(1));
    entry(*menu, QStringLiteral("貼る"))->trigger();
    entry(*menu, QStringLiteral("書式なしで貼る"))->trigger();
    entry(*entry(*menu, QStringLiteral("整えて貼る"))->menu(), QStringLiteral("全角英数を半角に"))->trigger();
    EXPECT_EQ(modes, (QList<PasteMode>{PasteMode::normal(), PasteMode::plain(), PasteMode::tidied(Tidy::halfwidth)}));
}

// The chips in the bar, left to right, and which one is on.
QList<std::pair<QString, bool>> chips(const Strip& strip)
{
    QList<std::pair<QString, bool>> result;
    // Looks at direct children only, so widgets inside a chip are not listed as chips. The order
    // is that of the child list.
    for (QWidget* widget : strip.views().chips->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() and not !isVisible(), because children of a panel that is not on the screen
        // are not visible without being hidden.
        if (widget->isHidden())  // on its way out
            continue;
        if (const auto* chip = dynamic_cast<const Chip*>(widget))
            result.append({chip->title(), chip->on()});
        else if (const auto* button = dynamic_cast<const HoverButton*>(widget))
            result.append({button->toolTip(), false});
    }
    return result;
}

TEST_F(MenuTest, ChipsShowTheHistoryThenEachPinboardThenThePlusButton)
{
    const Board first = fixture.store->addBoard(QStringLiteral("定型文"));
    const Board second = fixture.store->addBoard(QStringLiteral("仕事"));
    strip.reload();
    strip.layout(1440);
    using Row = QList<std::pair<QString, bool>>;
    const QString plus = QStringLiteral("ピンボードを作る");
    EXPECT_EQ(chips(strip), (Row{{QStringLiteral("履歴"), true}, {QStringLiteral("定型文"), false},
                                {QStringLiteral("仕事"), false}, {plus, false}}));

    Chip* work = nullptr;
    for (Chip* chip : strip.views().chips->findChildren<Chip*>())
        if (chip->title() == QStringLiteral("仕事"))
            work = chip;
    ASSERT_TRUE(work);
    // Clicking switches the board and turns off the chip that was on, so the second list has
    // exactly one chip on, as the first had.
    QTest::mouseClick(work, Qt::LeftButton);
    EXPECT_EQ(strip.board(), second.id);
    Q_UNUSED(first);
    EXPECT_EQ(chips(strip), (Row{{QStringLiteral("履歴"), false}, {QStringLiteral("定型文"), false},
                                {QStringLiteral("仕事"), true}, {plus, false}}));
}

TEST_F(MenuTest, ALongPinboardNameIsCutInItsChipButWholeInTheTip)
{
    const QString name = QStringLiteral("とても長い架空のピンボードの名前、ずっと続く");
    fixture.store->addBoard(name);
    strip.reload();
    strip.layout(1920);
    const QList<Chip*> found = strip.views().chips->findChildren<Chip*>();
    const auto chip = std::find_if(found.begin(), found.end(), [&](Chip* c) { return c->title() == name; });
    ASSERT_NE(chip, found.end());
    // 180 is the width at which a chip stops growing with its name; the tip then has to give the
    // rest.
    EXPECT_EQ((*chip)->sizeHint().width(), 180);
    EXPECT_EQ((*chip)->toolTip(), name);
}

// Each name's chip as the bar lays it out in a panel of the given width.
QList<Chip*> laidOutChips(Strip& strip, int width)
{
    strip.reload();
    strip.layout(width);
    // What a resize of the shown bar does.
    strip.views().chips->layout()->setGeometry(strip.views().chips->rect());
    QList<Chip*> result;
    for (Chip* chip : strip.views().chips->findChildren<Chip*>(Qt::FindDirectChildrenOnly))
        if (!chip->isHidden())
            result.append(chip);
    return result;
}

TEST_F(MenuTest, AChipShowsItsWholeNameWhenTheBarHasRoomAndCutsItOnlyWhenNot)
{
    // A mix of very short names, accents, spaces and Japanese, since a width measured slightly too
    // small cuts some names and not others.
    const QStringList names{QStringLiteral("Work"), QStringLiteral("W"), QStringLiteral("Mail"),
        QStringLiteral("Größe"), QStringLiteral("Übersicht"), QStringLiteral("Bücher für später"), QStringLiteral("仕事"),
        QStringLiteral("定型文"), QStringLiteral("メモ")};
    for (const QString& name : names)
        fixture.store->addBoard(name);

    // Runs twice because the chosen chip is drawn bold: a width measured in the regular face would
    // cut its name just when it is on.
    for (const bool on : {false, true}) {
        if (on)
            strip.handleKey(124, 0x100000);  // the first pinboard, drawn in the bold face
        for (Chip* chip : laidOutChips(strip, 1920)) {
            // Compared as std::string so that a failure prints the two names readably.
            EXPECT_EQ(chip->shownTitle().toStdString(), chip->title().toStdString()) << "on " << chip->on();
            // Getting the width it asked for means that the layout did not squeeze the chip.
            EXPECT_EQ(chip->width(), chip->sizeHint().width()) << chip->title().toStdString();
        }
    }

    // A narrow panel squeezes the bar: the names are cut, never drawn past their chips.
    const QList<Chip*> squeezed = laidOutChips(strip, 800);
    // One cut name is enough, as short names may still fit at this width. A cut name must end in
    // an ellipsis, U+2026.
    const bool anyCut = std::any_of(squeezed.begin(), squeezed.end(), [](const Chip* chip) {
        return chip->shownTitle() != chip->title() && chip->shownTitle().endsWith(QChar(0x2026));
    });
    EXPECT_TRUE(anyCut);
}

TEST_F(MenuTest, PinboardMenuRenamesAndDeletes)
{
    const Board first = fixture.store->addBoard(QStringLiteral("定型文"));
    const Board second = fixture.store->addBoard(QStringLiteral("仕事"));
    strip.reload();
    strip.handleKey(124, 0x100000);  // show the first pinboard

    // Opens the pinboard's menu, checks its entries and runs one. boardMenu() returns while the
    // menu is open, hence the wait for the popup. The lambda returns nothing because the ASSERT
    // macros need a void function.
    const auto choose = [&](const Board& board, const QString& title) {
        strip.boardMenu(board, QPoint(100, 100));
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(titles(*menu), (QStringList{QStringLiteral("名前を変える…"), {}, QStringLiteral("消す")}));
        // The action is looked up while the menu is open but triggered after it has closed, so no
        // popup is in the way when the entry opens a prompt.
        QAction* action = entry(*menu, title);
        menu->close();
        action->trigger();
    };

    answerPrompt(QStringLiteral(" "));  // a blank name keeps the old one
    choose(first, QStringLiteral("名前を変える…"));
    EXPECT_EQ(fixture.store->boards().first().name, QStringLiteral("定型文"));
    answerPrompt(QStringLiteral("定型"));
    choose(first, QStringLiteral("名前を変える…"));
    EXPECT_EQ(fixture.store->boards().first().name, QStringLiteral("定型"));

    // Deleting a pinboard that is not shown must not move the user; deleting the shown one has to,
    // because its list no longer exists.
    choose(second, QStringLiteral("消す"));  // another pinboard: the place stays
    EXPECT_EQ(strip.board(), first.id);
    choose(first, QStringLiteral("消す"));  // the one shown: back to the history
    EXPECT_EQ(strip.board(), std::nullopt);
    EXPECT_TRUE(fixture.store->boards().isEmpty());
}

TEST_F(MenuTest, MenusMarkTheChosenEntryInTheAccentColour)
{
    fixture.addText(QStringLiteral("架空"));
    fixture.store->addBoard(QStringLiteral("仕事"));
    strip.reload();
    strip.showMenu(0, QPoint(100, 100));
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    // The accent has a light and a dark form, so it is resolved against the panel's own palette
    // and not assumed.
    const QColor accent = Palette::accent().resolve(Palette::isDark(strip.views().panel->palette()));
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());  // the tidy and pinboard submenus
    // Submenus are windows with palettes of their own, so the colour has to be checked on each of
    // them as well as on the main menu.
    menus.prepend(menu);
    for (const QMenu* each : menus)
        EXPECT_EQ(each->palette().color(QPalette::Highlight), accent) << each->title().toStdString();
    menu->close();
}

TEST_F(MenuTest, CardsCarryTheirNumberAndPinboardColour)
{
    fixture.addTexts(10);
    const Board board = fixture.store->addBoard(QStringLiteral("定型文"));
    fixture.store->pin(fixture.store->clips().first().id, board.id);
    strip.reload();
    const QList<Card*> cards = strip.cards();
    ASSERT_EQ(cards.size(), 10);
    // The numbers stop at nine, matching the Ctrl+digit keys; the tenth card is listed but carries
    // none.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cards.at(i)->face().number, QStringLiteral("Ctrl+%1").arg(i + 1));
    EXPECT_TRUE(cards.at(9)->face().number.isEmpty());
    // The first clip has a copy on the pinboard, but in the history its card shows no colour. The
    // colour belongs to the pinned copy, seen below.
    EXPECT_FALSE(cards.first()->boardColor());

    strip.handleKey(124, 0x100000);
    ASSERT_EQ(strip.cards().size(), 1);
    EXPECT_EQ(strip.cards().first()->boardColor(), Palette::pigment(0));
}

// The clips are added in reverse of the order checked: the newest comes first, so the cards read
// text, link, image, file.
TEST_F(MenuTest, DraggingACardCarriesItsContent)
{
    fixture.add(PanelFixture::captured(Kind::file, QStringLiteral("/tmp/架空.pdf\n/tmp/b.txt")));
    fixture.addImage(900, 600);
    fixture.add(PanelFixture::captured(Kind::link, QStringLiteral("https://example.com/")));
    fixture.addText(QStringLiteral("架空の文字"));
    Clip lost;
    lost.kind = Kind::image;
    strip.reload();
    const QList<Card*> cards = strip.cards();
    ASSERT_EQ(cards.size(), 4);

    EXPECT_EQ(cards.at(0)->dragData()->text(), QStringLiteral("架空の文字"));
    EXPECT_EQ(cards.at(1)->dragData()->text(), QStringLiteral("https://example.com/"));
    // The drag carries the picture at thumbnail size: 900 × 600 shrinks by 480/900 to 480 × 320.
    EXPECT_EQ(qvariant_cast<QImage>(cards.at(2)->dragData()->imageData()).size(), QSize(480, 320));
    // The clip names two files, one per line, but the drag offers a single URL, the first.
    EXPECT_EQ(cards.at(3)->dragData()->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/架空.pdf"))});

    // A picture whose file is gone, or a file clip without files, starts no drag.
    Card card(workspace, strip.thumbnails(), nullptr);
    card.setClip(lost, std::nullopt, std::nullopt, std::nullopt, 0);
    EXPECT_FALSE(card.dragData());
    lost.kind = Kind::file;
    card.setClip(lost, std::nullopt, std::nullopt, std::nullopt, 0);
    EXPECT_FALSE(card.dragData());

    // A name that is not UTF-8 goes by its URL, byte for byte.
    const Clip oldDisk = fixture.add(PanelFixture::captured(Kind::file, QStringLiteral("file:///tmp/caf%E9.txt")));
    card.setClip(oldDisk, std::nullopt, std::nullopt, std::nullopt, 0);
    // Compared in encoded form because %E9 alone is not valid UTF-8 and would not survive being
    // turned into text. value(0) gives an empty URL for an empty list, so a missing one fails the
    // check and does not crash.
    EXPECT_EQ(card.dragData()->urls().value(0).toEncoded(), QByteArray("file:///tmp/caf%E9.txt"));
}

}  // namespace
