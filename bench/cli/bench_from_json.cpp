// orna-cli from-json on one option of 100,000 and of 1,000,000 components, each run a
// new process as the user waits for it, timed on the wall clock.
//
// Target: 10 x the components cost at most 12 x the time.

#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

const fs::path& WorkDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("orna-bench-cli-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

/**
 * One option of Count components in a shuffled order: mostly type-prefixed code numbers
 * with many repeats, some prefixed codes that are no number, some without the prefix, so
 * that nearly every component lands in the middle of those before it.
 */
fs::path JsonOf(int Count)
{
    static std::map<int, fs::path> made;
    if (const auto it = made.find(Count); it != made.end()) {
        return it->second;
    }
    static const char* const types[] = {"PC", "BE", "SC", "EO"};
    std::mt19937 random(7);
    std::string text = R"({"format": "orna-json", "version": 1, "code": "GEN", "title": )"
                       R"("Generated", "description": ["For measurements."], "options": [)"
                       R"({"code": "OP1", "title": "Option 1", "description": [], "components": [)";
    for (int c = 0; c < Count; ++c) {
        const char* type = types[random() % 4];
        const unsigned kind = random() % 10;
        std::string code = kind < 7   ? type + std::to_string(random() % (Count / 10 + 1))
                           : kind < 9 ? type + std::string("x") + std::to_string(random() % 50)
                                      : "Z" + std::to_string(random() % 50);
        text += c ? ",\n" : "\n";
        text += R"({"type": ")" + std::string(type) + R"(", "title": "Component )" +
                std::to_string(c) + R"( of the generated option", "code": ")" + code +
                R"(", "description": [], "scores": [2, -1, 3, 2, 1]})";
    }
    text += "]}]}\n";
    const fs::path path = WorkDir() / ("in-" + std::to_string(Count) + ".json");
    std::ofstream(path, std::ios::binary) << text;
    return made[Count] = path;
}

int Run(const std::string& In, const std::string& Out)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(ORNA_CLI, ORNA_CLI, "from-json", In.c_str(), "-o", Out.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                             : -1;
}

void BM_FromJson(benchmark::State& State)
{
    const std::string in = JsonOf(static_cast<int>(State.range(0))).string();
    const std::string out = (WorkDir() / "out.orn").string();
    for (auto _ : State) {
        if (Run(in, out) != 0) {
            State.SkipWithError("orna-cli from-json failed");
            break;
        }
    }
}

BENCHMARK(BM_FromJson)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    const bool ok = reporter.CheckAll({{"from-json 1,000,000 / 100,000 components",
                                        "BM_FromJson/1000000", "BM_FromJson/100000", 12}});
    fs::remove_all(WorkDir());
    return ok ? 0 : 1;
}
