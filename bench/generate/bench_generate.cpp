// Writes a generated assessment as an .orn file:
//   bench_generate [--lean] OPTIONS COMPONENTS OUT.orn [SEED]
// the realistic layout by default, --lean for the lean one the older benchmarks use.

#include "bench/generate.h"
#include "bench/model/modelfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    int first = 1;
    const bool lean = argc > 1 && std::string_view(argv[1]) == "--lean";
    first += lean;
    if (argc - first < 3 || argc - first > 4) {
        std::fprintf(stderr, "usage: bench_generate [--lean] OPTIONS COMPONENTS OUT.orn [SEED]\n");
        return 2;
    }
    const int options = std::atoi(argv[first]);
    const int components = std::atoi(argv[first + 1]);
    const char* out = argv[first + 2];
    const auto seed =
        argc - first == 4 ? static_cast<std::uint32_t>(std::stoul(argv[first + 3])) : 1u;
    if (options < 1 || components < 1) {
        std::fprintf(stderr, "bench_generate: OPTIONS and COMPONENTS must be at least 1\n");
        return 2;
    }
    const auto eia = lean ? orna::bench::GenerateModel(options, components)
                          : orna::bench::GenerateRealistic(options, components, seed);
    bool error = false;
    eia->SaveToFile(out, error);
    if (error) {
        std::fprintf(stderr, "bench_generate: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
