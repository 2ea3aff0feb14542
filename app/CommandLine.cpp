#include "app/CommandLine.h"

Command Command::parse(const QStringList& args)
{
    const qsizetype count = args.size();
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
    return {};
}
