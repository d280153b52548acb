// Loads one assessment file with the model alone, no Qt, and prints how long the load
// took in milliseconds: the reader's own share of a fresh process's first load.

#include "model/eiadef.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_load_once FILE.orn\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    orna::TEIA eia;
    bool error = true;
    eia.LoadFromFile(argv[1], error);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    return error ? 1 : 0;
}
