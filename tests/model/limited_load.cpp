// Loads an assessment file in a process of its own whose address space may grow by a
// given number of bytes at most, and prints what the load left: the flag, the options
// kept and the shell's events, one a line. A fresh process, so that no memory freed
// earlier is at hand to the load.
//
//   limited_load FILE HEADROOM SPREAD_FROM

#include "model/eiadef.h"
#include "model/parallelload.h"
#include "model/shell.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace orna;

namespace
{

std::vector<std::string> g_events;

struct Hooks : TShellHooks {
    void ProgressStart(int Max) override { g_events.push_back("start " + std::to_string(Max)); }
    void ProgressStep() override { g_events.push_back("step"); }
    void ProgressEnd() override { g_events.push_back("end"); }
    void ShowError(const std::string& Text) override { g_events.push_back("error " + Text); }
};

std::size_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: limited_load FILE HEADROOM SPREAD_FROM\n");
        return 2;
    }
    const std::string path = argv[1];
    const auto headroom = static_cast<std::size_t>(std::stoull(argv[2]));
    SetSpreadReadMinBytes(static_cast<std::size_t>(std::stoull(argv[3])));
    g_events.reserve(100000);
    Hooks hooks;
    SetShellHooks(&hooks);
    TEIA eia;
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit limited = old;
    limited.rlim_cur = AddressSpaceInUse() + headroom;
    if (setrlimit(RLIMIT_AS, &limited) != 0) {
        return 3;
    }
    bool error = false;
    eia.LoadFromFile(path, error);
    setrlimit(RLIMIT_AS, &old);
    std::printf("%d %d\n", error ? 1 : 0, eia.Options.Count());
    for (const std::string& e : g_events) {
        std::printf("%s\n", e.c_str());
    }
    return 0;
}
