// A popup by command: `hanepo-clip --toggle` run while the program runs, as a
// desktop's own shortcut or a script does it. Timed from the command's start to
// the panel's window being mapped on the display, and the client's share of it:
// the asking process's own time from its start to its end, and of that what
// merely starting and ending the program takes (`--version`). Needs an X display:
//   tests/support/run-x11.sh build/bench/popup_by_command [path/to/hanepo-clip]
// Target: the popup within 30 ms.
#include "HistoryFixture.h"
#include "MapWatch.h"
#include "WholeProgram.h"

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int runs = 21;
constexpr int clipCount = 200;
constexpr double targetMs = 30;
constexpr std::chrono::milliseconds limit(10'000);

using Clock = BenchClock;

// Starts the program with the argument, its output dropped.
pid_t spawn(const QByteArray& program, const char* argument)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    char* const arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument), nullptr};
    const int error = ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The milliseconds from starting the program with the argument to its end.
std::optional<double> runMs(const QByteArray& program, const char* argument)
{
    const auto start = Clock::now();
    const pid_t pid = spawn(program, argument);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return msBetween(start, Clock::now());
}

struct Popup {
    double shownMs = 0;
    double clientMs = 0;
};

// `--toggle` run once against the running program, the panel hidden before.
std::optional<Popup> popup(const QByteArray& program, MapWatch& watch)
{
    watch.seen(true);  // nothing left over from before
    const auto start = Clock::now();
    const pid_t pid = spawn(program, "--toggle");
    const int process = pid < 0 ? -1 : int(::syscall(SYS_pidfd_open, pid, 0));
    if (process < 0)
        return std::nullopt;
    std::optional<Clock::time_point> shown, ended;
    while (!shown || !ended) {
        if (Clock::now() - start > limit)
            break;
        pollfd watched[] = {{watch.descriptor(), POLLIN, 0}, {process, short(ended ? 0 : POLLIN), 0}};
        ::poll(watched, 2, 100);
        const auto now = Clock::now();
        if (!shown && watch.seen(true))
            shown = now;
        int status = 0;
        if (!ended && ::waitpid(pid, &status, WNOHANG) == pid) {
            ended = now;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                break;
        }
    }
    ::close(process);
    if (!ended)
        ::waitpid(pid, nullptr, 0);
    if (!shown || !ended)
        return std::nullopt;
    return Popup {msBetween(start, *shown), msBetween(start, *ended)};
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<QString> program = WholeProgram::program(argc, argv, "popup_by_command");
    if (!program)
        return 1;
    QTemporaryDir home;
    if (!WholeProgram::prepareHome(home.path()))
        return 1;
    const QString history = home.filePath(QStringLiteral("history"));
    HistoryFixture::write(history, HistoryFixture::clips(clipCount));

    QProcess clip;
    WholeProgram::setUp(clip, home.path(), history);
    clip.start(*program, {});
    // The command runs as the program's own: the same home, history and socket.
    const QProcessEnvironment environment = clip.processEnvironment();
    for (const QString& name : {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("HANEPO_CLIP_DIR")})
        qputenv(name.toLatin1().constData(), environment.value(name).toLocal8Bit());

    MapWatch watch;
    const SingleInstance asker(history);
    // Up once it answers; the panel that answer opened is closed again.
    QElapsedTimer clock;
    clock.start();
    while (!asker.requestToggle(int(limit.count()))) {
        if (clock.elapsed() > limit.count())
            return 1;
        QThread::msleep(10);
    }
    if (!watch.await(true, limit) || !asker.requestToggle() || !watch.await(false, limit))
        return 1;

    const QByteArray executable = QFile::encodeName(*program);
    std::vector<double> shownMs, clientMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Popup> shown = popup(executable, watch);
        if (!shown || !asker.requestToggle() || !watch.await(false, limit)) {
            std::fprintf(stderr, "popup_by_command: run %d: the panel did not open and close\n", i + 1);
            return 1;
        }
        shownMs.push_back(shown->shownMs);
        clientMs.push_back(shown->clientMs);
        const std::optional<double> bare = runMs(executable, "--version");
        if (!bare)
            return 1;
        bareMs.push_back(*bare);
    }
    clip.terminate();
    clip.waitForFinished(10'000);

    const double popupMedian = WholeProgram::median(shownMs);
    const double clientMedian = WholeProgram::median(clientMs);
    const double bareMedian = WholeProgram::median(bareMs);
    std::printf("%s, %d clips, medians of %d runs:\n", qPrintable(*program), clipCount, runs);
    std::printf("  --toggle to the panel mapped     %6.1f ms (target <= %.0f ms): %s\n", popupMedian, targetMs,
        popupMedian <= targetMs ? "met" : "missed");
    std::printf("  the client, start to end        %6.1f ms = %.0f %% of the popup\n", clientMedian,
        100 * clientMedian / popupMedian);
    std::printf("    of which starting and ending  %6.1f ms (--version)\n", bareMedian);
    return 0;
}
