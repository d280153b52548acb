#pragma once
// The generated assessment files the model benchmarks load, in the lean layout: titles of
// about 45 characters and a one-line description on every fourth component (real
// assessments carry more text: GenerateRealistic in bench/generate.h).

#include "model/eiadef.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orna::bench
{

inline std::unique_ptr<TEIA> GenerateModel(int Options, int Components)
{
    static const char* const kinds[] = {"water quality at the northern intake",
                                        "breeding birds along the shore", "access to grazing land",
                                        "construction cost"};
    auto eia = std::make_unique<TEIA>();
    eia->Title = "Generated assessment";
    eia->Code = "GEN";
    eia->Description = {"A generated assessment for measurements."};
    for (int o = 0; o < Options; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Title = "Option " + std::to_string(o + 1);
        std::vector<TComponent*> list;
        for (int c = 0; c < Components; ++c) {
            const auto type = static_cast<TCompType>(c % 4);
            auto* comp = new TComponent(type);
            comp->Code = std::string(CompTypeCodes[type]) + std::to_string(c / 4 + 1);
            comp->Title = "Component " + std::to_string(c) + ": " + kinds[type];
            if (c % 4 == 0) {
                comp->Description = {"Measured at three stations during the dry season."};
            }
            for (int k = 1; k <= 5; ++k) {
                comp->Scores[k] = k == 2 ? (c % 7) - 3 : 1 + (c + k) % 3;
            }
            list.push_back(comp);
        }
        option->Components.AddSortedAll(list);
        eia->Options.Add(option);
    }
    return eia;
}

/// The file of Options × Components in the temporary folder, written once per run.
inline std::string ModelFile(int Options, int Components)
{
    static std::map<std::pair<int, int>, std::string> files;
    auto& path = files[{Options, Components}];
    if (path.empty()) {
        path =
            (std::filesystem::temp_directory_path() /
             ("orna-bench-" + std::to_string(Options) + "x" + std::to_string(Components) + ".orn"))
                .string();
        bool error = false;
        GenerateModel(Options, Components)->SaveToFile(path, error);
        if (error) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    return path;
}

} // namespace orna::bench
