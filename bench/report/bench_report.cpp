// Building the report document of an assessment and its RTF and plain text, and the
// `orna-cli report` runs that write its forms.
//
// Targets: the RTF costs at most 3 x building the document; 10 x the components cost at
// most 12 x the time (document and RTF). A run that writes the PDF or the HTML alone
// costs no more than one that writes the text as well, as it builds no report document.

#include "browse/contents.h"
#include "browse/writers.h"
#include "platform/metrics.h"
#include "report/report.h"

#include "bench/generate.h"
#include "bench/ratio.h"
#include "bench/spawn.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace orna;

namespace
{

void BM_BuildDocument(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each build starts as the first one of a session does, with no widths known.
        state.PauseTiming();
        ClearTextWidthCache();
        state.ResumeTiming();
        auto doc = BuildReportDocument(eia, "/data/bench.orn");
        benchmark::DoNotOptimize(doc->Count());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

/// A build with every text width known, as a second document of the same assessment
/// builds: what a report run spends on a document it does not write.
void BM_BuildDocumentWidthsKnown(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
    BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        auto doc = BuildReportDocument(eia, "/data/bench.orn");
        benchmark::DoNotOptimize(doc->Count());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_DocumentRTF(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
    auto doc = BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        const std::string rtf = RTFClipboardText(DocumentRTF(*doc));
        benchmark::DoNotOptimize(rtf.data());
    }
}

void BM_DocumentText(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
    auto doc = BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        const std::string text = PlainClipboardText(DocumentText(*doc));
        benchmark::DoNotOptimize(text.data());
    }
}

namespace fs = std::filesystem;

/// A folder of this run for the generated files and the outputs, removed at the end.
const fs::path& RunFolder()
{
    static const struct TFolder {
        fs::path Path = fs::temp_directory_path() / ("orna-bench-" + std::to_string(::getpid()));
        TFolder() { fs::create_directories(Path); }
        ~TFolder()
        {
            std::error_code ec;
            fs::remove_all(Path, ec);
        }
    } folder;
    return folder.Path;
}

/// The 20-option assessment as a file, written once per size.
std::string AssessmentFile(int Components)
{
    const fs::path path = RunFolder() / ("twenty-" + std::to_string(Components) + ".orn");
    if (!fs::exists(path)) {
        bool error = false;
        orna::bench::TwentyOptions(Components).SaveToFile(path.string(), error);
        if (error) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path.string();
}

/// Runs orna-cli with Args, its output thrown away; false unless it exits with 0.
bool RunCli(const std::vector<std::string>& Args, orna::bench::TRunCost& Cost)
{
    std::vector<std::string> argv{ORNA_CLI};
    argv.insert(argv.end(), Args.begin(), Args.end());
    return orna::bench::RunQuietly(argv, &Cost);
}

/// The forms of one run; the benchmark's second argument is the index.
const std::vector<std::vector<std::string>> kForms = {
    {"--text", "r.txt"},
    {"--pdf", "r.pdf"},
    {"--pdf", "r.pdf", "--text", "r.txt"},
    {"--html", "r.html"},
    {"--html", "r.html", "--text", "r.txt"},
};

/**
 * A whole `orna-cli report` run, as a script starts it, into an empty folder. The time is
 * the processor time of the run: it is single-threaded, so on a quiet machine that is
 * what the user waits, and it holds still better on a busy one. The counter is the wall
 * time.
 */
void BM_CliReport(benchmark::State& state)
{
    const std::string file = AssessmentFile(static_cast<int>(state.range(0)));
    const fs::path out = RunFolder() / "out";
    std::vector<std::string> args{"report", file};
    for (const std::string& a : kForms[static_cast<std::size_t>(state.range(1))]) {
        args.push_back(a.starts_with("--") ? a : (out / a).string());
    }
    double wall = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        orna::bench::TRunCost cost;
        if (!RunCli(args, cost)) {
            state.SkipWithError("orna-cli report failed");
            break;
        }
        state.SetIterationTime(cost.Processor);
        wall += cost.Wall;
    }
    state.counters["wall"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_BuildDocument)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDocumentWidthsKnown)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRTF)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentText)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliReport)
    ->ArgsProduct({{500}, {0, 1, 2, 3, 4}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    const bool ok = reporter.CheckAll({
        {"RTF / building the document, 20 x 500", "BM_DocumentRTF/500", "BM_BuildDocument/500", 3},
        {"document 20 x 500 / 20 x 50", "BM_BuildDocument/500", "BM_BuildDocument/50", 12},
        {"RTF 20 x 500 / 20 x 50", "BM_DocumentRTF/500", "BM_DocumentRTF/50", 12},
        {"report --pdf / --pdf --text, 20 x 500", "BM_CliReport/500/1", "BM_CliReport/500/2", 1},
        {"report --html / --html --text, 20 x 500", "BM_CliReport/500/3", "BM_CliReport/500/4", 1},
    });
    return ok ? 0 : 1;
}
