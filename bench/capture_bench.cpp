// Capture on a real X server: the time from a copy to the clip being in the
// saved history, with the watcher in the real event loop, for a quick owner
// (xclip) and a slow one (100 ms for each request); the longest the event loop
// stalls while an owner never answers and keeps taking CLIPBOARD again; and what
// an idle tick (nothing copied) costs. Needs an X display with a window manager,
// e.g.: tests/support/run-x11.sh build/bench/capture_bench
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
#include <memory>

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

// Makes a copy of text: with xclip, or with an owner that takes 100 ms for each request.
// Returns once CLIPBOARD is taken, the event loop held meanwhile.
void copy(const QByteArray& text, bool slow, std::vector<std::unique_ptr<QProcess>>& owners)
{
    auto process = std::make_unique<QProcess>();
    process->setStandardErrorFile(QProcess::nullDevice());
    if (slow) {
        process->start(QStringLiteral(FAKE_OWNER), {QStringLiteral("--delay=100"), QStringLiteral("UTF8_STRING=") + QString::fromUtf8(text)});
        process->waitForReadyRead();
    } else {
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
        process->write(text);
        process->closeWriteChannel();
        process->waitForFinished();
    }
    owners.push_back(std::move(process));
}

void captureLatency(benchmark::State& state)
{
    static int copies = 0;
    const bool slow = state.range(0) == 1;
    std::vector<std::unique_ptr<QProcess>> owners;
    for (auto _ : state) {
        const QByteArray text = "架空のコピー " + QByteArray::number(++copies);
        // The clock starts when the copy is made.
        copy(text, slow, owners);

        QElapsedTimer clock;
        clock.start();
        if (!recordIteration(state, secondsUntilRecorded(rig->watcher, text, clock)))
            break;
    }
    for (const auto& owner : owners) {
        owner->kill();
        owner->waitForFinished();
    }
    state.SetLabel(slow ? "slow owner (100 ms a request): floor 2 requests = 200 ms" : "target: median <= 30 ms, max <= 350 ms");
}
BENCHMARK(captureLatency)->ArgName("slowOwner")->Arg(0)->Arg(1)->Apply(captureLatencyRuns);

// The longest gap between two turns of the event loop over 2 s while an owner
// never answers and takes CLIPBOARD again every 20 ms.
void stallWhileOwnerStalls(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess staller;
        staller.start(QStringLiteral(FAKE_OWNER), {QStringLiteral("--retake=20"), QStringLiteral("hang")});
        staller.waitForReadyRead();
        QEventLoop loop;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            if (now > 2'000'000'000)
                loop.quit();
        });
        beat.start();
        loop.exec();
        staller.kill();
        staller.waitForFinished();
        state.SetIterationTime(double(longest) / 1e9);
    }
    state.SetLabel("target: < 16 ms");
}
BENCHMARK(stallWhileOwnerStalls)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", maximumOf)
    ->Unit(benchmark::kMillisecond);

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
