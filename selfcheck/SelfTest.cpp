#include "selfcheck/SelfTest.h"

#include "selfcheck/Checks.h"
#include "selfcheck/Scenario.h"

#include <QTextStream>

bool SelfTest::run()
{
    {
        Scenario s;
        Checks::capture(s);
        Checks::pasteModes(s);
        Checks::tidying(s);
        Checks::search(s);
        Checks::pinboards(s);
        Checks::retention(s);
        Checks::storage(s);
        Checks::sequentialPaste(s);
        Checks::robustness(s);
        Checks::shortcuts(s);
        Checks::panel(s);
        Checks::icons(s);
        say(ok ? QStringLiteral("自己テスト OK") : QStringLiteral("自己テスト ✗ あり"));
    }
    return ok;
}

void SelfTest::check(bool passed, const QString& label)
{
    if (!passed)
        ok = false;
    say((passed ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) + label);
}

void SelfTest::say(const QString& line)
{
    static QTextStream out(stdout);
    out << line << Qt::endl;
}
