// The fixed cost of orna-cli: fresh processes, as a script starts them, each waited for.
//
// Targets: `orna-cli --help` and `orna-cli info` on a tiny file cost at most 2 x a program
// linking only the model (cli_baseline) doing the same, so the commands that need no drawing
// pay nothing for Qt. The drawing commands are timed too, through orna-cli and started
// directly, to show what the hand-over to orna-cli-draw costs.

#include "bench/generate.h"
#include "bench/ratio.h"
#include "bench/spawn.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

/// A folder of this run with an assessment of one option of four scored components.
const fs::path& TinyFile()
{
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "orna-bench-cli-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        const fs::path path = fs::path(pattern) / "tiny.orn";
        bool error = false;
        orna::bench::GenerateAssessment(1, 4)->SaveToFile(path.string(), error);
        if (error) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        return path;
    }();
    return file;
}

/// Starts Program with Args, as a script does, each iteration.
void StartAndWait(benchmark::State& State, const char* Program, std::vector<std::string> Args)
{
    for (std::string& a : Args) {
        if (a == "TINY") {
            a = TinyFile().string();
        } else if (a == "TINY.xlsx") {
            a = (TinyFile().parent_path() / "tiny.xlsx").string();
        }
    }
    Args.insert(Args.begin(), Program);
    for (auto _ : State) {
        if (!orna::bench::RunQuietly(Args)) {
            State.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_BaselineUsage(benchmark::State& S)
{
    StartAndWait(S, CLI_BASELINE, {});
}
void BM_CliHelp(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI, {"--help"});
}
void BM_BaselineLoad(benchmark::State& S)
{
    StartAndWait(S, CLI_BASELINE, {"TINY"});
}
void BM_CliInfo(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI, {"info", "TINY"});
}
// What every command cost while orna-cli linked the drawing layers.
void BM_DrawProgramHelp(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI_DRAW, {"--help"});
}
void BM_CliReportText(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI, {"report", "TINY", "--text", "/dev/null"});
}
void BM_DrawProgramReportText(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI_DRAW, {"report", "TINY", "--text", "/dev/null"});
}

// to-xlsx runs in orna-cli-sheets, without Qt; orna-cli-draw is where it used to run.
void BM_CliToXlsx(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI, {"to-xlsx", "TINY", "-o", "TINY.xlsx"});
}
void BM_DrawProgramToXlsx(benchmark::State& S)
{
    StartAndWait(S, ORNA_CLI_DRAW, {"to-xlsx", "TINY", "-o", "TINY.xlsx"});
}
void BM_CliHelpWithWorkbookLibrary(benchmark::State& S)
{
    ::setenv("LD_PRELOAD", XLSXWRITER_LIBRARY, 1);
    StartAndWait(S, ORNA_CLI, {"--help"});
    ::unsetenv("LD_PRELOAD");
}

BENCHMARK(BM_BaselineUsage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliHelp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliInfo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawProgramHelp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliReportText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawProgramReportText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliToXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawProgramToXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliHelpWithWorkbookLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    const bool ok = reporter.CheckAll({
        {"orna-cli --help / baseline", "BM_CliHelp/", "BM_BaselineUsage/", 2},
        {"orna-cli info, tiny file / baseline loading it", "BM_CliInfo/", "BM_BaselineLoad/", 2},
        {"orna-cli to-xlsx / the same in orna-cli-draw", "BM_CliToXlsx/", "BM_DrawProgramToXlsx/",
         1},
    });
    fs::remove_all(TinyFile().parent_path());
    return ok ? 0 : 1;
}
