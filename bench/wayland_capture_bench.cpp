// Capture in a real Wayland session: the time from another client having taken
// the clipboard (a data-control source of a second connection, so the clock
// starts exactly at the copy) to the clip being in the saved history, with the
// watcher in the real event loop. Needs a compositor with data-control, e.g.:
// tests/support/run-sway.sh build/bench/wayland_capture_bench
#include "CaptureClock.h"

#include "capture/Watcher.h"
#include "platform/MemoryWorkspace.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandSession.h"
#include "platform/wayland/WaylandWorkspace.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A history and settings of the benchmark's own, the watcher as the application
// runs it, and a second connection that copies as another program would.
struct Rig {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    Store store{(Prefs::setD(&settings), folder.filePath(QStringLiteral("history")))};
    WaylandSession session;
    WaylandPasteboard pb{session.clipboard(), session.connection()};
    MemoryWorkspace xwayland;
    WaylandWorkspace workspace{session.toplevels(), xwayland};
    Watcher watcher{store, pb, workspace};

    WaylandSession other;
    QByteArray copied;

    // No event may reach the pasteboard or the copied bytes once they go.
    ~Rig()
    {
        session.connection().stop();
        other.connection().stop();
    }
};
Rig* rig = nullptr;

void captureLatency(benchmark::State& state)
{
    static int copies = 0;
    for (auto _ : state) {
        rig->copied = "架空のコピー " + QByteArray::number(++copies);
        QElapsedTimer clock;
        clock.start();
        rig->other.clipboard().offer({QStringLiteral("text/plain;charset=utf-8")});
        if (!recordIteration(state, secondsUntilRecorded(rig->watcher, rig->copied, clock)))
            break;
    }
    state.SetLabel("target: median <= 30 ms, max <= 350 ms");
}
BENCHMARK(captureLatency)->Apply(captureLatencyRuns);

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rig theRig;
    if (!theRig.pb.connected() || !theRig.other.clipboard().available()) {
        std::fputs("wayland_capture_bench needs a compositor with data-control: run it through tests/support/run-sway.sh\n",
            stderr);
        return 1;
    }
    rig = &theRig;
    // The other program serves what it copied from its own connection's thread.
    theRig.other.clipboard().onSend = [&theRig](const QString&, int fd) {
        theRig.other.connection().send(fd, theRig.copied);
    };
    theRig.other.start();
    theRig.session.start();
    theRig.watcher.start();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Prefs::setD(nullptr);
    return 0;
}
