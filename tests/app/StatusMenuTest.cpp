// The tray menu's rows for each state it reflects.
#include "app/StatusMenu.h"

#include <gtest/gtest.h>

using StatusMenu::Command;

namespace {

// The menu as text: one title per row, "-" for a separator, "*" before a checked
// row and "!" before a warning.
QStringList shape(const StatusMenu::State& state)
{
    // A separator is known by its missing command alone, so title, check mark and warning are not
    // looked at for it. Marks stack in a fixed order: a row both checked and warning would read
    // "*!title".
    QStringList lines;
    for (const StatusMenu::Row& row : StatusMenu::rows(state)) {
        if (!row.command)
            lines << QStringLiteral("-");
        else
            lines << (row.checked ? QStringLiteral("*") : QString()) + (row.warning ? QStringLiteral("!") : QString()) + row.title;
    }
    return lines;
}

}  // namespace

TEST(StatusMenu, RowsForEachState)
{
    StatusMenu::State granted;
    EXPECT_EQ(shape(granted), (QStringList{"開く", "順番に貼る", "一時停止", "-", "設定…", "履歴を書き出す…", "履歴を読み込む…",
                                  "履歴を全部消す…", "-", "終了"}));

    // The newest clips come first, each choosing its own, then a separator.
    StatusMenu::State recent;
    recent.recent = {{"二番目に新しい", "text.alignleft"}, {"画像 40×30", "photo"}};
    EXPECT_EQ(shape(recent).mid(0, 4), (QStringList{"二番目に新しい", "画像 40×30", "-", "開く"}));
    EXPECT_EQ(StatusMenu::rows(recent).at(1).command, Command::recent);
    // The index counts within the state's own list of recent clips. It equals the row number here
    // only because those rows stand first.
    EXPECT_EQ(StatusMenu::rows(recent).at(1).index, 1);
    EXPECT_EQ(StatusMenu::rows(recent).at(1).symbol, "photo");

    StatusMenu::State paused;
    paused.paused = true;
    // Both switches are set at once, and each changes its own row: title and check mark together.
    paused.stackOn = true;
    EXPECT_EQ(shape(paused).mid(0, 3), (QStringList{"開く", "*順番に貼るをやめる", "*記録を再開"}));
    EXPECT_EQ(StatusMenu::rows(paused).at(2).symbol, "play.circle");
    EXPECT_EQ(StatusMenu::rows(granted).at(2).symbol, "pause.circle");

    StatusMenu::State noKeyboard;
    noKeyboard.trusted = false;
    // This warning gets a group of its own between two separators, while the pasteboard warning
    // below follows the pause row directly.
    EXPECT_EQ(shape(noKeyboard).mid(2, 4), (QStringList{"一時停止", "-", "!直接貼るには許可が要る", "-"}));

    StatusMenu::State noPasteboard;
    noPasteboard.pasteboardAllowed = false;
    EXPECT_EQ(shape(noPasteboard).mid(2, 3), (QStringList{"一時停止", "!コピーを読む許可が要る", "-"}));
}

TEST(StatusMenu, ShortcutsFollowTheBindings)
{
    StatusMenu::State state;
    state.openKey = QKeySequence(QStringLiteral("Ctrl+Alt+V"));
    const auto bound = StatusMenu::rows(state);
    EXPECT_EQ(bound.at(0).key, QKeySequence(QStringLiteral("Ctrl+Alt+V")));
    // Only the open key was set, so the sequential paste row must stay without a shortcut instead
    // of borrowing that one.
    EXPECT_TRUE(bound.at(1).key.isEmpty());
    EXPECT_EQ(bound.last().command, Command::quit);
}
