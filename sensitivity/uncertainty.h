#pragma once

// How sure the bands and the order of the options are when every score may be a little
// off, or when several assessors scored the same assessment: exact figures per component
// and per option, and the odds of each option's rank by a seeded Monte Carlo.

#include "model/eiadef.h"
#include "sensitivity/sensitivity.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orna
{

/// Probabilities indexed by band 1..11 ("-E" .. "E"); index 0 unused.
using TBandProbabilities = std::array<double, BandCount + 1>;

/// The values one score may take, each with its probability.
struct TScoreDistribution {
    std::vector<int> Values;
    std::vector<double> P;
};

/**
 * One score of one component as the assessors gave it (NotFilled for one who abstains):
 * each given value, widened to every whole value within Spread of it inside the
 * criterion's range, each assessor equally likely. A value so far outside the range that
 * nothing within Spread is inside stays as it is, as the report scores it. Empty when
 * nobody gave a value.
 */
TScoreDistribution ScoreDistribution(int Criterion, const std::vector<int>& Given, int Spread);

/// The panel's median of the given values (NotFilled ones left out): of two middle values
/// the one nearer to zero, and zero when they are equally near. NotFilled when none.
int MedianScore(std::vector<int> Given);

/// One component under the uncertainty of its scores.
struct TComponentUncertainty {
    /// The first file's component: its code, title and type.
    const TComponent* Component = nullptr;
    /// The ES of the median scores (with one file, its own scores).
    int ES = NotFilled;
    int ESMin = NotFilled;
    int ESMax = NotFilled;
    /// Band indices 1..11 of ESMin and ESMax.
    int BandMin = 0;
    int BandMax = 0;
    TBandProbabilities BandP{};

    std::string Band() const { return RangeBand(ES); }
    /// The probability of its likeliest band: the lower, the less certain its band is.
    double Certainty() const;
};

/// One option: its components in report order and the exact law of each band's count.
struct TOptionUncertainty {
    const TOption* Option = nullptr;
    std::vector<TComponentUncertainty> Components;
    TBandProbabilities Expected{};
    /// The smallest counts whose cumulative probability reaches 0.05 and 0.95.
    std::array<int, BandCount + 1> P5{};
    std::array<int, BandCount + 1> P95{};
};

/**
 * The exact figures of every option of Panel (one file, or several matched files, first
 * file first). Every score must have a value from someone (PanelScored).
 */
std::vector<TOptionUncertainty> AssessmentUncertainty(const std::vector<const TEIA*>& Panel,
                                                      int Spread);

/// Whether every score of every component has a value from at least one file.
bool PanelScored(const std::vector<const TEIA*>& Panel);

/// The exact law of a count of independent events with the probabilities P: Law[k] is
/// the probability that exactly k of them happen.
std::vector<double> CountLaw(const std::vector<double>& P);
/// The smallest k whose cumulative probability under Law reaches Level.
int CountQuantile(const std::vector<double>& Law, double Level);

/// The rule the options are ranked by, as every output names it.
extern const char* const LeastHarmRule;

/**
 * Whether counts A rank before counts B by the least-harm rule: fewer in -E, then -D,
 * -C, -B, -A; then more in E, D, C, B, A. Neither before the other: they share a rank.
 */
bool LeastHarmBefore(const std::array<int, BandCount + 1>& A,
                     const std::array<int, BandCount + 1>& B);

struct TRankSettings {
    int Runs = 10000;
    std::uint64_t Seed = 1;
    /// 0: as many as the process may use. The result does not depend on it.
    int Threads = 0;
};

/// The odds of every option taking every rank.
struct TRankAcceptability {
    int Runs = 0;
    /// [option][rank - 1]; options that tie share the better rank, so a row sums to 1.
    std::vector<std::vector<double>> Probability;
    std::vector<std::vector<double>> StdError;
    /// [option][band]: the mean count of each band over the runs.
    std::vector<TBandProbabilities> MeanCount;
};

/**
 * Draws every component's band from its exact law, independently, Runs times, and ranks
 * the options of each run by the least-harm rule. Memory grows with the components, not
 * with the runs; each block of runs has its own stream from the seed, so the figures are
 * the same for a seed on any number of threads.
 */
TRankAcceptability RankAcceptability(const std::vector<TOptionUncertainty>& Options,
                                     const TRankSettings& Settings);

/// What the user asks for: the spread of every score and the runs between options.
struct TUncertaintySettings {
    int Spread = 1;
    TRankSettings Rank;
};

} // namespace orna
