// Capture benchmarks: how long after a copy the watcher, running in the real
// event loop, records it.
#pragma once

#include "capture/Watcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Seconds on the clock when the clip of this text is recorded; -1 after 5 s without.
inline double secondsUntilRecorded(Watcher& watcher, const QByteArray& text, const QElapsedTimer& clock)
{
    QEventLoop loop;
    double seconds = -1;
    watcher.onCapture = [&](const Clip& clip) {
        if (clip.text.utf8() != text)
            return;
        seconds = double(clock.nsecsElapsed()) / 1e9;
        loop.quit();
    };
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    watcher.onCapture = nullptr;
    return seconds;
}

// One iteration's time, or the run's end when the copy was not recorded.
inline bool recordIteration(benchmark::State& state, double seconds)
{
    if (seconds < 0) {
        state.SkipWithError("a copy was not recorded within 5 s");
        return false;
    }
    state.SetIterationTime(seconds);
    return true;
}

// The largest of a benchmark's repetitions, reported beside its median.
inline double maximumOf(const std::vector<double>& values)
{
    return *std::max_element(values.cbegin(), values.cend());
}

// How a capture-latency benchmark runs: 50 copies, each timed by hand, reported
// as their median and maximum in milliseconds.
inline void captureLatencyRuns(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()
        ->Iterations(1)
        ->Repetitions(50)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", maximumOf)
        ->Unit(benchmark::kMillisecond);
}
