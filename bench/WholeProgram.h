// What the benchmarks of the whole program share: which program they start, the
// home it starts in, and the median they report.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace WholeProgram {

// The program named on the command line, else the one built beside the bench;
// nothing, said on stderr, without an X display to start it on.
inline std::optional<QString> program(int argc, char* argv[], const char* bench)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s needs an X display: run it through tests/support/run-x11.sh\n", bench);
        return std::nullopt;
    }
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HANEPO_CLIP);
}

// Settings in `home` that keep the whole history (no count or age limit), and the
// runtime folder where the program puts its socket, for this process's asker too.
inline bool prepareHome(const QString& home)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home));
    QDir(home).mkpath(QStringLiteral("config"));
    QFile settings(home + QStringLiteral("/config/com.hanepo.clip.conf"));
    return settings.open(QIODevice::WriteOnly) && settings.write("[General]\nmaxCount=0\nkeepDays=0\n") >= 0;
}

// Sets the process up to run the program in `home` on the history folder, its
// output dropped.
inline void setUp(QProcess& process, const QString& home, const QString& history)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("HANEPO_CLIP_DIR"), history);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
}

// Waits until the file's size differs from `size`, a few seconds at most.
inline bool awaitChange(const QString& path, qint64 size)
{
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(path).size() == size) {
        if (clock.elapsed() > 3000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace WholeProgram
