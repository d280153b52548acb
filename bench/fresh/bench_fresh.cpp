// Loading an assessment file in a fresh process, as the user waits for it when a command or
// the desktop program starts: every run is a new process, timed on the wall clock from fork
// to exit, with its peak memory as the kernel counts it (the child's maxrss).
//
// Targets: `orna-cli info` of the 100 x 2,000 file costs at most 8 x `cat` of the same file,
// and of the 100 x 10,000 file 10 x; a load's peak memory is at most 2.5 x the file + 32 MB
// for these files, and 1.5 x the file + 32 MB for files that fail at their first option
// whatever counts they declare; the desktop program's load, gauge and all, costs at most
// 1.3 x the same load with the model alone.
//
//   bench_fresh [--runs=N]          all cores
//   taskset -c 0,1 bench_fresh      two cores

#include "model/eiadef.h"
#include "model/filer.h"
#include "model/parallelload.h"

#include "bench/model/modelfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orna;

namespace
{

struct TRun {
    double Ms = 0;     // fork to exit
    double PeakMB = 0; // the child's maxrss
    double ToldMs = 0; // what the program printed, for those that time their own load
    bool Ok = false;
};

/// Runs Args; with Told, what the program prints is read as a time, else it goes to /dev/null.
TRun RunProcess(const std::vector<std::string>& Args, bool Told = false)
{
    int out[2];
    if (::pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<char*> argv;
    for (const std::string& a : Args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(Told ? out[1] : null, 1);
        ::dup2(null, 2);
        ::close(out[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string told;
    char chunk[65536];
    for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) > 0;) {
        if (told.size() < 4096) {
            told.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    TRun run;
    const auto took = std::chrono::steady_clock::now() - start;
    run.Ms = std::chrono::duration<double, std::milli>(took).count();
    run.PeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.ToldMs = std::atof(told.c_str());
    return run;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

double FileMB(const std::string& Path)
{
    return static_cast<double>(std::filesystem::file_size(Path)) / (1024.0 * 1024.0);
}

/**
 * Writes at Path a file whose only real option holds Components components and is cut off
 * in its last one; it declares one option or as many as the file can hold, and the real
 * number of components or as many as it can hold.
 */
void DamagedFile(const std::string& Path, int Components, bool ManyOptions, bool ManyComponents)
{
    TWriter body;
    TComponent c(ctPC);
    for (int i = 0; i < Components; ++i) {
        c.Code = "PC" + std::to_string(i + 1);
        c.Title = "Component " + std::to_string(i) + ": water quality at the northern intake";
        c.Description.clear();
        if (i % 4 == 0) {
            c.Description = {"Measured at three stations during the dry season."};
        }
        for (int k = 1; k <= 5; ++k) {
            c.Scores[k] = 1 + (i + k) % 3;
        }
        c.WriteTo(body);
    }
    std::string components = body.TakeBytes();
    components.resize(components.size() - 3); // into the scores of the last one
    TWriter option;
    option.WriteString("OP1");
    option.WriteString("Option 1");
    option.WriteStrings(TStrings{});
    const std::size_t canHold = components.size() / kMinComponentBytes;
    option.WriteInteger(ManyComponents ? static_cast<std::int32_t>(canHold) : Components);
    TWriter head;
    head.WriteListBegin();
    head.WriteString(kOrnaMagic);
    head.WriteString("DMG");
    head.WriteString("A damaged assessment");
    head.WriteStrings(TStrings{});
    const std::size_t rest = option.Bytes().size() + components.size();
    head.WriteInteger(ManyOptions ? static_cast<std::int32_t>(rest / kMinOptionBytes) : 1);
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file << head.Bytes() << option.Bytes() << components;
}

/// Runs Make in a child process: a child's peak memory starts from its parent's at the
/// fork, so this process stays small by never holding an assessment itself.
void InChild(const std::function<void()>& Make)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        Make();
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot write the files to load\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0) {
            runs = std::max(1, std::atoi(arg.c_str() + 7));
        } else {
            std::fprintf(stderr, "usage: bench_fresh [--runs=N]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    std::printf("%zu cores, %d runs of each, medians\n\n", UsableCores(), runs);

    struct TCase {
        const char* Name;
        std::string File;
        double InfoLimit;
    };
    const auto temp = std::filesystem::temp_directory_path();
    const TCase cases[] = {{"100 x 2,000", (temp / "orna-bench-100x2000.orn").string(), 8},
                           {"100 x 10,000", (temp / "orna-bench-100x10000.orn").string(), 10}};
    InChild([] {
        bench::ModelFile(100, 2000);
        bench::ModelFile(100, 10000);
    });
    bool ok = true;
    auto check = [&](const char* What, double Value, double Limit, const char* Unit) {
        const bool met = Value <= Limit;
        ok = ok && met;
        std::printf("  %-44s %8.2f%s (target <= %g%s) %s\n", What, Value, Unit, Limit, Unit,
                    met ? "ok" : "MISSED");
    };
    for (const TCase& c : cases) {
        std::vector<double> cat, info, infoPeak, load, loadPeak, loadTold, gauge, gaugeTold;
        for (int r = 0; r < runs; ++r) {
            cat.push_back(RunProcess({"/bin/cat", c.File}).Ms);
            const TRun i = RunProcess({ORNA_CLI, "info", c.File});
            info.push_back(i.Ms);
            infoPeak.push_back(i.PeakMB);
            const TRun l = RunProcess({ORNA_LOAD_ONCE, c.File}, true);
            load.push_back(l.Ms);
            loadPeak.push_back(l.PeakMB);
            loadTold.push_back(l.ToldMs);
#ifdef ORNA_GAUGE_LOAD
            const TRun g = RunProcess({ORNA_GAUGE_LOAD, c.File}, true);
            gauge.push_back(g.Ms);
            gaugeTold.push_back(g.ToldMs);
#endif
            if (!i.Ok || !l.Ok) {
                std::fprintf(stderr, "a load of %s failed\n", c.File.c_str());
                return 1;
            }
        }
        const double mb = FileMB(c.File);
        std::printf("%s (%.1f MB)\n", c.Name, mb);
        std::printf("  cat %.1f ms; orna-cli info %.1f ms, peak %.1f MB; model alone %.1f ms "
                    "(its load %.1f ms), peak %.1f MB\n",
                    Median(cat), Median(info), Median(infoPeak), Median(load), Median(loadTold),
                    Median(loadPeak));
        check("orna-cli info / cat", Median(info) / Median(cat), c.InfoLimit, " x");
        std::printf("  %-44s %8.2f x\n", "model alone / cat", Median(load) / Median(cat));
        check("peak of orna-cli info", Median(infoPeak), 2.5 * mb + 32, " MB");
        check("peak of the model alone", Median(loadPeak), 2.5 * mb + 32, " MB");
#ifdef ORNA_GAUGE_LOAD
        std::printf("  desktop load with its gauge %.1f ms (process %.1f ms)\n", Median(gaugeTold),
                    Median(gauge));
        check("desktop load / model load", Median(gaugeTold) / Median(loadTold), 1.3, " x");
#endif
        std::printf("\n");
    }

    struct TDamaged {
        const char* Name;
        bool ManyOptions;
        bool ManyComponents;
    };
    const TDamaged damaged[] = {{"first option cut off", false, false},
                                {"  declaring all the options the file can hold", true, false},
                                {"  declaring all the components it can hold", false, true}};
    std::printf("1,000,000 components in a first option that is cut off in its last one\n");
    for (const TDamaged& d : damaged) {
        const std::string path = (temp / "orna-bench-damaged.orn").string();
        InChild([&] { DamagedFile(path, 1000000, d.ManyOptions, d.ManyComponents); });
        std::vector<double> peak;
        for (int r = 0; r < std::min(runs, 5); ++r) {
            const TRun run = RunProcess({ORNA_LOAD_ONCE, path});
            if (run.Ok) {
                std::fprintf(stderr, "the damaged file loaded\n");
                return 1;
            }
            peak.push_back(run.PeakMB);
        }
        const double mb = FileMB(path);
        check(d.Name, Median(peak), 1.5 * mb + 32, " MB");
        std::filesystem::remove(path);
    }
    return ok ? 0 : 1;
}
