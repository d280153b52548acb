#include "cli/commands.h"
#include "cli/common.h"

#include "model/parallelload.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <system_error>
#include <thread>
#include <vector>

namespace orna::cli
{

namespace
{

struct TOptionCounts {
    std::array<int, 4> PerType{};
    int Unscored = 0;
};

/**
 * The components of each option by type, and those not scored. A large file's million
 * components lie far apart in memory, so that one pass over them on one core is most of
 * what info does after the load: the options are shared among a few threads.
 */
std::vector<TOptionCounts> CountComponents(const TEIA& Eia)
{
    const int n = Eia.Options.Count();
    std::vector<TOptionCounts> counts(static_cast<std::size_t>(n));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < n;) {
            const TCompList& list = Eia.Options.Items(i)->Components;
            TOptionCounts& c = counts[static_cast<std::size_t>(i)];
            for (int j = 0; j < list.Count(); ++j) {
                const TComponent& component = *list.Items(j);
                if (component.CompType < c.PerType.size()) {
                    ++c.PerType[component.CompType];
                }
                c.Unscored += component.IsFilled() ? 0 : 1;
            }
        }
    };
    // Fewer components take less time than starting a thread.
    constexpr int kComponentsPerThread = 100000;
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        total += Eia.Options.Items(i)->Components.Count();
    }
    // This thread is one of the workers; an assessment without options needs no other.
    const std::size_t workers =
        std::min<std::size_t>({UsableCores(), static_cast<std::size_t>(n), 8,
                               static_cast<std::size_t>(total / kComponentsPerThread) + 1});
    const std::size_t helpers = workers > 0 ? workers - 1 : 0;
    std::vector<std::jthread> threads;
    try {
        for (std::size_t t = 0; t < helpers; ++t) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // The threads started and this one do the work.
    }
    work();
    return counts;
}

} // namespace

int CmdInfo(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {}, "info", p, eia); rc != exitOk) {
        return rc;
    }
    std::ostream& out = std::cout;
    out << "File:        " << p.Positional[0] << "\n";
    out << "Code:        " << Utf8(eia.Code) << "\n";
    out << "Title:       " << Utf8(eia.Title) << "\n";
    out << "Description: " << eia.Description.size() << " line(s)\n";
    out << "Options:     " << eia.Options.Count() << "\n";
    int components = 0;
    bool scored = true;
    const std::vector<TOptionCounts> counts = CountComponents(eia);
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TOption& option = *eia.Options.Items(i);
        const std::array<int, 4>& perType = counts[static_cast<std::size_t>(i)].PerType;
        const int unscored = counts[static_cast<std::size_t>(i)].Unscored;
        components += option.Components.Count();
        out << "  " << Utf8(option.Code) << "  " << Utf8(option.Title) << ": "
            << option.Components.Count() << " component(s) (PC " << perType[0] << ", BE "
            << perType[1] << ", SC " << perType[2] << ", EO " << perType[3] << ")";
        scored = scored && unscored == 0;
        if (unscored > 0) {
            out << ", " << unscored << " not scored";
        }
        out << "\n";
    }
    out << "Components:  " << components << "\n";
    out << "Scored:      " << (scored ? "yes" : "no") << "\n";
    return exitOk;
}

} // namespace orna::cli
