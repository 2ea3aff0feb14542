// How often the application wakes at rest: with a 20,000-clip history, nothing
// copied and the panel closed, the voluntary context switches of all its threads
// and the CPU ticks it uses over 30 s, read from /proc. Needs an X display:
//   tests/support/run-x11.sh build/bench/rest_wakeups [path/to/hanepo-clip]
// Targets: 0 ticks, at most one wake-up a second.
#include "HistoryFixture.h"
#include "WholeProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int clipCount = 20'000;
constexpr int settleSeconds = 15;  // startup and the history's idle preparation
constexpr int restSeconds = 30;

struct Sample {
    qint64 wakeUps = 0;  // voluntary context switches, all threads
    qint64 ticks = 0;    // user and system time, all threads
    int threads = 0;
};

Sample sample(qint64 pid)
{
    Sample s;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    for (const QString& task : QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(proc + QStringLiteral("/task/") + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ++s.threads;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                s.wakeUps += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    QFile stat(proc + QStringLiteral("/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        // Fields after the command name, which is in parentheses: utime is the 14th, stime the 15th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        s.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return s;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<QString> program = WholeProgram::program(argc, argv, "rest_wakeups");
    if (!program)
        return 1;
    QTemporaryDir home;
    const QString history = home.filePath(QStringLiteral("history"));
    QDir().mkpath(history);
    HistoryFixture::write(history, HistoryFixture::clips(clipCount));

    QProcess clip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), history);
    clip.setProcessEnvironment(environment);
    clip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clip.setStandardOutputFile(QProcess::nullDevice());
    clip.start(*program, {});
    if (!clip.waitForStarted()) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(*program));
        return 1;
    }
    QThread::sleep(settleSeconds);
    const Sample before = sample(clip.processId());
    QThread::sleep(restSeconds);
    const Sample after = sample(clip.processId());
    clip.terminate();
    if (!clip.waitForFinished(5000))
        clip.kill();

    const qint64 wakeUps = after.wakeUps - before.wakeUps;
    const qint64 ticks = after.ticks - before.ticks;
    std::printf("%s, %d clips, %d threads, at rest for %d s:\n", qPrintable(*program), clipCount, after.threads, restSeconds);
    std::printf("  wake-ups   %6lld (%.2f a second; target <= 1 a second): %s\n", wakeUps, double(wakeUps) / restSeconds,
        wakeUps <= restSeconds ? "met" : "missed");
    std::printf("  CPU ticks  %6lld (target 0): %s\n", ticks, ticks == 0 ? "met" : "missed");
    return 0;
}
