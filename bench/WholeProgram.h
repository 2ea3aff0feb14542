// What the benchmarks of the whole program share: which program they start, and
// the median they report.
#pragma once

#include <QString>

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

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace WholeProgram
