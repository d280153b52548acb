/*
 * Moves the scores of a component by one in each direction, rescores each changed copy and
 * compares its range band with the present one. Control runs from the whole assessment to its
 * options and on to their components; the option level then sorts the component results by type
 * and counts them per type and per band. Results hold pointers into the assessment, not copies, so
 * it must outlive them.
 */
#include "sensitivity/sensitivity.h"

#include <algorithm>

namespace orna
{

namespace
{
constexpr std::array<const char*, TScores::Count> kCriterionNames = {"A1", "A2", "B1", "B2", "B3"};
// The slot of the total in the per-type counts, right after the four component types 0 to 3.
constexpr std::size_t kTotal = 4;
} // namespace

int StepCriterion(int Step)
{
    // Integer division gives both steps of a pair the same criterion: steps 4 and 5 both give 3,
    // which is B1.
    return Step / 2 + 1;
}

int StepDelta(int Step)
{
    return Step % 2 == 0 ? -1 : 1;
}

std::string StepName(int Step)
{
    // Criteria count from 1 and the names from 0, hence the minus one. Step 5 is criterion 3
    // raised by one, so it reads "B1+1".
    return std::string(kCriterionNames[static_cast<std::size_t>(StepCriterion(Step) - 1)]) +
           (StepDelta(Step) < 0 ? "-1" : "+1");
}

bool TComponentSensitivity::StepMovesBand(int Step) const
{
    // The range test comes first, because a step that leaves the range has only NotFilled as its
    // ES, which is no score to take a band from.
    return StepInRange(Step) && BandIndex(StepES[static_cast<std::size_t>(Step)]) != BandIndex(ES);
}

// An unscored component has no step in range and so counts as stable; callers that need a real
// verdict test Scored as well.
bool TComponentSensitivity::Stable() const
{
    for (int s = 0; s < StepCount; ++s) {
        if (StepMovesBand(s)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> TComponentSensitivity::ChangeList() const
{
    std::vector<std::string> out;
    for (int s = 0; s < StepCount; ++s) {
        if (StepMovesBand(s)) {
            out.push_back(StepName(s) + " -> " + StepBand(s));
        }
    }
    return out;
}

std::string TComponentSensitivity::Changes() const
{
    std::string out;
    for (const std::string& change : ChangeList()) {
        out += (out.empty() ? "" : ", ") + change;
    }
    return out;
}

TComponentSensitivity ComponentSensitivity(const TComponent& Component)
{
    TComponentSensitivity result;
    result.Component = &Component;
    // Filled before the early return, so an unscored component also shows NotFilled, not 0, for
    // its steps.
    result.StepES.fill(NotFilled);
    result.Scored = Component.IsFilled();
    if (!result.Scored) {
        return result;
    }
    result.ES = ComponentES(Component);
    // The model's own rule scores each changed copy, so the two never part.
    TComponent changed(Component.CompType);
    // One scratch component serves all the steps, so it must equal the original before each of
    // them.
    for (int k = 1; k <= TScores::Count; ++k) {
        changed.Scores[k] = Component.Scores[k];
    }
    for (int s = 0; s < StepCount; ++s) {
        const int k = StepCriterion(s);
        const int value = Component.Scores[k] + StepDelta(s);
        // The pair starts as an empty range: with 0 and -1 left in place, the test below skips
        // every value.
        int low = 0;
        int high = -1;
        CriterionRange(k, low, high);
        if (value < low || value > high) {
            continue;
        }
        changed.Scores[k] = value;
        const int es = ComponentES(changed);
        // Put the score back, or the next step would change two scores at once.
        changed.Scores[k] = Component.Scores[k];
        result.StepES[static_cast<std::size_t>(s)] = es;
        result.InRange[static_cast<std::size_t>(s)] = true;
    }
    return result;
}

TOptionSensitivity OptionSensitivity(const TOption& Option)
{
    TOptionSensitivity result;
    result.Option = &Option;
    const TCompList& list = Option.Components;
    for (int i = 0; i < list.Count(); ++i) {
        result.Components.push_back(ComponentSensitivity(*list.Items(i)));
    }
    // The sort must be stable, since components of one type keep their list order that way.
    std::stable_sort(result.Components.begin(), result.Components.end(),
                     [](const TComponentSensitivity& a, const TComponentSensitivity& b) {
                         return a.Component->CompType < b.Component->CompType;
                     });
    for (const TComponentSensitivity& c : result.Components) {
        if (!c.Scored) {
            continue;
        }
        ++result.BandCount[static_cast<std::size_t>(BandIndex(c.ES))];
        const std::size_t type = c.Component->CompType;
        const bool sensitive = !c.Stable();
        // The reader refuses other types; the total still counts them.
        if (type < kTotal) {
            ++result.ScoredCount[type];
            result.SensitiveCount[type] += sensitive ? 1 : 0;
        }
        ++result.ScoredCount[kTotal];
        result.SensitiveCount[kTotal] += sensitive ? 1 : 0;
    }
    // One step moves at most one component from its band to another, so each band's
    // count after it is the count now, less one or plus one.
    bool anyStep = false;
    // These collect only counts after a step; the present count is not mixed in. If every step
    // takes a lone component into band 6, the lowest count of band 6 is 1, although it is 0 now.
    TBandCounts lowest{};
    TBandCounts highest{};
    for (const TComponentSensitivity& c : result.Components) {
        for (int s = 0; s < StepCount; ++s) {
            if (!c.StepInRange(s)) {
                continue;
            }
            const int from = BandIndex(c.ES);
            const int to = BandIndex(c.StepES[static_cast<std::size_t>(s)]);
            for (int b = 1; b <= BandCount; ++b) {
                // With 3 components in band 5, a step from band 5 to 6 gives 3 - 1 = 2 there. When
                // the band stays the same, both terms apply and cancel.
                const int count = result.BandCount[static_cast<std::size_t>(b)] -
                                  (b == from ? 1 : 0) + (b == to ? 1 : 0);
                auto& lo = lowest[static_cast<std::size_t>(b)];
                auto& hi = highest[static_cast<std::size_t>(b)];
                lo = anyStep ? std::min(lo, count) : count;
                hi = anyStep ? std::max(hi, count) : count;
            }
            // Set only after the band loop, so that the first step gives every band its starting
            // value.
            anyStep = true;
        }
    }
    result.LowestCount = anyStep ? lowest : result.BandCount;
    result.HighestCount = anyStep ? highest : result.BandCount;
    return result;
}

std::vector<TOptionSensitivity> AssessmentSensitivity(const TEIA& Eia)
{
    std::vector<TOptionSensitivity> result;
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        result.push_back(OptionSensitivity(*Eia.Options.Items(i)));
    }
    return result;
}

} // namespace orna
