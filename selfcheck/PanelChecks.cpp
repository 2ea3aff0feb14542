// The clip panel, built on the scenario's store and driven without being shown:
// layout at the common screen widths, the listing, the key table, the search
// field, the context menu and the card's age.
#include "selfcheck/Checks.h"

#include "panel/Card.h"
#include "panel/RoundedBox.h"
#include "panel/SearchField.h"
#include "panel/Strip.h"
#include "platform/Modifiers.h"
#include "platform/VirtualKey.h"
#include "selfcheck/Scenario.h"
#include "selfcheck/SelfTest.h"

#include <QMenu>

namespace {

// The action titled `title` among the menu's items, or none.
QAction* item(const QMenu& menu, const QString& title)
{
    // Compares the whole title and gives the first match. The action belongs to the menu, so the
    // pointer must not outlive it.
    const QList<QAction*> actions = menu.actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [&](QAction* a) { return a->text() == title; });
    return found == actions.cend() ? nullptr : *found;
}

// Whether each of the tidy items of a text's context menu can be chosen, in order.
QList<bool> tidyEnabled(Strip& strip, const QString& text)
{
    // This clip is never added to the store; the menu is built from its text alone, and only plain
    // flags leave the function because the actions die with the menu.
    Clip clip;
    clip.id = QUuid::createUuid();
    clip.text = text;
    const std::unique_ptr<QMenu> menu = strip.menu(clip);
    const QAction* tidy = item(*menu, QStringLiteral("整えて貼る"));
    QList<bool> enabled;
    // An empty list equals none of the three-value lists expected, so a missing submenu fails the
    // check.
    if (!tidy || !tidy->menu())
        return enabled;
    for (const QAction* action : tidy->menu()->actions()) {
        if (!action->isSeparator())
            enabled.append(action->isEnabled());
    }
    return enabled;
}

// What the strip last asked to paste. mode stays empty until then, so a key that does nothing
// cannot pass for a paste.
struct Pasted {
    QString text;
    std::optional<PasteMode> mode;
};

}  // namespace

// One strip goes through all the steps, and each starts from the selection, board and search text
// the one before left, so their order matters. The board and its single pin come from pinboards().
void Checks::panel(Scenario& s)
{
    using namespace VirtualKey;
    using namespace ModifierFlag;

    // The last one added is the newest: text 12 stands at index 0, 11 at index 1 and 10 at index
    // 2.
    for (int i = 1; i <= 12; ++i)
        s.store().add(Scenario::capturedText(QStringLiteral("架空の文字 %1").arg(i)));
    Strip strip(s.store(), s.workspace);
    strip.reload();
    for (const int width : {1024, 1440, 1920, 2560}) {
        strip.layout(width);
        SelfTest::check(strip.views().content->width() == width, QStringLiteral("帯を幅 %1 で並べる").arg(width));
    }

    const QList<Clip>& items = strip.items();
    SelfTest::check(items.size() >= 2 && items.at(0).text == QStringLiteral("架空の文字 12")
            && items.at(1).text == QStringLiteral("架空の文字 11") && strip.sel() == 0,
        QStringLiteral("帯に履歴が新しい順に並ぶ"));

    strip.handleKey(right, 0);
    strip.handleKey(right, 0);
    SelfTest::check(strip.sel() == 2, QStringLiteral("→ で右へ"));
    strip.handleKey(left, 0);
    SelfTest::check(strip.sel() == 1, QStringLiteral("← で左へ"));
    // From index 1 the first press reaches 0 and the other four push against the edge, which must
    // neither wrap round nor go negative.
    for (int i = 0; i < 5; ++i)
        strip.handleKey(left, 0);
    SelfTest::check(strip.sel() == 0, QStringLiteral("左端で止まる"));

    Pasted pasted;
    // Only records the request, so the checks can compare the text and mode the strip chose.
    strip.onPaste = [&pasted](const Clip& clip, const PasteMode& mode) { pasted = {clip.text.toString(), mode}; };
    constexpr quint32 three = 20;
    strip.handleKey(three, command);
    // The third card is text 10, whatever card is selected; the selection is still at 0 here.
    SelfTest::check(pasted.text == QStringLiteral("架空の文字 10") && pasted.mode == PasteMode::normal(),
        QStringLiteral("Ctrl+3 で3つ目を貼る"));
    strip.handleKey(returnKey, shift);
    // The previous key left normal() in pasted, so plain() can only come from a new call.
    SelfTest::check(pasted.mode == PasteMode::plain(), QStringLiteral("Shift+Enter で書式なし"));

    strip.handleKey(right, command);
    SelfTest::check(s.board && strip.board() == s.board->id && strip.items().size() == 1,
        QStringLiteral("Ctrl+→ でピンボードへ"));
    strip.handleKey(left, command);
    SelfTest::check(!strip.board(), QStringLiteral("Ctrl+← で履歴へ戻る"));

    // Compared by difference, since the history also holds clips from earlier steps.
    const qsizetype before = strip.items().size();
    strip.handleKey(forwardDelete, shift);
    SelfTest::check(strip.items().size() == before - 1, QStringLiteral("Shift+Delete で1つ消す"));

    // Of the texts 1 to 12 only number 7 contains this; a query such as "文字 1" would also match
    // 10, 11 and 12. reload() then lists by the new text at once.
    strip.views().search->setText(QStringLiteral("文字 7"));
    strip.reload();
    SelfTest::check(strip.items().size() == 1, QStringLiteral("検索で絞る"));

    // The first text has nothing to tidy. The second has blanks at its ends, a line break and
    // full-width letters, so each item would change it. The third has only a line break, which
    // leaves just the middle item enabled.
    SelfTest::check(tidyEnabled(strip, QStringLiteral("架空の文字")) == QList<bool>{false, false, false}
            && tidyEnabled(strip, QStringLiteral(" ＡＢ\nC ")) == QList<bool>{true, true, true}
            && tidyEnabled(strip, QStringLiteral("架空\n文字")) == QList<bool>{false, true, false},
        QStringLiteral("整えて貼るは変わるものだけ押せる"));

    // Read from the store, because the strip is still narrowed by the search. Without an image the
    // menu is null and the check fails.
    const QList<Clip> history = s.history();
    const auto image = std::find_if(history.cbegin(), history.cend(), [](const Clip& c) { return c.kind == Kind::image; });
    const std::unique_ptr<QMenu> imageMenu = image == history.cend() ? nullptr : strip.menu(*image);
    SelfTest::check(imageMenu && !item(*imageMenu, QStringLiteral("整えて貼る"))
            && !item(*imageMenu, QStringLiteral("書式なしで貼る")),
        QStringLiteral("画像には整える・書式なしを出さない"));

    const double now = Clock::now();
    // 125 seconds hold two whole minutes, the rest being dropped. Passing now in keeps the result
    // independent of how long the check takes.
    SelfTest::check(Card::ago(now - 125, now) == QStringLiteral("2分前") && Card::ago(now, now) == QStringLiteral("今"),
        QStringLiteral("いつ（何分前）"));
}
