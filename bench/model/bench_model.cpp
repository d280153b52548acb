// Loading, saving and placing components, each against a baseline measured in the same run.
//
// Targets: loading costs at most 5 x reading the same bytes into memory; for AddSorted and
// for loading, 10 x the components cost at most 12 x the time. Loading is timed as the user
// waits for it, with its options read on the cores the machine has.

#include "model/eiadef.h"
#include "model/filer.h"
#include "model/parallelload.h"

#include "bench/model/modelfile.h"
#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

using namespace orna;

namespace
{

std::string FileFor(int options, int components)
{
    return orna::bench::ModelFile(options, components);
}

void BM_ReadBytes(benchmark::State& state)
{
    const std::string path = FileFor(100, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(path, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_Load(benchmark::State& state)
{
    const std::string path = FileFor(100, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto eia = std::make_unique<TEIA>();
        bool error = false;
        eia->LoadFromFile(path, error);
        if (error) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(eia->Options.Count());
        // Closing the assessment is not part of loading it.
        state.PauseTiming();
        eia.reset();
        state.ResumeTiming();
    }
}

// The same load with every option read on this thread, for comparison.
void BM_LoadOneCore(benchmark::State& state)
{
    SetSpreadReadMinBytes(SIZE_MAX);
    BM_Load(state);
    SetSpreadReadMinBytes(std::size_t{1} << 20);
}

void BM_Save(benchmark::State& state)
{
    const std::string path = FileFor(100, static_cast<int>(state.range(0)));
    TEIA eia;
    bool error = false;
    eia.LoadFromFile(path, error);
    const std::string out = path + ".saved";
    for (auto _ : state) {
        eia.SaveToFile(out, error);
    }
    std::filesystem::remove(out);
}

std::vector<std::unique_ptr<TComponent>> Components(int n, bool shuffled)
{
    std::vector<std::unique_ptr<TComponent>> out;
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<TComponent>(static_cast<TCompType>(i * 4 / n));
        c->Code = std::string(CompTypeCodes[c->CompType]) + std::to_string(i);
        out.push_back(std::move(c));
    }
    if (shuffled) {
        std::mt19937 rng(1);
        std::shuffle(out.begin(), out.end(), rng);
    }
    return out;
}

// Components arriving in list order, as the reader gets them from a saved file.
void BM_AddSorted(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto comps = Components(n, false);
        TCompList list;
        state.ResumeTiming();
        for (auto& c : comps) {
            list.AddSorted(c.release());
        }
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        list.Free();
        state.ResumeTiming();
    }
}

// Components in random order, placed as the reader places them: a sort, so n log n.
void BM_AddSortedAllShuffled(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto comps = Components(n, true);
        std::vector<TComponent*> raw;
        for (auto& c : comps) {
            raw.push_back(c.release());
        }
        TCompList list;
        state.ResumeTiming();
        list.AddSortedAll(raw);
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        list.Free();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadBytes)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
// Loading spreads over threads, so it is timed by the clock on the wall.
BENCHMARK(BM_Load)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadOneCore)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSorted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSortedAllShuffled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    const bool ok = reporter.CheckAll({
        {"load / read bytes, 100 x 2000", "BM_Load/2000", "BM_ReadBytes/2000", 5},
        {"load 100 x 2000 / load 100 x 200", "BM_Load/2000", "BM_Load/200", 12},
        {"AddSorted 100000 / 10000", "BM_AddSorted/100000", "BM_AddSorted/10000", 12},
    });
    return ok ? 0 : 1;
}
