// What the command line asks for: one of the one-shot modes, a toggle of the
// running instance's panel or sequential paste, or the normal start.
#pragma once

#include <QString>
#include <QStringList>

struct Command {
    enum class Mode { start, icons, selftest, shot, status, toggle, sequential, help, version };

    Mode mode = Mode::start;
    QString path;  // the folder or file of icons, shot and status

    bool operator==(const Command&) const = default;

    // Only the argument after the program is compared, exactly; an option
    // without the path it needs is no option, and the program starts normally.
    static Command parse(const QStringList& args);
    // The text --help prints: how to call the program and every option.
    static QString usage();
};
