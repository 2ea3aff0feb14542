// Key latency the paste-key tap adds: from an xdotool Ctrl+V to the text's
// arrival in a Qt text field, with the tap off and with it on (the tap puts the
// next text on the clipboard before the keystroke goes on), and with the tap on
// while this program's main thread is blocked. Needs an X display: run it
// through tests/support/run-x11.sh. Targets: the median added delay < 10 ms, and
// the key's arrival < 250 ms while the program is blocked.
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
#include <optional>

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

// One xdotool Ctrl+V, timed until the token shows at the end of the text field;
// blocked, this thread handles no event at all meanwhile.
std::optional<double> pasteMs(Front& front, const QString& token, bool blocked = false)
{
    QElapsedTimer clock;
    clock.start();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+v")});
    bool arrived = false;
    if (blocked) {
        while (!(arrived = front.endsWith(token)) && clock.elapsed() < 3000)
            QThread::usleep(200);
    } else {
        arrived = Front::waitFor([&] { return front.endsWith(token); }, 10000);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    Front::waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
    if (!arrived)
        return std::nullopt;
    return ms;
}

// Each iteration pastes once with the tap off and once with it on, so the load
// of the machine weighs on both alike; the added delay is the median difference.
bool hasDisplay(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        state.SkipWithError("needs an X display (tests/support/run-x11.sh)");
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The pastes with the tap off and on, one pair an iteration.
struct Pairs {
    std::vector<double> off, on, added;
    // False, with the benchmark stopped, when one of the pair did not arrive.
    bool add(benchmark::State& state, std::optional<double> offMs, std::optional<double> onMs)
    {
        if (!offMs || !onMs) {
            state.SkipWithError("the paste did not arrive");
            return false;
        }
        off.push_back(*offMs);
        on.push_back(*onMs);
        added.push_back(*onMs - *offMs);
        state.SetIterationTime(*onMs / 1000);
        return true;
    }
};

// The keyboard, the text field in front and the figures of one benchmark.
struct Rig {
    X11Keyboard keyboard;
    Front front;
    int serial = 0;
    Pairs times;
};

void pasteLatency(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    Rig rig;
    auto& [keyboard, front, serial, times] = rig;
    std::vector<double> write;
    const auto token = [&] { return QStringLiteral("<%1>").arg(serial); };
    for (auto _ : state) {
        ++serial;
        QGuiApplication::clipboard()->setText(token());
        const std::optional<double> offMs = pasteMs(front, token());

        ++serial;
        keyboard.startTap([&](const TappedKey&) {
            QElapsedTimer clock;
            clock.start();
            QGuiApplication::clipboard()->setText(token());
            write.push_back(clock.nsecsElapsed() / 1e6);
        });
        const std::optional<double> onMs = pasteMs(front, token());
        keyboard.stopTap();

        if (!times.add(state, offMs, onMs))
            break;
    }
    state.counters["off_median_ms"] = median(times.off);
    state.counters["on_median_ms"] = median(times.on);
    state.counters["added_median_ms"] = median(times.added);
    state.counters["write_median_ms"] = median(write);
    std::printf("median added by the tap: %.2f ms (target < %.0f ms): %s\n", median(times.added), targetAddedMs,
        median(times.added) < targetAddedMs ? "met" : "missed");
}

BENCHMARK(pasteLatency)->UseManualTime()->Iterations(80)->Unit(benchmark::kMillisecond);

// Puts a text on CLIPBOARD from another process, which answers while this one is blocked.
void copyElsewhere(const QString& text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    xclip.waitForFinished();
}

// The tap on while this thread is blocked, against a Ctrl+V with the tap off, both
// pasting a copy of another process's that answers meanwhile.
void blockedPasteLatency(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    Rig rig;
    auto& [keyboard, front, serial, times] = rig;
    for (auto _ : state) {
        const QString token = QStringLiteral("[%1]").arg(++serial);
        copyElsewhere(token);
        const std::optional<double> offMs = pasteMs(front, token, true);
        const QString next = QStringLiteral("[%1]").arg(++serial);
        copyElsewhere(next);
        keyboard.startTap([](const TappedKey&) {});
        const std::optional<double> onMs = pasteMs(front, next, true);
        keyboard.stopTap();
        if (!times.add(state, offMs, onMs))
            break;
    }
    state.counters["added_median_ms"] = median(times.added);
    state.counters["on_median_ms"] = median(times.on);
    state.counters["on_max_ms"] = times.on.empty() ? 0 : *std::max_element(times.on.cbegin(), times.on.cend());
    std::printf("median arrival with the tap on while blocked: %.2f ms (target < 250 ms): %s\n", median(times.on),
        median(times.on) < 250 ? "met" : "missed");
}

BENCHMARK(blockedPasteLatency)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
