// Capture on a real X server: the time from xclip having set CLIPBOARD to the
// clip being in the saved history, with the watcher in the real event loop; and
// what an idle tick (nothing copied) costs. Needs an X display with a window
// manager, e.g.: tests/support/run-x11.sh build/bench/capture_bench
#include "CaptureClock.h"

#include "capture/Watcher.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Workspace.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A history and settings of the benchmark's own, and the watcher as the application runs it.
struct Rig {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    Store store{(Prefs::setD(&settings), folder.filePath(QStringLiteral("history")))};
    X11Pasteboard pb;
    X11Workspace workspace;
    Watcher watcher{store, pb, workspace};
};
Rig* rig = nullptr;

void captureLatency(benchmark::State& state)
{
    static int copies = 0;
    for (auto _ : state) {
        const QByteArray text = "架空のコピー " + QByteArray::number(++copies);
        QProcess xclip;
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
        xclip.write(text);
        xclip.closeWriteChannel();
        // The event loop is held until xclip is done, so the clock starts when the copy is made.
        xclip.waitForFinished();

        QElapsedTimer clock;
        clock.start();
        if (!recordIteration(state, secondsUntilRecorded(rig->watcher, text, clock)))
            break;
    }
    state.SetLabel("target: median <= 30 ms, max <= 350 ms");
}
BENCHMARK(captureLatency)->Apply(captureLatencyRuns);

void idleTick(benchmark::State& state)
{
    for (auto _ : state)
        rig->watcher.tick();
    state.SetLabel("target: < 50 us");
}
BENCHMARK(idleTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rig theRig;
    if (!theRig.pb.connected()) {
        std::fputs("capture_bench needs an X display: run it through tests/support/run-x11.sh\n", stderr);
        return 1;
    }
    rig = &theRig;
    // A real window in front, as when the user works in another application.
    QProcess window;
    window.start(QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("600")});
    QElapsedTimer waited;
    waited.start();
    while (!theRig.workspace.frontmost() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    theRig.watcher.start();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.kill();
    window.waitForFinished();
    Prefs::setD(nullptr);
    return 0;
}
