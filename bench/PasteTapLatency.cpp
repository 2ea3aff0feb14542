// Key latency the paste-key tap adds: from an xdotool Ctrl+V to the text's
// arrival in a Qt text field, with the tap off and with it on (the tap puts the
// next text on the clipboard before the keystroke goes on). Needs an X display:
// run it through tests/support/run-x11.sh. Target: the median added delay < 10 ms.
#include "platform/x11/X11Keyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double targetAddedMs = 10.0;

class Front {
public:
    Front()
    {
        process.start(QStringLiteral(PASTE_TARGET), {file()});
        waitFor([&] { return QFile::exists(file()); }, 10000);
    }
    ~Front()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QString file() const { return dir.filePath(QStringLiteral("text")); }
    bool endsWith(const QString& token) const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) && QString::fromUtf8(in.readAll()).endsWith(token);
    }
    // Handles events (the clipboard request, the tap) while waiting.
    static bool waitFor(const std::function<bool()>& done, qint64 timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::usleep(100);
        }
        return true;
    }

private:
    QTemporaryDir dir;
    QProcess process;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> offTimes;
std::vector<double> onTimes;

void pasteLatency(benchmark::State& state, bool tapOn)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display (tests/support/run-x11.sh)");
        return;
    }
    X11Keyboard keyboard;
    Front front;
    int serial = 0;
    QString expected;
    if (tapOn) {
        keyboard.startTap([&](const TappedKey&) {
            expected = QStringLiteral("<%1>").arg(++serial);
            QGuiApplication::clipboard()->setText(expected);
        });
    }
    std::vector<double>& times = tapOn ? onTimes : offTimes;
    for (auto _ : state) {
        if (!tapOn) {
            expected = QStringLiteral("<%1>").arg(++serial);
            QGuiApplication::clipboard()->setText(expected);
        }
        QElapsedTimer clock;
        clock.start();
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
        const QString token = tapOn ? QStringLiteral("<%1>").arg(serial + 1) : expected;
        if (!Front::waitFor([&] { return front.endsWith(token); }, 10000)) {
            state.SkipWithError("the paste did not arrive");
            break;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        Front::waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
    }
    keyboard.stopTap();
    state.counters["median_ms"] = median(times);
}

BENCHMARK_CAPTURE(pasteLatency, tap_off, false)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pasteLatency, tap_on, true)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!offTimes.empty() && !onTimes.empty()) {
        const double added = median(onTimes) - median(offTimes);
        std::printf("median added by the tap: %.2f ms (target < %.0f ms): %s\n", added, targetAddedMs,
            added < targetAddedMs ? "met" : "missed");
    }
    return 0;
}
