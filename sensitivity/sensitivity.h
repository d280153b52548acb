#pragma once

// Which range bands hinge on one judgement: every score of a component moved one step
// down and one step up, within its criterion's range.

#include "model/eiadef.h"

#include <array>
#include <string>
#include <vector>

namespace orna
{

/// Two steps per criterion: step 2k is criterion k+1 minus one, step 2k+1 plus one.
constexpr int StepCount = 2 * TScores::Count;

/// The criterion (1..5) and the change (-1 or +1) of a step.
int StepCriterion(int Step);
int StepDelta(int Step);
/// "A1-1", "A1+1", ..., "B3+1".
std::string StepName(int Step);

/// One component under each of its one-step changes.
struct TComponentSensitivity {
    const TComponent* Component = nullptr;
    /// False for a component with a score missing; it then has no steps.
    bool Scored = false;
    int ES = NotFilled;
    /// Per step: whether it stays in its criterion's range, and the ES after it (NotFilled
    /// where it leaves the range).
    std::array<bool, StepCount> InRange{};
    std::array<int, StepCount> StepES{};

    /// "-E" .. "E", or "" for a component with a score missing.
    std::string Band() const { return RangeBand(ES); }
    /// The band after a step, "" where it leaves the range.
    std::string StepBand(int Step) const
    {
        return StepInRange(Step) ? RangeBand(StepES[static_cast<std::size_t>(Step)])
                                 : std::string();
    }
    bool StepInRange(int Step) const { return InRange[static_cast<std::size_t>(Step)]; }
    bool StepMovesBand(int Step) const;
    /// No step in range changes the band.
    bool Stable() const;
    /// The steps that change the band and where they lead: "A2+1 -> -C", "B3-1 -> -C".
    std::vector<std::string> ChangeList() const;
    /// The same as one text: "A2+1 -> -C, B3-1 -> -C".
    std::string Changes() const;
};

TComponentSensitivity ComponentSensitivity(const TComponent& Component);

/// Counts indexed by band 1..11; index 0 unused.
using TBandCounts = std::array<int, BandCount + 1>;

/// One option: its components in report order and what one step can do to its counts.
struct TOptionSensitivity {
    const TOption* Option = nullptr;
    /// By type, PC to EO, and within a type in list order, as the report shows them.
    std::vector<TComponentSensitivity> Components;
    /// Per type PC, BE, SC, EO and index 4 the total: scored and sensitive components.
    std::array<int, 5> ScoredCount{};
    std::array<int, 5> SensitiveCount{};
    /// The count of every band as the option stands, and the lowest and highest it
    /// takes over all single one-step changes of any one component. An option with no
    /// step in range keeps its counts as lowest and highest.
    TBandCounts BandCount{};
    TBandCounts LowestCount{};
    TBandCounts HighestCount{};
};

TOptionSensitivity OptionSensitivity(const TOption& Option);
std::vector<TOptionSensitivity> AssessmentSensitivity(const TEIA& Eia);

} // namespace orna
