#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace hrb::bench {

// Shows the runs as usual and keeps each benchmark's times per iteration for
// the summary a benchmark program prints last, by "function" or
// "function/arguments": the median where it ran repeatedly, else its first run.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : !real.count(name)) {
                real[name] = r.GetAdjustedRealTime();
                cpu[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> real;
    std::map<std::string, double> cpu;
};

} // namespace hrb::bench
