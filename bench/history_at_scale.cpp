// The whole application with a long history: how soon after its start it answers
// a toggle request with the panel shown, and its peak resident memory (VmHWM)
// once it has settled, against the size of its clips.json. Needs an X display:
//   tests/support/run-x11.sh build/bench/history_at_scale [path/to/hanepo-clip]
// Targets: the answer within 300 ms of the start; with 100,000 texts of about 430
// characters, at most twice the document's size. Shorter clips are shown beside
// them: there what every clip costs besides its text weighs more.
#include "HistoryFixture.h"
#include "WholeProgram.h"

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 5;
constexpr int settleLimitSeconds = 40;

qint64 statusKb(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct Run {
    double answerMs = -1;
    qint64 peakKb = -1;
};

Run measure(const QString& program, const QString& home, const QString& history)
{
    QProcess clip;
    WholeProgram::setUp(clip, home, history);

    Run run;
    QElapsedTimer sinceStart;
    sinceStart.start();
    clip.start(program, {});
    if (!clip.waitForStarted())
        return run;
    // Asked the way `hanepo-clip --toggle` asks; answered once the panel is up.
    const SingleInstance asker(history);
    while (sinceStart.elapsed() < 30'000) {
        // Refused at once while nobody listens; once connected, the answer is awaited.
        if (asker.requestToggle(10'000)) {
            run.answerMs = double(sinceStart.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    // Settled: the resident size has not grown for two seconds (the history's
    // idle preparation is done).
    qint64 last = -1;
    int still = 0;
    for (int tick = 0; tick < settleLimitSeconds * 4 && still < 8; ++tick) {
        QThread::msleep(250);
        const qint64 now = statusKb(clip.processId(), "VmRSS");
        still = now == last ? still + 1 : 0;
        last = now;
    }
    run.peakKb = statusKb(clip.processId(), "VmHWM");
    clip.terminate();
    if (!clip.waitForFinished(5000))
        clip.kill();
    return run;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<QString> program = WholeProgram::program(argc, argv, "history_at_scale");
    if (!program)
        return 1;
    // The history the targets are set for: 100,000 texts of about 430 characters.
    struct Case {
        int count;
        int textWords;
    };
    // An empty history first: the program's own start, the floor of the others.
    for (const Case c : {Case{0, 0}, Case{5'000, 0}, Case{100'000, 0}, Case{100'000, 72}}) {
        const int count = c.count;
        QTemporaryDir home;
        if (!WholeProgram::prepareHome(home.path()))
            return 1;
        const QString history = home.filePath(QStringLiteral("history"));
        const QList<Clip> clips = HistoryFixture::clips(count, 0, c.textWords);
        HistoryFixture::write(history, clips);
        qint64 characters = 0;
        for (const Clip& clip : clips)
            characters += clip.text.toString().size();
        const double documentMb = double(QFileInfo(history + QStringLiteral("/clips.json")).size()) / (1 << 20);

        std::vector<double> answers;
        std::vector<qint64> peaks;
        for (int i = 0; i < runs; ++i) {
            const Run run = measure(*program, home.path(), history);
            answers.push_back(run.answerMs);
            peaks.push_back(run.peakKb);
        }
        const double answerMs = WholeProgram::median(answers);
        const double peakMb = double(WholeProgram::median(peaks)) / 1024;
        std::printf("%d clips of %lld characters on average, clips.json %.1f MB, medians of %d starts:\n", count,
            count > 0 ? characters / count : 0, documentMb, runs);
        std::printf("  toggle answered  %7.0f ms after the start (target <= 300 ms): %s\n", answerMs,
            answerMs >= 0 && answerMs <= 300 ? "met" : "missed");
        const bool target = c.textWords > 0;
        if (count == 0)
            std::printf("  peak resident    %7.1f MB\n", peakMb);
        else
            std::printf("  peak resident    %7.1f MB = %.2f x the document%s\n", peakMb, peakMb / documentMb,
                !target ? "" : peakMb <= 2 * documentMb ? " (target <= 2): met" : " (target <= 2): missed");
        std::fflush(stdout);
    }
    return 0;
}
