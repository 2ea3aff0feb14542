// The built-in end-to-end self-check ("--selftest") and the screenshot mode
// ("--shot"). Both work in a sandbox: the user's history, settings, hot keys and
// clipboard are never touched, and no window is shown.
#pragma once

#include <QString>

class SelfTest final {
public:
    SelfTest() = delete;

    // Runs every check, printing one line each and then the verdict; answers
    // whether all of them passed. Needs the application object.
    static bool run();
    // Renders the panel with sample clips, light to `path` and dark to `path`
    // with ".png" replaced by "-dark.png". Needs the application object.
    static void shot(const QString& path);

    // Prints "✓ " or "✗ " and the label; a failure clears `ok` for good.
    static void check(bool passed, const QString& label);
    // Prints one line to standard output at once.
    static void say(const QString& line);

    static inline bool ok = true;
};
