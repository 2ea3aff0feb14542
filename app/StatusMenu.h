// The tray menu, rebuilt each time it opens from the state it reflects: the
// shortcuts, sequential paste, the pause switch and the two permissions.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>

class QMenu;

namespace StatusMenu {

enum class Command { recent, open, stack, pause, keyboardHelp, pasteboardHelp, settings, exportHistory, importHistory, clear, quit };

// One of the newest clips, as the menu lists it.
struct Recent {
    QString title;   // one short line
    QString symbol;  // its kind's

    bool operator==(const Recent&) const = default;
};

struct State {
    bool paused = false;
    bool stackOn = false;
    bool trusted = true;            // keystrokes can be typed into other applications
    bool pasteboardAllowed = true;  // copies can be read
    QKeySequence openKey;           // empty when the action has no combination
    QKeySequence stackKey;
    QList<Recent> recent;           // the newest clips, newest first
};

// One row: a command, or a separator when `command` is none.
struct Row {
    std::optional<Command> command;
    QString title;
    QString symbol;
    QKeySequence key;
    bool checked = false;
    bool warning = false;  // drawn in the warning colour
    qsizetype index = -1;  // recent: which of the newest clips

    bool operator==(const Row&) const = default;
};

QList<Row> rows(const State& state);

}  // namespace StatusMenu
