// The panel's key table, driven without a window.
#include "PanelFixture.h"

#include "panel/PanelKeys.h"
#include "panel/StripState.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "store/Palette.h"

#include <gtest/gtest.h>

namespace {

using namespace VirtualKey;
using namespace ModifierFlag;

// Stands in for the panel: records what the key table asks of it.
class Host final : public PanelKeys::Host {
public:
    // Keeps a reference, so the state must outlive the host, and a test sees the same selection
    // that the key table moves.
    explicit Host(StripState& state) : state(state) {}

    // Reads the selection at the moment of the call, so a Ctrl+digit has to select its card before
    // it asks for the paste. With nothing selected it adds to the same counter as beep(), so a
    // test cannot tell the two ways of beeping apart.
    void pasteSelected(const PasteMode& mode) override
    {
        if (const std::optional<Clip> clip = state.selected())
            pasted.append({clip->text.toString(), mode});
        else
            ++beeps;
    }
    void hide(bool restore) override { hides.append(restore); }
    void openSettings() override { ++settings; }
    void editSelected() override { ++edits; }
    void beep() override { ++beeps; }
    QString searchText() const override { return search; }
    void clearSearch() override { search.clear(); }
    void focusSearch() override { ++focused; }
    // Lists again with the current search text. clearSearch() alone leaves the old result in the
    // state until this runs.
    void reload() override { state.reload(search); }
    // No cards are drawn here; the tests read the selection from the state instead.
    void updateSelection() override {}
    void showContextMenu() override { ++menus; }
    bool controlFocused() const override { return chipFocused; }

    StripState& state;
    QString search;
    QList<std::pair<QString, PasteMode>> pasted;
    // One entry per hide() call, holding its restore flag, so a test can check how often the panel
    // closed and in which way.
    QList<bool> hides;
    int beeps = 0;
    int settings = 0;
    int edits = 0;
    int focused = 0;
    int menus = 0;
    // Set by a test to act as if a chip or button had the keyboard.
    bool chipFocused = false;
};

struct Press {
    quint32 code;
    quint64 flags = 0;
};

class KeysTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, and each of these is handed members
    // declared before it. Moving keys or host above state would pass on an object that does not
    // exist yet.
    KeysTest() : state(*fixture.store), host(state), keys(state, host) {}

    // Adds texts numbered from 1 and lists them newest first: after list(12), index 0 holds number
    // 12 and index 2 number 10.
    void list(int count)
    {
        fixture.addTexts(count);
        host.reload();
    }
    // Drops the result of handleKey(); tests that care whether a key was used call it themselves.
    void press(const QList<Press>& presses)
    {
        for (const Press& p : presses)
            keys.handleKey(p.code, p.flags);
    }
    QString selectedText() const { return state.selected() ? state.selected()->text.toString() : QString(); }

    PanelFixture fixture;
    StripState state;
    Host host;
    PanelKeys keys;
};

// The cases share one panel and carry the selection over: 2, then 1, then 0 after five steps left.
// Fifteen steps right from 0 end at 11, the last index of 12 cards.
TEST_F(KeysTest, ArrowsMoveTheSelectionAndStopAtBothEnds)
{
    list(12);
    const struct {
        QList<Press> presses;
        int sel;
    } cases[] = {
        {{{right}, {right}}, 2},
        {{{left}}, 1},
        {{{left}, {left}, {left}, {left}, {left}}, 0},
        {QList<Press>(15, Press{right}), 11},
        {{{left, option}}, 10},  // Alt does not turn an arrow into a board switch
        {{{down}, {up}}, 10},
    };
    for (const auto& c : cases) {
        press(c.presses);
        EXPECT_EQ(state.sel(), c.sel);
    }
    EXPECT_TRUE(host.pasted.isEmpty());
}

// Code 20 pastes the third card, index 2, which holds text 12 - 2 = 10. Code 18 selects the first
// card again, so the step right and the Return after it paste text 11, and the next three cases
// stay on that card.
TEST_F(KeysTest, ReturnAndCtrlDigitsPasteInTheirModes)
{
    list(12);
    const struct {
        QList<Press> presses;
        QString text;
        PasteMode mode;
    } cases[] = {
        {{{20, command}}, QStringLiteral("架空の文字 10"), PasteMode::normal()},
        {{{25, shift | command}}, QStringLiteral("架空の文字 4"), PasteMode::plain()},
        {{{18, command}, {right}, {returnKey}}, QStringLiteral("架空の文字 11"), PasteMode::normal()},
        {{{returnKey, shift}}, QStringLiteral("架空の文字 11"), PasteMode::plain()},
        {{{keypadEnter, shift | option}}, QStringLiteral("架空の文字 11"), PasteMode::plain()},
        {{{keypadEnter, command}}, QStringLiteral("架空の文字 11"), PasteMode::normal()},
        {{{21, command | capsLock}}, QStringLiteral("架空の文字 9"), PasteMode::normal()},  // locks do not count
    };
    for (const auto& c : cases) {
        press(c.presses);
        // last() needs a non-empty list, so a missing paste must end the test here.
        ASSERT_FALSE(host.pasted.isEmpty());
        EXPECT_EQ(host.pasted.last().first, c.text);
        EXPECT_EQ(host.pasted.last().second, c.mode);
    }
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(KeysTest, DigitBeyondTheListBeepsAndOtherCombinationsAreTyping)
{
    list(3);
    // The key counts as used although there is no fifth card. Selecting past the end lands on the
    // last card, so without a range check this press would paste the third clip instead of
    // beeping.
    EXPECT_TRUE(keys.handleKey(23, command));  // Ctrl+5
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(host.pasted.isEmpty());
    EXPECT_TRUE(host.hides.isEmpty());

    // False hands the key on as typing. Code 20 pastes with command, but not bare, not with Alt
    // added, and not with control, which is a flag of its own.
    const Press typing[] = {{29, command}, {0, command}, {20, 0}, {20, option | command}, {20, control},
        {deleteKey, 0}, {forwardDelete, 0}, {forwardDelete, shift | command}, {f, 0}, {comma, 0}, {space, 0}};
    for (const Press& p : typing)
        EXPECT_FALSE(keys.handleKey(p.code, p.flags)) << p.code << " " << p.flags;
    EXPECT_TRUE(host.pasted.isEmpty());
}

TEST_F(KeysTest, F2AndCtrlEEditTheSelectedClipAndPlainETypes)
{
    list(2);
    EXPECT_TRUE(keys.handleKey(f2, 0));
    EXPECT_TRUE(keys.handleKey(e, command));
    EXPECT_EQ(host.edits, 2);
    // The modifiers must match exactly: one more or one less than F2 alone or Ctrl+E, and the key
    // is left to the search field.
    for (const Press& p : {Press{e, 0}, Press{e, shift}, Press{f2, command}, Press{e, command | shift}})
        EXPECT_FALSE(keys.handleKey(p.code, p.flags)) << p.code << " " << p.flags;
    EXPECT_EQ(host.edits, 2);
}

// An empty list keeps the selection at 0, and deleting or stepping on it still counts as used.
TEST_F(KeysTest, ReturnOnAnEmptyListBeeps)
{
    host.reload();
    EXPECT_TRUE(keys.handleKey(returnKey, 0));
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(keys.handleKey(forwardDelete, shift));
    EXPECT_TRUE(keys.handleKey(right, 0));
    EXPECT_EQ(state.sel(), 0);
}

TEST_F(KeysTest, EscapeClearsTheSearchThenCloses)
{
    list(12);
    // Matches one of the 12 texts, so the count going back to 12 below shows that Escape also
    // reloads the list and does not merely empty the field.
    host.search = QStringLiteral("文字 7");
    host.reload();
    ASSERT_EQ(state.items().size(), 1);

    EXPECT_TRUE(keys.handleKey(escape, 0));
    EXPECT_TRUE(host.search.isEmpty());
    EXPECT_EQ(state.items().size(), 12);
    EXPECT_EQ(state.sel(), 0);
    EXPECT_TRUE(host.hides.isEmpty());

    EXPECT_TRUE(keys.handleKey(escape, 0));
    EXPECT_EQ(host.hides, QList<bool>{true});
}

// Ctrl+Right walks the ring history, first, second, history, and Ctrl+Left walks it backwards.
// Shift or Alt held along with Ctrl changes nothing here, unlike for the digits, where Ctrl+Alt is
// typing.
TEST_F(KeysTest, CtrlArrowsCycleThroughTheHistoryAndThePinboards)
{
    list(3);
    const Board first = fixture.store->addBoard(QStringLiteral("定型文"));
    const Board second = fixture.store->addBoard(QStringLiteral("仕事"));
    // Pinning adds a copy: the first pinboard then holds 1 clip while the history still counts 3.
    fixture.store->pin(state.items().at(0).id, first.id);
    host.reload();

    const struct {
        Press press;
        std::optional<QUuid> board;
        qsizetype items;
    } steps[] = {
        {{right, command}, first.id, 1},
        {{right, command}, second.id, 0},
        {{right, command}, std::nullopt, 3},  // wraps around to the history
        {{left, command}, second.id, 0},      // and back to the last pinboard
        {{left, shift | command}, first.id, 1},
        {{left, command | option}, std::nullopt, 3},
    };
    for (const auto& step : steps) {
        keys.handleKey(step.press.code, step.press.flags);
        EXPECT_EQ(state.board(), step.board);
        EXPECT_EQ(state.items().size(), step.items);
        EXPECT_EQ(state.sel(), 0);
    }
    // Each of the six switches gives the keyboard back to the search field once.
    EXPECT_EQ(host.focused, 6);
}

// With the history as the only stop, the key has nowhere to go. The list must stay filtered, 4
// cards and not 12.
TEST_F(KeysTest, CtrlArrowsStayOnTheHistoryWithoutPinboardsAndKeepTheSearch)
{
    list(12);
    host.search = QStringLiteral("文字 1");
    host.reload();
    keys.handleKey(right, command);
    EXPECT_EQ(state.board(), std::nullopt);
    EXPECT_EQ(host.search, QStringLiteral("文字 1"));
    EXPECT_EQ(state.items().size(), 4);  // 1, 10, 11, 12
}

// The list reads 4, 3, 2, 1. Deleting index 1 removes 3, and 2 moves up to index 1. Deleting the
// last card, index 2 with text 1, then pulls the selection back to index 1, which is 2 again.
TEST_F(KeysTest, ShiftDeleteRemovesTheSelectedClip)
{
    list(4);
    keys.handleKey(right, 0);
    EXPECT_TRUE(keys.handleKey(forwardDelete, shift));
    EXPECT_EQ(state.items().size(), 3);
    EXPECT_EQ(fixture.store->clips().size(), 3);
    EXPECT_EQ(selectedText(), QStringLiteral("架空の文字 2"));  // the next one slid into place

    keys.handleKey(right, 0);
    EXPECT_TRUE(keys.handleKey(forwardDelete, shift));
    EXPECT_EQ(state.items().size(), 2);
    EXPECT_EQ(selectedText(), QStringLiteral("架空の文字 2"));  // the new last card
}

TEST_F(KeysTest, CtrlBackspaceAndCtrlDeleteAreLeftToTheSearchField)
{
    list(4);
    for (const quint16 code : {deleteKey, forwardDelete})
        EXPECT_FALSE(keys.handleKey(code, command)) << code;
    EXPECT_EQ(fixture.store->clips().size(), 4);
}

TEST_F(KeysTest, CtrlFFocusesTheSearchAndCtrlCommaOpensTheSettings)
{
    list(1);
    EXPECT_TRUE(keys.handleKey(f, command));
    EXPECT_EQ(host.focused, 1);
    EXPECT_TRUE(keys.handleKey(comma, command));
    EXPECT_EQ(host.settings, 1);
}

// Text 250 is the newest, so 200 cards reach down to 250 - 199 = 51.
TEST(StripStateTest, ListsAtMostTwoHundredCardsNewestFirst)
{
    PanelFixture fixture;
    for (int i = 1; i <= 250; ++i)
        fixture.addText(QString::number(i));
    StripState state(*fixture.store);
    state.reload(QString());
    ASSERT_EQ(state.items().size(), 200);
    EXPECT_EQ(state.items().first().text, QStringLiteral("250"));
    EXPECT_EQ(state.items().last().text, QStringLiteral("51"));
    // The 201st newest cannot be reached.
    state.select(500);
    // An index past the end is clamped to the last card, index 199, and does not clear the
    // selection.
    EXPECT_EQ(state.selected()->text, QStringLiteral("51"));
}

TEST(StripStateTest, APinboardThatIsGoneShowsTheHistoryAndHasNoColour)
{
    PanelFixture fixture;
    const Clip clip = fixture.addText(QStringLiteral("架空"));
    const Board board = fixture.store->addBoard(QStringLiteral("定型文"));
    const std::optional<Clip> pinned = fixture.store->pin(clip.id, board.id);
    StripState state(*fixture.store);
    state.switchTo(board.id);
    EXPECT_EQ(state.boardColor(pinned->board), Palette::pigment(0));

    fixture.store->removeBoard(board.id);
    EXPECT_EQ(state.boardColor(board.id), std::nullopt);
    EXPECT_FALSE(state.moveBoard(1));  // nothing to step from once the board is gone
    // After this call the state must be back on the history, so a panel whose pinboard was deleted
    // has something to list.
    state.forgetMissingBoard();
    EXPECT_EQ(state.board(), std::nullopt);
}

}  // namespace

TEST_F(KeysTest, MenuKeyAndShiftF10OpenTheMenuOfWhatHasTheKeyboard)
{
    list(3);
    const struct {
        Press press;
        bool used;
    } cases[] = {
        {{menu}, true},
        {{f10, shift}, true},
        {{f10}, false},  // F10 alone is no menu key
        {{menu, command}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.handleKey(c.press.code, c.press.flags), c.used) << c.press.code << " " << c.press.flags;
    EXPECT_EQ(host.menus, 2);
}

// Keys that a focused control handles itself must come back as false and leave selection, clips
// and pastes alone, or one press would act twice.
TEST_F(KeysTest, AFocusedChipOrButtonKeepsItsKeysButNotEscapeOrCtrl)
{
    list(3);
    host.chipFocused = true;
    for (const Press& own : {Press{returnKey}, Press{right}, Press{space}, Press{forwardDelete, shift}})
        EXPECT_FALSE(keys.handleKey(own.code, own.flags)) << own.code;
    EXPECT_EQ(state.sel(), 0);
    EXPECT_TRUE(host.pasted.isEmpty());
    EXPECT_EQ(state.items().size(), 3);

    EXPECT_TRUE(keys.handleKey(menu, 0));
    EXPECT_EQ(host.menus, 1);
    EXPECT_TRUE(keys.handleKey(19, command));  // Ctrl+2
    ASSERT_EQ(host.pasted.size(), 1);
    EXPECT_EQ(host.pasted.first().first, QStringLiteral("架空の文字 2"));
    EXPECT_TRUE(keys.handleKey(escape, 0));
    EXPECT_EQ(host.hides, QList<bool>{true});
}
