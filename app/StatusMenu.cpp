/*
 * Builds the tray menu as a plain list of rows from the State passed in, touching no widget and
 * keeping nothing between calls. rows() appends in display order: recent clips, the main actions,
 * the permission warnings that apply, then settings, the history commands and quit. Titles are
 * translated at each call, so they follow the translation installed by then.
 */
#include "app/StatusMenu.h"

#include <QCoreApplication>

namespace StatusMenu {

namespace {

Row item(Command command, const QString& title, const QString& symbol, const QKeySequence& key = {}, bool checked = false)
{
    Row row;
    row.command = command;
    row.title = title;
    row.symbol = symbol;
    row.key = key;
    row.checked = checked;
    return row;
}

Row warning(Command command, const QString& title)
{
    Row row = item(command, title, QStringLiteral("exclamationmark.triangle"));
    row.warning = true;
    return row;
}

// Marked as a separator by its empty command alone, so one shared constant serves each gap.
const Row separator;

}  // namespace

QList<Row> rows(const State& state)
{
    QList<Row> rows;
    // These rows share one command and differ by index, the position in state.recent: three clips
    // give 0, 1 and 2, while the other rows keep -1.
    for (qsizetype index = 0; index < state.recent.size(); ++index) {
        Row row = item(Command::recent, state.recent.at(index).title, state.recent.at(index).symbol);
        row.index = index;
        rows << row;
    }
    // Without this check an empty history would open the menu with a separator.
    if (!state.recent.isEmpty())
        rows << separator;
    rows << item(Command::open, QCoreApplication::translate("StatusMenu", "開く"),
        QStringLiteral("rectangle.bottomhalf.inset.filled"), state.openKey);
    // The command is the same whether on or off; only the title and the check mark show the
    // current state.
    rows << item(Command::stack,
        state.stackOn ? QCoreApplication::translate("StatusMenu", "順番に貼るをやめる")
                      : QCoreApplication::translate("StatusMenu", "順番に貼る"),
        QStringLiteral("list.number"), state.stackKey, state.stackOn);
    rows << item(Command::pause,
        state.paused ? QCoreApplication::translate("StatusMenu", "記録を再開")
                     : QCoreApplication::translate("StatusMenu", "一時停止"),
        state.paused ? QStringLiteral("play.circle") : QStringLiteral("pause.circle"), {}, state.paused);
    // The separator belongs to the keyboard warning alone.
    if (!state.trusted)
        rows << separator
             << warning(Command::keyboardHelp, QCoreApplication::translate("StatusMenu", "直接貼るには許可が要る"));
    // With just this permission missing, the warning directly follows the pause row; with both
    // missing, one separator precedes the two warnings.
    if (!state.pasteboardAllowed)
        rows << warning(Command::pasteboardHelp, QCoreApplication::translate("StatusMenu", "コピーを読む許可が要る"));
    rows << separator;
    rows << item(Command::settings, QCoreApplication::translate("StatusMenu", "設定…"), QStringLiteral("gearshape"),
        QKeySequence(QStringLiteral("Ctrl+,")));
    rows << item(Command::exportHistory, QCoreApplication::translate("StatusMenu", "履歴を書き出す…"),
        QStringLiteral("square.and.arrow.up"));
    rows << item(Command::importHistory, QCoreApplication::translate("StatusMenu", "履歴を読み込む…"),
        QStringLiteral("square.and.arrow.down"));
    rows << item(Command::clear, QCoreApplication::translate("StatusMenu", "履歴を全部消す…"), QStringLiteral("trash"));
    rows << separator;
    rows << item(Command::quit, QCoreApplication::translate("StatusMenu", "終了"), QStringLiteral("power"),
        QKeySequence(QStringLiteral("Ctrl+Q")));
    return rows;
}

}  // namespace StatusMenu
