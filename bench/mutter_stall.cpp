// How long the program holds up a GNOME desktop: a probe asks Mutter over D-Bus
// every 20 ms while the program opens its panel, pastes from it and pastes
// sequentially with Ctrl+V into an Xwayland text field. A call answered late
// means Mutter's main loop was held (and every key press with it); the longest
// wait around each action is its stall. Runs in a headless Mutter session:
//   tests/support/run-mutter.sh build/bench/mutter_stall build/hanepo-clip build/bench/bench_paste_target
// Target: every stall under 50 ms.
#include "HistoryFixture.h"
#include "MapWatch.h"
#include "WholeProgram.h"

#include "app/SingleInstance.h"
#include "tests/support/TrayOwner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>


namespace {

constexpr int runs = 7;
constexpr int clipCount = 200;
constexpr double targetMs = 50;
// Time left after an action for what it set off (drawing, focus, the paste).
constexpr std::chrono::milliseconds settle(400);
constexpr std::chrono::milliseconds limit(15'000);

using Clock = BenchClock;

// Asks Mutter for the idle time every 20 ms on a connection of its own and keeps
// when each call went out and when its answer came.
class Probe {
public:
    Probe()
        : thread_(QThread::create([this] { run(); }))
    {
        thread_->start();
    }
    ~Probe()
    {
        stop_ = true;
        thread_->wait();
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Whether Mutter answered a call at all.
    bool answers() const { return answered_; }
    // The longest wait for an answer among the calls that overlapped the span.
    double longestMs(Clock::time_point from, Clock::time_point to)
    {
        const std::lock_guard lock(mutex_);
        double longest = 0;
        for (const Call& call : calls_) {
            if (call.answered >= from && call.sent <= to)
                longest = std::max(longest, msBetween(call.sent, call.answered));
        }
        return longest;
    }

private:
    struct Call {
        Clock::time_point sent;
        Clock::time_point answered;
    };

    void run()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("probe"));
        const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("GetIdletime"));
        auto next = Clock::now();
        while (!stop_) {
            const auto sent = Clock::now();
            const QDBusMessage reply = bus.call(ask, QDBus::Block, int(limit.count()));
            const auto answered = Clock::now();
            if (reply.type() == QDBusMessage::ReplyMessage) {
                answered_ = true;
                const std::lock_guard lock(mutex_);
                calls_.push_back({sent, answered});
            }
            next += std::chrono::milliseconds(20);
            if (next > answered)
                std::this_thread::sleep_until(next);
            else
                next = answered;
        }
    }

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> answered_ = false;
    std::mutex mutex_;
    std::vector<Call> calls_;
};

void pause(std::chrono::milliseconds span)
{
    QThread::msleep(span.count());
}

bool key(const char* combo)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(combo)}) == 0;
}

struct Stalls {
    const char* what;
    std::vector<double> ms;
};

void report(const Stalls& stalls)
{
    if (stalls.ms.empty()) {
        std::printf("  %-34s   (not measured)\n", stalls.what);
        return;
    }
    const double median = WholeProgram::median(stalls.ms);
    const double most = *std::max_element(stalls.ms.begin(), stalls.ms.end());
    std::printf("  %-34s %7.1f ms median, %7.1f ms at most (target < %.0f ms): %s\n", stalls.what, median, most,
        targetMs, median < targetMs ? "met" : "missed");
}

int fail(const char* what)
{
    std::fprintf(stderr, "mutter_stall: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return fail("run it in a Mutter session with the program and a paste target: see the file's head");
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    Probe probe;

    QTemporaryDir home;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray wayland = runtime + '/' + qgetenv("WAYLAND_DISPLAY");
    if (!WholeProgram::prepareHome(home.path()))
        return 1;
    const QString history = home.filePath(QStringLiteral("history"));
    HistoryFixture::write(history, HistoryFixture::clips(clipCount));

    // The text field everything is pasted into; it is in front once its file appears.
    const QString typed = home.filePath(QStringLiteral("typed.txt"));
    QProcess field;
    field.start(target, {typed});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(typed)) {
        if (clock.elapsed() > limit.count())
            return fail("the paste target did not open");
        QThread::msleep(10);
    }

    // A tray as GNOME's extensions give one; without it the program opens its settings at start.
    const TrayOwner tray;
    QProcess clip;
    WholeProgram::setUp(clip, home.path(), history);
    QProcessEnvironment environment = clip.processEnvironment();
    // Its runtime folder is the bench's own; the compositor is named by its full path.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(wayland));
    clip.setProcessEnvironment(environment);
    // The first start tells once, in its settings window, what this desktop does
    // not give; the second start, measured, has nothing left to tell.
    clip.start(program, {});
    pause(std::chrono::milliseconds(4000));
    clip.terminate();
    if (!clip.waitForFinished(int(limit.count())))
        return fail("the program did not end");
    clip.start(program, {});

    MapWatch watch;
    const SingleInstance asker(history);
    clock.restart();
    while (!asker.requestToggle(int(limit.count()))) {
        if (clock.elapsed() > limit.count())
            return fail("the program did not answer");
        QThread::msleep(10);
    }
    if (!watch.await(true, limit) || !asker.requestToggle() || !watch.await(false, limit))
        return fail("the first panel did not open and close");
    pause(settle);
    if (!probe.answers())
        return fail("Mutter does not answer on the session bus");

    Stalls idle {"at rest (1 s)", {}};
    Stalls opening {"opening the panel", {}};
    Stalls pasting {"pasting from the panel", {}};
    Stalls sequential {"Ctrl+V in sequential paste", {}};
    int lost = 0;
    for (int i = 0; i < runs; ++i) {
        const auto rest = Clock::now();
        pause(std::chrono::milliseconds(1000));
        idle.ms.push_back(probe.longestMs(rest, Clock::now()));

        watch.seen(true);  // nothing left over from before
        const auto asked = Clock::now();
        if (!asker.requestToggle() || !watch.await(true, limit))
            return fail("the panel did not open");
        pause(settle);
        opening.ms.push_back(probe.longestMs(asked, Clock::now()));

        const qint64 before = QFileInfo(typed).size();
        const auto pressed = Clock::now();
        if (!key("Return"))
            return fail("no key could be typed");
        const bool arrived = WholeProgram::awaitChange(typed, before);
        lost += arrived ? 0 : 1;
        pause(settle);
        pasting.ms.push_back(probe.longestMs(pressed, Clock::now()));
        std::fprintf(stderr, "run %d: opening %.0f ms, paste %.0f ms%s\n", i + 1, opening.ms.back(), pasting.ms.back(),
            arrived ? "" : " (lost)");
    }

    // Sequential paste: clips copied while it is on, then handed out one per Ctrl+V.
    if (!asker.request(SingleInstance::Request::sequential))
        return fail("sequential paste did not start");
    std::vector<QProcess*> owners;
    for (int i = 0; i < runs; ++i) {
        auto* owner = new QProcess(&app);
        owner->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet")});
        owner->write(QStringLiteral("sequential %1\n").arg(i).toUtf8());
        owner->closeWriteChannel();
        owner->waitForBytesWritten(int(limit.count()));
        // Recorded within the program's polling interval; the next copy replaces this owner.
        pause(std::chrono::milliseconds(700));
        owners.push_back(owner);
    }
    for (int i = 0; i < runs; ++i) {
        const qint64 before = QFileInfo(typed).size();
        const auto pressed = Clock::now();
        if (!key("ctrl+v"))
            return fail("no key could be typed");
        if (!WholeProgram::awaitChange(typed, before))
            ++lost;
        pause(settle);
        sequential.ms.push_back(probe.longestMs(pressed, Clock::now()));
    }
    for (QProcess* owner : owners) {
        owner->kill();
        owner->waitForFinished(10'000);
    }
    clip.terminate();
    clip.waitForFinished(10'000);
    field.terminate();
    field.waitForFinished(10'000);

    std::printf("%s on Mutter, %d clips, the longest wait of a D-Bus call every 20 ms, %d runs:\n", qPrintable(program),
        clipCount, runs);
    for (const Stalls& stalls : {idle, opening, pasting, sequential})
        report(stalls);
    if (lost > 0)
        std::printf("  %d of %d pastes did not arrive within 3 s\n", lost, 2 * runs);
    return 0;
}
