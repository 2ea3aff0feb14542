// The whole application with a long history on a busy machine: two processes spin
// at normal priority (a build, a game) while it starts. How soon a copy made right
// after the first answer reaches clips.json, how long SIGTERM takes while the rest
// of the history is still being read, with and without a copy made meanwhile, and
// whether that copy is kept. Needs an X display:
//   tests/support/run-x11.sh build/bench/busy_history [path/to/hanepo-clip]
// Targets: a copy made while the history is read saved within twice the time one
// takes once it is all in, the quit within 2 s, nothing lost.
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
#include <memory>
#include <vector>

namespace {

constexpr int runs = 5;
constexpr int clipCount = 100'000;
constexpr int spinners = 2;
constexpr qint64 limitMs = 60'000;

// Whether the document's start holds the text: the newest clips come first.
bool saved(const QString& document, const QByteArray& text)
{
    QFile file(document);
    return file.open(QIODevice::ReadOnly) && file.read(1 << 20).contains(text);
}

void copy(const QByteArray& text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    xclip.write(text);
    xclip.closeWriteChannel();
    xclip.waitForFinished(10'000);
}

// From a copy to the document holding it, or -1.
double copyToSavedMs(const QString& document, const QByteArray& text)
{
    QElapsedTimer clock;
    clock.start();
    copy(text);
    while (!saved(document, text) && clock.elapsed() < limitMs)
        QThread::msleep(10);
    return saved(document, text) ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

class Program {
public:
    Program(const QString& program, const QString& home, const QString& history)
        : history_(history)
    {
        WholeProgram::setUp(process_, home, history);
        process_.start(program, {});
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10'000);
        }
    }

    // Waits until it answers a toggle request, as `hanepo-clip --toggle` asks.
    bool answered()
    {
        const SingleInstance asker(history_);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            if (asker.requestToggle(10'000))
                return true;
            QThread::msleep(2);
        }
        return false;
    }
    // SIGTERM; the milliseconds until it has ended, or -1.
    double quitMs()
    {
        QElapsedTimer clock;
        clock.start();
        process_.terminate();
        if (!process_.waitForFinished(int(limitMs)))
            return -1;
        return double(clock.nsecsElapsed()) / 1e6;
    }

private:
    QString history_;
    QProcess process_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<QString> program = WholeProgram::program(argc, argv, "busy_history");
    if (!program)
        return 1;
    QTemporaryDir home;
    if (!WholeProgram::prepareHome(home.path()))
        return 1;
    const QString history = home.filePath(QStringLiteral("history"));
    const QString document = history + QStringLiteral("/clips.json");
    HistoryFixture::write(history, HistoryFixture::clips(clipCount));
    QFile pristine(document);
    if (!pristine.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray original = pristine.readAll();
    pristine.close();

    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < spinners; ++i) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }

    std::vector<double> savedMs, usualMs, idleQuitMs, changedQuitMs;
    int lost = 0;
    for (int i = 0; i < runs; ++i) {
        // Quitting at once, before the rest is read.
        {
            Program clip(*program, home.path(), history);
            if (!clip.answered())
                return 1;
            idleQuitMs.push_back(clip.quitMs());
        }
        // A copy made at once.
        const QByteArray text = "busy machine " + QByteArray::number(i);
        {
            Program clip(*program, home.path(), history);
            if (!clip.answered())
                return 1;
            savedMs.push_back(copyToSavedMs(document, text));
            // The floor: a copy made once the whole history is in, on the same busy machine.
            usualMs.push_back(copyToSavedMs(document, text + " again"));
        }
        // A copy and a quit before it can have been saved: it is saved on the way out.
        const QByteArray kept = "kept on the way out " + QByteArray::number(i);
        {
            Program clip(*program, home.path(), history);
            if (!clip.answered())
                return 1;
            copy(kept);
            QThread::msleep(1000);  // long enough to be recorded on a busy machine, too short for the rest to be saved
            changedQuitMs.push_back(clip.quitMs());
            lost += saved(document, kept) ? 0 : 1;
        }
        // Each run starts from the same history.
        QFile reset(document);
        if (!reset.open(QIODevice::WriteOnly | QIODevice::Truncate) || reset.write(original) != original.size())
            return 1;
    }
    for (auto& spinner : busy) {
        spinner->kill();
        spinner->waitForFinished();
    }

    const auto verdict = [](double ms, double target) { return ms >= 0 && ms <= target ? "met" : "missed"; };
    std::printf("%d clips, clips.json %.1f MB, %d processes spinning at normal priority, medians of %d runs:\n",
        clipCount, double(original.size()) / (1 << 20), spinners, runs);
    const double usual = WholeProgram::median(usualMs);
    std::printf("  copy to saved, whole history in  %7.0f ms (the floor)\n", usual);
    std::printf("  copy to saved, history still read %6.0f ms = %.1f x the floor (target <= 2): %s\n",
        WholeProgram::median(savedMs), WholeProgram::median(savedMs) / usual,
        verdict(WholeProgram::median(savedMs), 2 * usual));
    std::printf("  quit, history still read        %7.0f ms (target <= 2000 ms): %s\n", WholeProgram::median(idleQuitMs),
        verdict(WholeProgram::median(idleQuitMs), 2000));
    std::printf("  quit 1 s after a copy           %7.0f ms (target <= 2000 ms): %s\n", WholeProgram::median(changedQuitMs),
        verdict(WholeProgram::median(changedQuitMs), 2000));
    std::printf("  copies lost on a quit right after them: %d of %d\n", lost, runs);
    return 0;
}
