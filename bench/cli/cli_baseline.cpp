// The least a batch command over the model can cost: the model's reader and one line out.

#include "model/eiadef.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cout << "usage: cli_baseline FILE.orn\n";
        return 0;
    }
    orna::TEIA eia;
    bool error = false;
    eia.LoadFromFile(argv[1], error);
    std::cout << "Options:     " << eia.Options.Count() << "\n";
    return error ? 1 : 0;
}
