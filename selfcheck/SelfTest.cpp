#include "selfcheck/SelfTest.h"

#include "panel/RoundedBox.h"
#include "panel/Strip.h"
#include "panel/Thumbnails.h"
#include "selfcheck/Checks.h"
#include "selfcheck/SampleHistory.h"
#include "selfcheck/Scenario.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTextStream>

namespace {

// Draws the panel's content off screen, laid out as it would be at that width.
QImage render(Store& store, Workspace& workspace, bool dark)
{
    Strip strip(store, workspace);
    strip.setDark(dark);
    strip.reload();
    strip.layout(1440);
    strip.select(0);
    // Layouts of a window never shown are only applied on request.
    QWidget* content = strip.views().content;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        if (widget->layout())
            widget->layout()->activate();
    }
    // The cards' pictures are decoded on a worker while placeholders show: the
    // first painting asks for them, the picture is taken once they are in.
    content->grab();
    while (!strip.thumbnails().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return content->grab().toImage();
}

}  // namespace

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

void SelfTest::shot(const QString& path)
{
    Sandbox sandbox;
    SampleHistory::record(sandbox);
    MemoryWorkspace workspace;
    const QString darkPath = QString(path).replace(QStringLiteral(".png"), QStringLiteral("-dark.png"));
    for (const auto& [dark, target] : {std::pair{false, path}, std::pair{true, darkPath}}) {
        // A write error is not reported: the line names where the picture was meant to go.
        render(sandbox.store(), workspace, dark).save(target, "PNG");
        say(QStringLiteral("→ ") + target);
    }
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
