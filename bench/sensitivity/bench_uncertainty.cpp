// Targets: the exact figures and 10,000 rank runs of 20 options x 500 components take at
// most 1 s on one core; the baseline, timed in the same run, scores every component once
// per run, which is what drawing fresh scores for each run would cost at the least.

#include "bench/generate.h"
#include "bench/ratio.h"
#include "sensitivity/uncertainty.h"

#include <cstdio>

namespace
{

using namespace orna;

const TEIA& Assessment()
{
    return bench::TwentyOptions(500);
}

void BM_ScoreEveryRun(benchmark::State& state)
{
    const TEIA& eia = Assessment();
    const int runs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        long long sum = 0;
        for (int run = 0; run < runs; ++run) {
            for (int o = 0; o < eia.Options.Count(); ++o) {
                const TCompList& list = eia.Options.Items(o)->Components;
                for (int i = 0; i < list.Count(); ++i) {
                    sum += ComponentES(*list.Items(i));
                }
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Exact(benchmark::State& state)
{
    const std::vector<const TEIA*> panel{&Assessment()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(AssessmentUncertainty(panel, 1));
    }
}

void BM_Uncertainty(benchmark::State& state)
{
    const std::vector<const TEIA*> panel{&Assessment()};
    const int runs = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const auto exact = AssessmentUncertainty(panel, 1);
        benchmark::DoNotOptimize(RankAcceptability(exact, {runs, 1, threads}));
    }
}

BENCHMARK(BM_ScoreEveryRun)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exact)->Unit(benchmark::kMillisecond);
// Exact figures and the runs, on one core and on all of them (0).
BENCHMARK(BM_Uncertainty)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    bool ok = reporter.CheckAll({
        {"uncertainty, 1 core / scoring every run", "BM_Uncertainty/10000/1",
         "BM_ScoreEveryRun/10000", 2},
        {"100,000 runs / 10,000 runs, 1 core", "BM_Uncertainty/100000/1", "BM_Uncertainty/10000/1",
         12},
    });
    const auto one = reporter.times.find("BM_Uncertainty/10000/1");
    if (one != reporter.times.end()) {
        // The one target in plain time: what the user waits for on one core.
        const double ms = one->second;
        std::printf("%-52s %6.0f ms (target <= 1000 ms) %s\n",
                    "exact parts + 10,000 runs, 20 x 500, 1 core", ms,
                    ms <= 1000 ? "ok" : "MISSED");
        ok = ok && ms <= 1000;
    }
    return ok ? 0 : 1;
}
