// The panel as a window: its geometry, showing and hiding, the focus hand-over,
// keys arriving through the keyboard monitor, and the debug trace.
#include "platform/MemoryWorkspace.h"
#include "PanelFixture.h"
#include "Prompt.h"
#include "support/Wait.h"

#include "panel/Appearance.h"
#include "panel/Card.h"
#include "panel/CardScroll.h"
#include "panel/HoverButton.h"
#include "panel/KeyPanel.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "panel/Strip.h"
#include "panel/SymbolView.h"
#include "store/DebugLog.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types into the search field the way an input method commits Japanese text.
void type(QLineEdit* field, const QString& text)
{
    // The event carries no composing text, just the commit string, which goes in at the field's
    // cursor. Text already there stays, so a test that wants a fresh search clears the field
    // first. sendEvent() delivers directly, so the list is already filtered when this returns.
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QCoreApplication::sendEvent(field, &committed);
}

// Drives a real Strip against an in-memory workspace: tests set which window counts as in front,
// send keys and clicks, then read what the callbacks and the workspace recorded.
class StripTest : public ::testing::Test {
protected:
    StripTest()
    {
        strip.onPaste = [this](const Clip& clip, const PasteMode& mode) { pasted.append({clip.text.toString(), mode}); };
        strip.onSettings = [this] { ++settingsOpened; };
    }

    // `front` stands for the application the user was in. It is set before show(), because that is
    // when the strip notes which window to give the keyboard back to. The wait matters too:
    // activation arrives through the event loop, and keys sent earlier could miss the panel. The
    // ASSERT leaves this helper only, not the calling test.
    void open(WindowHandle front = 42)
    {
        workspace.active = front;
        strip.show();
        ASSERT_TRUE(waitUntil([&] { return strip.views().panel->isActiveWindow(); }));
    }
    // The windows the panel gave the keyboard back to (it also asks for it itself).
    QList<WindowHandle> handedBack() const
    {
        // Works on a copy, so the workspace's record keeps the panel's own requests. What remains
        // is in call order, with repeats, so comparing it with {42} also proves there was a single
        // hand-back.
        QList<WindowHandle> others = workspace.activated;
        others.removeAll(strip.views().panel->winId());
        return others;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the native window rather than to a widget, so Qt routes the key as it would one
        // from the display, through event filters to whatever has the focus. It is handled before
        // this returns, which is why tests check the result without waiting.
        QTest::keyClick(strip.views().panel->windowHandle(), key, modifiers);
    }

    // Declaration order matters: the strip is built from the fixture's store and the workspace, so
    // both must come before it and, as members are destroyed in reverse, outlive it.
    PanelFixture fixture;
    MemoryWorkspace workspace;
    Strip strip{*fixture.store, workspace};
    QList<std::pair<QString, PasteMode>> pasted;
    int settingsOpened = 0;
};

TEST_F(StripTest, LaysOutForEachWidth)
{
    fixture.addTexts(12);
    strip.reload();
    // The expected box widths fit a fifth of the panel width, held between 180 and 280: 800 gives
    // 160, raised to 180; 1024 gives 204.8, rounded to 205; 1440 gives 288, cut to 280.
    const struct {
        int width;
        int box;
    } cases[] = {{800, 180}, {1024, 205}, {1440, 280}, {1600, 280}, {1920, 280}, {2560, 280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        strip.layout(c.width);
        const Strip::Views& v = strip.views();
        EXPECT_EQ(v.content->geometry(), QRect(0, 0, c.width, 292));
        EXPECT_EQ(v.bar->geometry(), QRect(20, 14, c.box, 34));
        EXPECT_EQ(v.search->geometry(), QRect(32, 7, c.box - 40, 21));
        EXPECT_EQ(v.pauseMark->geometry(), QRect(c.width - 84, 19, 24, 24));
        // Twelve cards need 12 * 208 + 28 = 2524, so the row is wider than the window and scrolls
        // up to 1920, while at 2560 it fills the window instead.
        EXPECT_EQ(v.scroll->row()->width(), std::max(c.width, 2524));
        const QList<Card*> cards = strip.cards();
        ASSERT_EQ(cards.size(), 12);
        EXPECT_EQ(cards.first()->geometry(), QRect(20, 2, 196, 212));
        // Cards step by 208, a width of 196 plus a gap of 12. The last one starts at 2308 and ends
        // at 2504, which leaves the same margin of 20 on the right as on the left.
        EXPECT_EQ(cards.last()->geometry(), QRect(20 + 11 * 208, 2, 196, 212));
    }
}

TEST_F(StripTest, ShowsThePlaceholderWithoutCardsAndThePauseMarkWhilePaused)
{
    strip.reload();
    strip.layout(1440);
    const Strip::Views& v = strip.views();
    // The panel is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() tells whether the widget would appear once `content` does.
    EXPECT_TRUE(v.empty->isVisibleTo(v.content));
    EXPECT_TRUE(strip.cards().isEmpty());
    EXPECT_FALSE(v.pauseMark->isVisibleTo(v.content));

    fixture.addTexts(12);
    Prefs::setPaused(true);
    strip.reload();
    EXPECT_FALSE(v.empty->isVisibleTo(v.content));
    EXPECT_TRUE(v.pauseMark->isVisibleTo(v.content));
    EXPECT_LT(v.pauseMark->geometry().right(), v.gear->geometry().left());
    // layout() has not been called since the list was empty, so this checks that reload() resizes
    // the row for the new cards by itself.
    EXPECT_EQ(strip.views().scroll->row()->width(), 2524);

    // A search that matches nothing brings the placeholder back; one that
    // matches brings the cards back, the first selected.
    strip.select(3);
    type(v.search, QStringLiteral("該当なし"));
    EXPECT_TRUE(v.empty->isVisibleTo(v.content));
    // Without this the next commit would be added to the text that matched nothing. The search for
    // 7 then finds one clip of the twelve; a search for 1 would also find 10, 11 and 12.
    v.search->clear();
    type(v.search, QStringLiteral("文字 7"));
    EXPECT_FALSE(v.empty->isVisibleTo(v.content));
    ASSERT_EQ(strip.cards().size(), 1);
    EXPECT_EQ(strip.items().first().text, QStringLiteral("架空の文字 7"));
    EXPECT_EQ(strip.sel(), 0);
}

TEST_F(StripTest, ListsAtMostTwoHundredCards)
{
    for (int i = 0; i < 250; ++i)
        fixture.addText(QString::number(i));
    strip.reload();
    EXPECT_EQ(strip.cards().size(), 200);
    strip.layout(1440);
    // The row is sized for the 200 cards listed, not for the 250 clips stored: 41600 + 28 = 41628.
    EXPECT_EQ(strip.views().scroll->row()->width(), 200 * 208 + 28);
}

TEST_F(StripTest, ReturnPastesTheFirstClipAndGivesTheKeyboardBack)
{
    fixture.addTexts(3);
    open(42);
    key(Qt::Key_Return);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.first().first, QStringLiteral("架空の文字 3"));
    EXPECT_EQ(pasted.first().second, PasteMode::normal());
    EXPECT_FALSE(strip.isVisible());
    EXPECT_EQ(handedBack(), QList<WindowHandle>{42});

    open(42);
    key(Qt::Key_Right);
    key(Qt::Key_Return, Qt::ShiftModifier);
    // Newest comes first, so the order is 3, 2, 1 and one step right of the first card is clip 2.
    // This also shows that reopening starts again from the first card.
    EXPECT_EQ(pasted.last(), std::make_pair(QStringLiteral("架空の文字 2"), PasteMode::plain()));
}

TEST_F(StripTest, ReturnOnAnEmptyListLeavesThePanelOpen)
{
    open();
    key(Qt::Key_Return);
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_TRUE(strip.isVisible());
    EXPECT_TRUE(handedBack().isEmpty());
}

TEST_F(StripTest, EscapeClearsTheSearchThenClosesAndReopensUnfiltered)
{
    fixture.addTexts(12);
    open();
    type(strip.views().search, QStringLiteral("文字 7"));
    ASSERT_EQ(strip.items().size(), 1);
    key(Qt::Key_Escape);
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.items().size(), 12);
    key(Qt::Key_Escape);
    EXPECT_FALSE(strip.isVisible());
    EXPECT_EQ(handedBack(), QList<WindowHandle>{42});

    // Closing after a search, then reopening, shows everything again.
    open();
    type(strip.views().search, QStringLiteral("文字 7"));
    // Closes with the search text still in the field, unlike the Escape path above, which had
    // cleared it before closing.
    strip.select(0);
    strip.toggle();
    open();
    EXPECT_TRUE(strip.views().search->text().isEmpty());
    EXPECT_EQ(strip.items().size(), 12);
}

TEST_F(StripTest, ASearchMarksWhatItMatchedOnEachCard)
{
    fixture.addText(QStringLiteral("Ｄｕｍｍｙ の文とｶﾞｲﾄﾞ"));
    open();
    // The same pointer is used again after the search and after Escape, so the test relies on the
    // strip keeping a card's widget while its clip stays listed.
    Card* card = strip.cards().first();
    const QImage plain = card->grab().toImage();
    type(strip.views().search, QStringLiteral("dummy ガイド"));
    ASSERT_EQ(strip.items().size(), 1);
    // Each pair is a start and a length in the clip's own text, not in the query. The full-width
    // word covers 0 to 4. The half-width one starts at 9 and takes 5 characters, because its two
    // voicing marks are separate characters, although the query spells it with 3.
    EXPECT_EQ(card->face().marks, (QList<std::pair<qsizetype, qsizetype>>{{0, 5}, {9, 5}}));
    // The marks are drawn behind the text, and go when the search does.
    EXPECT_NE(card->grab().toImage(), plain);
    key(Qt::Key_Escape);
    EXPECT_TRUE(card->face().marks.isEmpty());
    EXPECT_EQ(card->grab().toImage(), plain);
}

TEST_F(StripTest, ReopeningFromItselfKeepsTheWindowRememberedFirst)
{
    fixture.addTexts(2);
    open(42);
    // With the application itself in front, show() must not take the current active window as the
    // one to return to. If it did, Escape would hand the keyboard to 99 instead of 42.
    workspace.selfInFront = true;
    workspace.active = 99;
    strip.show();
    key(Qt::Key_Escape);
    EXPECT_EQ(handedBack(), QList<WindowHandle>{42});
}

TEST_F(StripTest, ClickingAnotherWindowClosesWithoutGivingTheKeyboardBack)
{
    fixture.addTexts(2);
    open();
    // Another window of the same process is enough here: activating it takes the activation from
    // the panel. The user chose that window, so handing the keyboard back to 42 would pull it away
    // again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !strip.isVisible(); }));
    EXPECT_TRUE(handedBack().isEmpty());
    EXPECT_TRUE(pasted.isEmpty());
}

TEST_F(StripTest, CtrlCommaAndTheGearOpenTheSettingsWithoutGivingTheKeyboardBack)
{
    open();
    key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_FALSE(strip.isVisible());
    open();
    QTest::mouseClick(strip.views().gear, Qt::LeftButton);
    EXPECT_FALSE(strip.isVisible());
    EXPECT_EQ(settingsOpened, 2);
    EXPECT_TRUE(handedBack().isEmpty());
}

TEST_F(StripTest, KeysGoToTheInputMethodWhileItComposes)
{
    fixture.addTexts(2);
    open();
    SearchField* search = strip.views().search;
    // Composing text with nothing committed, so the field has marked text while its real text is
    // still empty. Return and Escape belong to the input method in this state and must neither
    // paste nor close.
    QInputMethodEvent composing(QStringLiteral("もじ"), {});
    QCoreApplication::sendEvent(search, &composing);
    ASSERT_TRUE(search->hasMarkedText());
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_TRUE(strip.isVisible());

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("文字"));
    QCoreApplication::sendEvent(search, &committed);
    EXPECT_FALSE(search->hasMarkedText());
    // The committed text now filters the list, but both clips contain it, so Return has a first
    // card to paste.
    key(Qt::Key_Return);
    EXPECT_EQ(pasted.size(), 1);
}

TEST_F(StripTest, ClicksSelectAndADoubleClickPastes)
{
    fixture.addTexts(3);
    open();
    QTest::mouseClick(strip.cards().at(2), Qt::LeftButton);
    EXPECT_EQ(strip.sel(), 2);
    EXPECT_TRUE(strip.cards().at(2)->selected());
    EXPECT_FALSE(strip.cards().at(0)->selected());
    EXPECT_TRUE(pasted.isEmpty());
    QTest::mouseDClick(strip.cards().at(1), Qt::LeftButton);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.first().first, QStringLiteral("架空の文字 2"));
}

TEST_F(StripTest, TheSelectedCardScrollsIntoView)
{
    fixture.addTexts(12);
    open();
    QScrollBar* bar = strip.views().scroll->horizontalScrollBar();
    // If the whole row fitted, nothing would scroll and the checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    // A card counts as shown with its margin of 20 on both sides. For the first card, which starts
    // at 20, that holds only when the bar is at 0.
    const auto shown = [&](int index) {
        const QRect card = strip.cards().at(index)->geometry();
        return card.left() - 20 >= bar->value() && card.right() + 20 <= bar->value() + strip.views().scroll->viewport()->width();
    };
    for (int i = 0; i < 11; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(strip.sel(), 11);
    EXPECT_TRUE(shown(11));
    EXPECT_EQ(bar->value(), bar->maximum());  // only as far as needed: the last card sits at the end
    for (int i = 0; i < 11; ++i)
        key(Qt::Key_Left);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(StripTest, ARightClickSelectsTheCardAndOpensItsMenu)
{
    fixture.addTexts(3);
    open();
    QTest::mousePress(strip.cards().at(2), Qt::RightButton);
    EXPECT_EQ(strip.sel(), 2);
    // The press returns while the menu is still open, so the menu can be looked up and closed from
    // here.
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("貼る"));
    menu->close();
    EXPECT_TRUE(strip.isVisible());  // a menu does not take the keyboard from the panel
}

TEST_F(StripTest, ThePanelStaysOpenWhileTheNamePromptRuns)
{
    fixture.addTexts(1);
    open();
    bool openMeanwhile = false;
    // Queued before newBoard(), which does not return until the prompt is answered; the answer
    // runs inside the prompt's own event loop. The spaces and the line break around the name must
    // be gone from the stored one.
    answerPrompt(QStringLiteral("  仕事\n"), [&](NamePrompt&) { openMeanwhile = strip.isVisible(); });
    strip.newBoard(std::nullopt);
    EXPECT_TRUE(openMeanwhile);
    ASSERT_EQ(fixture.store->boards().size(), 1);
    EXPECT_EQ(fixture.store->boards().first().name, QStringLiteral("仕事"));
    EXPECT_EQ(strip.board(), std::nullopt);  // the panel stays where it was
    EXPECT_TRUE(waitUntil([&] { return strip.views().search->hasFocus(); }));
    EXPECT_TRUE(strip.isVisible());
}

TEST_F(StripTest, TheNamePromptGoesWithThePanel)
{
    fixture.addTexts(1);
    open();
    NamePrompt* seen = nullptr;
    // Has to be scheduled first, since newBoard() blocks below. toggle() then hides the panel from
    // inside the prompt's loop, which must also end the prompt so that newBoard() returns without
    // adding a board.
    QTimer::singleShot(5, [&] {
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() != nullptr; }));
        seen = dynamic_cast<NamePrompt*>(QApplication::activeModalWidget());
        EXPECT_EQ(seen->parentWidget(), strip.views().panel);
        strip.toggle();  // the panel's shortcut, pressed while the prompt is open
    });
    strip.newBoard(std::nullopt);
    // Checked for null only, not dereferenced: the prompt may already be destroyed by now.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(strip.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(fixture.store->boards().isEmpty());
    // Back again, the panel has the keyboard, not a prompt left behind.
    open();
    EXPECT_TRUE(waitUntil([&] { return strip.views().search->hasFocus(); }));
}

TEST_F(StripTest, TheCardRowShowsThePaperOnTheDesktopsPalette)
{
    fixture.addTexts(2);
    strip.setDark(std::nullopt);
    strip.reload();
    strip.layout(1024);
    const QImage image = strip.views().content->grab().toImage();
    const QRgb paper = Palette::paper().resolve(Palette::isDark(strip.views().panel->palette())).rgb();
    // x is 222, the middle of the gap from 216 to 228. The next check, at 500, lies beyond the
    // second card, which ends at 424.
    EXPECT_EQ(image.pixel(20 + 196 + 6, 60 + 150), paper);  // between the first two cards
    EXPECT_EQ(image.pixel(500, 120), paper);
}

TEST_F(StripTest, TheScrollThumbShowsWhileTheRowMovesThenHides)
{
    fixture.addTexts(12);
    open();
    CardScroll* scroll = strip.views().scroll;
    // Waits out any showing caused by the opening, so that the thumb seen after the key presses
    // comes from the scrolling.
    ASSERT_TRUE(waitUntil([&] { return !scroll->thumbShown(); }));
    for (int i = 0; i < 11; ++i)
        key(Qt::Key_Right);
    EXPECT_TRUE(scroll->thumbShown());
    EXPECT_TRUE(waitUntil([&] { return !scroll->thumbShown(); }));
}

TEST_F(StripTest, APictureIsDecodedOffTheUIThreadWhileItsCardShowsAPlaceholder)
{
    const Clip clip = fixture.addImage(3000, 2000);
    // The picture is filled with a single colour, so its corner pixel also gives the colour
    // expected in the middle of the card, whatever the scaling.
    const QRgb colour = QImage(*fixture.store->imageURL(clip)).pixel(0, 0);
    strip.show();
    ASSERT_EQ(strip.cards().size(), 1);
    Card* card = strip.cards().first();
    const QPoint middle = card->bodyRect().center();
    // Painting the card for the first time returns before the picture is decoded.
    const QRgb placeholder = Appearance::color(*card, Palette::surface2()).rgb();
    EXPECT_EQ(card->grab().toImage().pixel(middle), placeholder);
    // The card shows it once it is ready.
    EXPECT_TRUE(waitUntil([&] { return card->grab().toImage().pixel(middle) == colour; }));
}

TEST_F(StripTest, CardToolTipsWrap)
{
    fixture.addText(QStringLiteral("架空の<長い>文字 ").repeated(40));
    strip.reload();
    const QString tip = strip.cards().first()->toolTip();
    // Qt wraps a tool tip only when it is rich text. The clip's own angle brackets must therefore
    // be escaped, or they would be read as markup.
    EXPECT_TRUE(Qt::mightBeRichText(tip));
    EXPECT_TRUE(tip.contains(QStringLiteral("架空の&lt;長い&gt;文字")));
}

TEST_F(StripTest, APinboardDeletedElsewhereShowsTheHistoryAtTheNextOpening)
{
    const Clip clip = fixture.addText(QStringLiteral("架空"));
    const Board board = fixture.store->addBoard(QStringLiteral("定型文"));
    fixture.store->pin(clip.id, board.id);
    open();
    // Moves from the history to the pinboard, as the next check confirms. The board is then
    // removed while the panel is hidden, so the strip still remembers a board that no longer
    // exists when it opens again.
    strip.handleKey(124, 0x100000);
    ASSERT_EQ(strip.board(), board.id);
    strip.hide(false);
    fixture.store->removeBoard(board.id);
    open();
    EXPECT_EQ(strip.board(), std::nullopt);
    // Removing the board leaves the clip that was pinned to it in the history.
    EXPECT_EQ(strip.items().size(), 1);
}

TEST_F(StripTest, DrawsLightAndDark)
{
    fixture.addTexts(2);
    strip.reload();
    strip.layout(1024);
    const struct {
        bool dark;
        QRgb paper;
        QRgb selectedCard;
        QRgb card;
    } cases[] = {{false, 0xF5F4F0, 0xF0E4D1, 0xFFFEFB}, {true, 0x0F0D07, 0x362A19, 0x211D14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dark);
        strip.setDark(c.dark);
        const QImage image = strip.views().content->grab().toImage();
        // pixel() returns the alpha in the top byte; the mask drops it so the value compares with
        // the plain RGB in the table.
        EXPECT_EQ(image.pixel(500, 120) & 0xFFFFFF, c.paper);
        // The middle of the first card, at x 118, which is selected from the start. The next check
        // is one step of 208 further, on an unselected card. Neither needs a reload after
        // setDark().
        EXPECT_EQ(image.pixel(20 + 98, 60 + 150) & 0xFFFFFF, c.selectedCard);
        EXPECT_EQ(image.pixel(20 + 208 + 98, 60 + 150) & 0xFFFFFF, c.card);
    }
}

TEST_F(StripTest, TracesTheFocusChoreographyWhenAsked)
{
    // HANEPO_CLIP_DEBUG=1 is set for this test program; the folder is set here,
    // and the log installed as the application does at start.
    qputenv("HANEPO_CLIP_DIR", fixture.folder.path().toUtf8());
    DebugLog::install();
    fixture.addTexts(1);
    open();
    key(Qt::Key_Escape);
    qunsetenv("HANEPO_CLIP_DIR");

    QFile log(fixture.folder.file(QStringLiteral("debug.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList messages;
    for (const QString& line : lines) {
        // Each line is a number, a space and the message, and the message may contain more spaces,
        // so the split is at the first one. A line without a space is taken whole as the number
        // and fails the check.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        line.left(space).toDouble(&ok);
        EXPECT_TRUE(ok) << line.toStdString();
        messages.append(line.mid(space + 1));
    }
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("show key=")));
    // Looked up anywhere in the log, because other messages may come between opening and closing;
    // only the first message has a fixed place.
    EXPECT_TRUE(messages.contains(QStringLiteral("monitor key=53 win=true key=true")));
    EXPECT_TRUE(messages.contains(QStringLiteral("hide restore=true")));
}

}  // namespace
