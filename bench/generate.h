#pragma once
// The generated assessments the benchmarks measure, every component scored.
// GenerateAssessment is the lean layout (titles of one length, no descriptions) the report
// and window benchmarks were first measured on; GenerateRealistic is the layout of real
// assessments, which the newer benchmarks and the bench_generate tool use.

#include "model/eiadef.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orna::bench
{

inline std::unique_ptr<TEIA> GenerateAssessment(int Options, int Components)
{
    static const char* const kinds[] = {
        "water quality at the northern intake of the canal", "breeding birds along the shore",
        "access to grazing land for the villages of the valley", "construction cost"};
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

/**
 * The layout of real assessments: titles of 20 to 60 characters, one to four description
 * lines of 40 to 90 characters per component, and 80 % of each option's components drawn
 * from a project-wide pool (the options of one project assess mostly the same components,
 * scored differently), the rest the option's own. About 234 bytes per component in the
 * file. The same Seed gives the same assessment.
 */
inline std::unique_ptr<TEIA> GenerateRealistic(int Options, int Components, std::uint32_t Seed = 1)
{
    static constexpr std::string_view words[] = {
        "surface",     "water",        "quality",       "sediment",    "transport",
        "downstream",  "groundwater",  "level",         "valley",      "microclimate",
        "reservoir",   "fish",         "migration",     "salmon",      "trout",
        "riverine",    "forest",       "flooded",       "wetland",     "birds",
        "shore",       "resettlement", "villages",      "cultural",    "heritage",
        "sites",       "rock",         "carvings",      "recreation",  "tourism",
        "electricity", "generation",   "irrigated",     "agriculture", "construction",
        "cost",        "debt",         "noise",         "dust",        "traffic",
        "access",      "road",         "soil",          "erosion",     "landscape",
        "visual",      "impact",       "habitat",       "loss",        "fragmentation",
        "amphibians",  "bats",         "invertebrates", "pollinators", "air",
        "emissions",   "odour",        "employment",    "local",       "income",
        "housing",     "public",       "health",        "safety",      "flood",
        "risk",        "drainage",     "nitrogen",      "phosphorus",  "runoff",
        "turbidity",   "oxygen",       "temperature",   "spawning",    "grounds",
        "protected",   "area",         "buffer",        "zone",        "hedgerows",
        "grazing",     "land",         "archaeology",   "church",      "footpaths",
        "cycle",       "routes",       "property",      "values",      "maintenance",
        "operating",   "costs",        "revenue"};
    std::mt19937 rng(Seed);
    // rng() % n rather than a distribution: the same numbers with every standard library.
    auto between = [&](int Lo, int Hi) {
        return Lo + static_cast<int>(rng() % unsigned(Hi - Lo + 1));
    };
    auto text = [&](int Lo, int Hi) {
        const auto n = static_cast<std::size_t>(between(Lo, Hi));
        std::string s;
        while (s.size() < n) {
            if (!s.empty())
                s += ' ';
            s += words[rng() % std::size(words)];
        }
        s.resize(n);
        while (s.back() == ' ')
            s.pop_back();
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    };
    struct TDraft {
        TCompType type;
        std::string code, title;
        TStrings description;
    };
    int counters[4] = {};
    auto draft = [&](int I) {
        const auto type = static_cast<TCompType>(I % 4);
        TDraft d{type,
                 std::string(CompTypeCodes[type]) + std::to_string(++counters[type]),
                 text(20, 60),
                 {}};
        for (int n = between(1, 4); n > 0; --n)
            d.description.push_back(text(40, 90) + ".");
        return d;
    };
    const int shared = std::max(1, Components * 4 / 5);
    std::vector<TDraft> pool;
    for (int i = 0; i < shared; ++i)
        pool.push_back(draft(i));
    const auto sharedCounters = std::to_array(counters);

    auto eia = std::make_unique<TEIA>();
    eia->Code = "GEN-" + std::to_string(Options);
    eia->Title = "Generated assessment of " + std::to_string(Options) + " options x " +
                 std::to_string(Components) + " components";
    for (int i = 0; i < 4; ++i)
        eia->Description.push_back(text(50, 90));
    for (int o = 0; o < Options; ++o) {
        std::copy(sharedCounters.begin(), sharedCounters.end(), counters);
        std::vector<const TDraft*> drafts;
        for (const TDraft& d : pool)
            drafts.push_back(&d);
        std::vector<TDraft> own;
        own.reserve(static_cast<std::size_t>(std::max(0, Components - shared)));
        for (int i = 0; i < Components - shared; ++i)
            drafts.push_back(&own.emplace_back(draft(i)));
        std::shuffle(drafts.begin(), drafts.end(), rng);
        std::vector<TComponent*> list;
        for (const TDraft* d : drafts) {
            auto* comp = new TComponent(d->type);
            comp->Code = d->code;
            comp->Title = d->title;
            comp->Description = d->description;
            comp->Scores[1] = between(0, 4);
            comp->Scores[2] = between(-3, 3);
            for (int k = 3; k <= 5; ++k)
                comp->Scores[k] = between(1, 3);
            list.push_back(comp);
        }
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Title = text(20, 60);
        for (int n = between(1, 3); n > 0; --n)
            option->Description.push_back(text(40, 90) + ".");
        option->Components.AddSortedAll(list);
        eia->Options.Add(option);
    }
    return eia;
}

/// 20 options of Components components each (the lean layout), made once per size.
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
