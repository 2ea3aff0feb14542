// From Return in the panel to the clip in the field, in a headless KDE Plasma
// session (KWin with Xwayland), the paste keystroke typed through KWin's fake
// input, which KWin hands only to a program a desktop entry names:
//   tests/support/run-kwin.sh build/bench/kwin_panel_paste build/hanepo-clip build/bench/bench_paste_target
#include "HistoryFixture.h"
#include "MapWatch.h"
#include "WholeProgram.h"

#include "app/SingleInstance.h"
#include "platform/KWinEntry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int runs = 20;
constexpr int clipCount = 200;
constexpr auto limit = 20000ms;
// The paster types 50 ms after it first finds another window in front, by design.
constexpr double floorMs = 50;

int fail(const char* what)
{
    std::fprintf(stderr, "kwin_panel_paste: %s\n", what);
    return 1;
}

bool panelHasKeyboard()
{
    QProcess focus;
    focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
    focus.waitForFinished();
    return QString::fromUtf8(focus.readAllStandardOutput()).trimmed() == QStringLiteral("はねぽクリップ");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return fail("run it in a KWin session with the program and a paste target: see the file's head");
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    // KWin hands the program fake input once an entry names it; it may take a
    // moment to notice a new one.
    if (!KWinEntry::write(program))
        return fail("the desktop entry could not be written");
    QTemporaryDir home;
    const QByteArray wayland = qgetenv("XDG_RUNTIME_DIR") + '/' + qgetenv("WAYLAND_DISPLAY");
    if (!WholeProgram::prepareHome(home.path()))
        return 1;
    const QString history = home.filePath(QStringLiteral("history"));
    HistoryFixture::write(history, HistoryFixture::clips(clipCount));
    QProcess clip;
    WholeProgram::setUp(clip, home.path(), history);
    QProcessEnvironment environment = clip.processEnvironment();
    // Its runtime folder is the bench's own; the compositor is named by its full path.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(wayland));
    clip.setProcessEnvironment(environment);
    const QString status = home.filePath(QStringLiteral("status"));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QProcess report;
        report.setProcessEnvironment(environment);
        report.start(program, {QStringLiteral("--status"), status});
        report.waitForFinished(int(limit.count()));
        QFile file(status);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("\npaste-keystroke=working\n"))
            break;
        if (clock.elapsed() > 3 * limit.count())
            return fail("KWin did not hand over fake input");
    }

    // Without a tray the program opens its settings at start; the field comes after.
    MapWatch watch;
    clip.start(program, {});
    if (!watch.await(true, limit))
        return fail("the program did not open its settings");
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    field.start(target, {typed});
    clock.restart();
    while (!QFile::exists(typed)) {
        if (clock.elapsed() > limit.count())
            return fail("the paste target did not open");
        QThread::msleep(10);
    }

    const SingleInstance asker(history);
    std::vector<double> pasting;
    int lost = 0;
    for (int i = 0; i < runs; ++i) {
        watch.seen(true);  // nothing left over from before
        if (!asker.requestToggle(int(limit.count())) || !watch.await(true, limit))
            return fail("the panel did not open");
        clock.restart();
        while (!panelHasKeyboard()) {
            if (clock.elapsed() > limit.count())
                return fail("the panel did not get the keyboard");
            QThread::msleep(10);
        }
        const qint64 before = QFileInfo(typed).size();
        QElapsedTimer pressed;
        pressed.start();
        if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}) != 0)
            return fail("no key could be typed");
        if (WholeProgram::awaitChange(typed, before))
            pasting.push_back(double(pressed.nsecsElapsed()) / 1e6);
        else
            ++lost;
        QThread::msleep(300);
    }
    clip.terminate();
    clip.waitForFinished(int(limit.count()));
    field.kill();
    field.waitForFinished(int(limit.count()));
    if (pasting.empty())
        return fail("no paste arrived");
    const double median = WholeProgram::median(pasting);
    const double most = *std::max_element(pasting.begin(), pasting.end());
    std::printf("panel to pasted on KWin (Return to the text in an Xwayland field), %zu runs:\n", pasting.size());
    std::printf("  %7.1f ms median, %7.1f ms at most (floor: the paster's own %.0f ms wait, and xdotool's start)\n",
        median, most, floorMs);
    if (lost > 0)
        std::printf("  %d of %d pastes did not arrive within 3 s\n", lost, runs);
    return 0;
}
