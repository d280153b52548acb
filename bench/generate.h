#pragma once
// The generated assessments the report and window benchmarks measure: every component
// scored, with a title of its own of the same length at every size; the options share
// them, as options of one project assess the same components.

#include "model/eiadef.h"

#include <map>
#include <memory>
#include <string>

namespace orna::bench {

inline std::unique_ptr<TEIA> GenerateAssessment(int Options, int Components)
{
    static const char* const kinds[] = {"water quality at the northern intake of the canal",
                                        "breeding birds along the shore",
                                        "access to grazing land for the villages of the valley",
                                        "construction cost"};
    auto eia = std::make_unique<TEIA>();
    for (int o = 0; o < Options; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Title = "Option " + std::to_string(o + 1) + ": a dam with a diversion channel";
        for (int c = 0; c < Components; ++c) {
            const auto type = static_cast<TCompType>(c % 4);
            auto* comp = new TComponent(type);
            comp->Code = std::string(CompTypeCodes[type]) + std::to_string(c / 4 + 1);
            comp->Title = "Component " + std::to_string(1000 + c) + ": " + kinds[type];
            for (int k = 1; k <= 5; ++k) {
                comp->Scores[k] = k == 2 ? (c % 7) - 3 : 1 + (c + k) % 3;
            }
            option->Components.AddSorted(comp);
        }
        eia->Options.Add(option);
    }
    return eia;
}

/// 20 options of Components components each, made once per size.
inline const TEIA& TwentyOptions(int Components)
{
    static std::map<int, std::unique_ptr<TEIA>> made;
    auto& eia = made[Components];
    if (!eia) {
        eia = GenerateAssessment(20, Components);
    }
    return *eia;
}

} // namespace orna::bench
