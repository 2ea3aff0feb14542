/*
 * Turns the program's argument list into a Command and supplies the help text. The parser compares
 * one option at a time and returns at the first match, so arguments beyond those an option uses
 * are ignored.
 */
#include "app/CommandLine.h"

Command Command::parse(const QStringList& args)
{
    // The count includes the program name, so an option with a path needs 3. With "--icons" alone
    // the count is 2, no test matches, and the result is a normal start.
    const qsizetype count = args.size();
    // value() gives an empty string when the index is out of range, so a start without arguments
    // is fine here.
    const QString option = args.value(1);
    if (count >= 3 && option == QLatin1String("--icons"))
        return {Mode::icons, args[2]};
    if (count >= 2 && option == QLatin1String("--selftest"))
        return {Mode::selftest, {}};
    if (count >= 3 && option == QLatin1String("--shot"))
        return {Mode::shot, args[2]};
    if (count >= 3 && option == QLatin1String("--status"))
        return {Mode::status, args[2]};
    if (count >= 2 && option == QLatin1String("--toggle"))
        return {Mode::toggle, {}};
    if (count >= 2 && option == QLatin1String("--sequential"))
        return {Mode::sequential, {}};
    if (count >= 2 && option == QLatin1String("--help"))
        return {Mode::help, {}};
    if (count >= 2 && option == QLatin1String("--version"))
        return {Mode::version, {}};
    return {};
}

QString Command::usage()
{
    // Written separately from the comparisons in parse(), so a new option has to be added in both
    // places.
    return QStringLiteral(
        "Usage: hanepo-clip [OPTION]\n"
        "A clipboard history for the Linux desktop (はねぽクリップ).\n"
        "\n"
        "Without an option it starts in the system tray; when it is already running,\n"
        "it opens the running program's panel instead.\n"
        "\n"
        "Options:\n"
        "  --toggle          open or close the running program's panel\n"
        "  --sequential      start or stop the running program's sequential paste\n"
        "  --selftest        run the built-in self-check; exit status 0 when every check passes\n"
        "  --shot FILE       draw a sample of the panel into the PNG file FILE\n"
        "  --icons FOLDER    write the application icon at every size into FOLDER\n"
        "  --status FILE     write the permission and capability report into FILE\n"
        "  --help            show this help and exit\n"
        "  --version         show the version and exit\n");
}
