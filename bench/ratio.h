#pragma once
// Benchmarks state their targets as ratios between runs of the same binary; this
// reporter keeps each run's time so main() can print the ratios after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orna::bench
{

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
                times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
            }
        }
    }

    /// Prints A / B against its limit; returns false when the limit is missed.
    bool Check(const char* What, const std::string& A, const std::string& B, double Limit)
    {
        if (!times.count(A) || !times.count(B)) {
            return true;
        }
        const double ratio = times[A] / times[B];
        std::printf("%-52s %6.2f (target <= %s) %s\n", What, ratio, LimitText(Limit).c_str(),
                    ratio <= Limit ? "ok" : "MISSED");
        return ratio <= Limit;
    }

    /// A target: the time of run A over that of run B at most Limit.
    struct Target {
        const char* What;
        std::string A;
        std::string B;
        double Limit;
    };

    /// Runs the benchmarks the command line selects, reporting to this reporter.
    void RunBenchmarks(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(this);
    }

    /// Prints every target after the table; true when all of them are met.
    bool CheckAll(const std::vector<Target>& Targets)
    {
        std::printf("\n");
        bool ok = true;
        for (const Target& t : Targets) {
            ok = Check(t.What, t.A, t.B, t.Limit) && ok;
        }
        return ok;
    }

    std::map<std::string, double> times;

    /// A limit as it was written: 1.5 as "1.5", 8 as "8".
    static std::string LimitText(double Limit)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", Limit);
        return text;
    }
};

} // namespace orna::bench
