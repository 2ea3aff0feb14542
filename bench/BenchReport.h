// Benchmark programs print each figure beside the floor or target it is judged
// against: this collects the medians of a run and prints that table at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            for (const auto& [counter, value] : run.counters)
                counters[run.run_name.function_name + "/" + run.run_name.args][counter] = value;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.function_name + "/" + run.run_name.args))
                medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Real time in the benchmark's time unit, median when repetitions were asked for.
    double median(const std::string& name) const
    {
        const auto it = medians.find(name);
        return it == medians.end() ? -1 : it->second;
    }

    // A counter the benchmark set itself, or -1.
    double counter(const std::string& name, const std::string& counter) const
    {
        const auto it = counters.find(name);
        if (it == counters.end() || !it->second.count(counter))
            return -1;
        return it->second.at(counter);
    }

private:
    std::map<std::string, double> medians;
    std::map<std::string, std::map<std::string, double>> counters;
};

// Runs every registered benchmark with the collector; answers it for the summary.
inline MedianCollector& runBenchmarks(int argc, char** argv)
{
    static MedianCollector collector;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return collector;
}
