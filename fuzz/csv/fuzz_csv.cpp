// Fuzz target for the CSV scores reader. Any input is either refused or
// gives an assessment that holds only what it can: every option with a component, every
// score in its criterion's range or not entered, components in the list's order, and an
// assessment that the file writer and reader carry.
#include "interchange/csv.h"
#include "model/eiadef.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
void Require(bool Condition)
{
    if (!Condition) {
        __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    using namespace orna;
    TEIA eia;
    if (!ReadScoresCsv(std::string_view(reinterpret_cast<const char*>(Data), Size), eia,
                       "fuzz.csv")) {
        return 0;
    }
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TCompList& list = eia.Options.Items(i)->Components;
        Require(list.Count() > 0 && list.KnownSorted());
        for (int j = 0; j < list.Count(); ++j) {
            for (int k = 1; k <= TScores::Count; ++k) {
                int low = 0;
                int high = 0;
                CriterionRange(k, low, high);
                const int s = list.Items(j)->Scores[k];
                Require(s == NotFilled || (s >= low && s <= high));
            }
        }
    }
    // Reading places components as AddSorted does, which turns runs of equal codes
    // without the prefix round, so what comes back is compared option by option.
    TEIA back;
    bool error = true;
    back.LoadFromBytes(eia.SaveToBytes(), "fuzz.orn", error);
    Require(!error && back.Options.Count() == eia.Options.Count());
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TOption& a = *eia.Options.Items(i);
        const TOption& b = *back.Options.Items(i);
        Require(a.Code == b.Code.view() && a.Title == b.Title.view() &&
                a.Components.Count() == b.Components.Count());
    }
    return 0;
}
