/*
 * Turns the scores of a panel into probabilities: of each component's band, of each band's count
 * in an option, and of each option's rank. Given scores become a distribution per criterion, every
 * combination of their values is scored to get a component's band law, and those laws combine
 * exactly into count quantiles. Ranks come from simulation instead, in seeded blocks of runs
 * shared out among threads. Each block has its own random stream and the tallies are integers, so
 * the same seed gives the same figures with any number of threads. Panels must be non-empty and
 * matched option by option.
 */
#include "sensitivity/uncertainty.h"

#include "model/parallelload.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace orna
{

// This text describes what LeastHarmBefore does, so the two must change together.
const char* const LeastHarmRule =
    "Options are ranked by the least-harm rule: fewer components in -E, then in -D, -C, -B, "
    "-A; ties then broken by more in E, D, C, B, A; options still tied share the rank.";

namespace
{

constexpr int kMaxES = 108;
// One more than the bands, so that arrays are indexed by band 1 to 11 directly; slot 0 stands for
// no band.
constexpr std::size_t kBands = BandCount + 1;

/// The band of every ES the allowed scores can make, from the model's own rule.
int BandOf(int ES)
{
    // Built on the first call and shared by later ones; the language makes this initialisation
    // safe between threads. Index 0 holds ES -108, index 108 holds ES 0 and index 216 holds ES
    // 108.
    static const auto table = [] {
        std::array<std::uint8_t, 2 * kMaxES + 1> t{};
        for (int es = -kMaxES; es <= kMaxES; ++es) {
            t[static_cast<std::size_t>(es + kMaxES)] = static_cast<std::uint8_t>(BandIndex(es));
        }
        return t;
    }();
    if (ES >= -kMaxES && ES <= kMaxES) {
        return table[static_cast<std::size_t>(ES + kMaxES)];
    }
    // An ES outside the table still gets its band, only without the shortcut.
    return BandIndex(ES);
}

/// Every score of one component by every assessor, criterion by criterion.
using TGiven = std::array<std::vector<int>, TScores::Count>;

// The criteria are treated as independent: the probability of a combination is the product of its
// five parts. If one criterion has no value from anyone, the innermost loop is never reached, so
// all probabilities stay 0 and both band limits are 0.
TComponentUncertainty ComponentUncertainty(const TComponent& First, const TGiven& Given, int Spread)
{
    TComponentUncertainty result;
    result.Component = &First;
    std::array<TScoreDistribution, TScores::Count> dist;
    TComponent scratch(First.CompType);
    for (int k = 1; k <= TScores::Count; ++k) {
        const auto& given = Given[static_cast<std::size_t>(k - 1)];
        dist[static_cast<std::size_t>(k - 1)] = ScoreDistribution(k, given, Spread);
        // The medians serve only for the ES just below; the loops then overwrite all five scores
        // of the scratch component.
        scratch.Scores[k] = MedianScore(given);
    }
    result.ES = ComponentES(scratch);
    // Every combination of values, scored by the model's own rule.
    const auto& d1 = dist[0];
    const auto& d2 = dist[1];
    const auto& d3 = dist[2];
    const auto& d4 = dist[3];
    const auto& d5 = dist[4];
    bool any = false;
    for (std::size_t i1 = 0; i1 < d1.Values.size(); ++i1) {
        scratch.Scores[1] = d1.Values[i1];
        for (std::size_t i2 = 0; i2 < d2.Values.size(); ++i2) {
            scratch.Scores[2] = d2.Values[i2];
            // Products are carried down level by level, so the innermost loop, which runs most
            // often, needs one multiplication.
            const double p12 = d1.P[i1] * d2.P[i2];
            for (std::size_t i3 = 0; i3 < d3.Values.size(); ++i3) {
                scratch.Scores[3] = d3.Values[i3];
                const double p123 = p12 * d3.P[i3];
                for (std::size_t i4 = 0; i4 < d4.Values.size(); ++i4) {
                    scratch.Scores[4] = d4.Values[i4];
                    const double p1234 = p123 * d4.P[i4];
                    for (std::size_t i5 = 0; i5 < d5.Values.size(); ++i5) {
                        scratch.Scores[5] = d5.Values[i5];
                        const int es = ComponentES(scratch);
                        result.BandP[static_cast<std::size_t>(BandOf(es))] += p1234 * d5.P[i5];
                        result.ESMin = any ? std::min(result.ESMin, es) : es;
                        result.ESMax = any ? std::max(result.ESMax, es) : es;
                        any = true;
                    }
                }
            }
        }
    }
    // Slot 0 is not a band, so whatever was added there is cleared before others read the law.
    result.BandP[0] = 0;
    // Taking the limits from the extreme ES values relies on bands rising with ES.
    result.BandMin = any ? BandOf(result.ESMin) : 0;
    result.BandMax = any ? BandOf(result.ESMax) : 0;
    return result;
}

// All options of the panel must match the first one component by component, because they are read
// by position; only the first one's components are pointed to.
TOptionUncertainty OptionUncertainty(const std::vector<const TOption*>& Panel, int Spread)
{
    TOptionUncertainty result;
    const TOption& first = *Panel.front();
    result.Option = &first;
    const int count = first.Components.Count();
    result.Components.reserve(static_cast<std::size_t>(count));
    TGiven given;
    for (int i = 0; i < count; ++i) {
        for (int k = 1; k <= TScores::Count; ++k) {
            auto& values = given[static_cast<std::size_t>(k - 1)];
            values.clear();
            for (const TOption* option : Panel) {
                values.push_back(option->Components.Items(i)->Scores[k]);
            }
        }
        result.Components.push_back(
            ComponentUncertainty(*first.Components.Items(i), given, Spread));
    }
    // Sorting waits until the scores are gathered, as that reads every file by list position.
    // Being stable, it keeps list order within a type.
    std::stable_sort(result.Components.begin(), result.Components.end(),
                     [](const TComponentUncertainty& a, const TComponentUncertainty& b) {
                         return a.Component->CompType < b.Component->CompType;
                     });
    std::vector<double> p;
    for (std::size_t band = 1; band < kBands; ++band) {
        // Components sure to be in the band, or sure not to be, only shift the law.
        int sure = 0;
        p.clear();
        double expected = 0;
        for (const TComponentUncertainty& c : result.Components) {
            const double q = c.BandP[band];
            expected += q;
            // With two sure components and two at 0.5, the law of the uncertain ones is 0.25, 0.5,
            // 0.25; its quantiles are 0 and 2, so P5 is 2 and P95 is 4. With no uncertain ones the
            // law is a single 1 and both equal the sure count.
            if (q >= 1.0) {
                ++sure;
            } else if (q > 0.0) {
                p.push_back(q);
            }
        }
        const std::vector<double> law = CountLaw(p);
        result.Expected[band] = expected;
        result.P5[band] = sure + CountQuantile(law, 0.05);
        result.P95[band] = sure + CountQuantile(law, 0.95);
    }
    return result;
}

// Advances State by a fixed odd step and returns a scrambled copy of it, so repeated calls on one
// state give a sequence.
std::uint64_t SplitMix(std::uint64_t& State)
{
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

/// xoshiro256**: fast, and a stream of its own for every block of runs.
struct TStream {
    explicit TStream(std::uint64_t Seed)
    {
        // Seed is a copy that moves on with every call, so the words differ. The generator must
        // not start with all four words zero, as it would then yield zeros for good; different
        // states of SplitMix give different outputs, which rules that out.
        for (auto& word : s) {
            word = SplitMix(Seed);
        }
    }
    std::uint64_t Next()
    {
        // The result is taken from the state before the update, and the lines after it depend on
        // one another's new values, so their order is part of the generator.
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    // k must lie between 1 and 63, since a shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> s;
};

/// One component's band law as an alias table: one draw, one comparison.
struct TAliasSlot {
    // Needs more than 32 bits, because 2^32 itself is used: every 32-bit draw is below it, so such
    // a slot always yields Band.
    std::uint64_t Threshold; // out of 2^32
    std::uint8_t Band;
    std::uint8_t Alias;
};

/// The components whose band is uncertain, as alias tables, and the sure counts.
struct TSampler {
    // The slots of all uncertain components, one table after another, so that a run reads memory
    // in order.
    std::vector<TAliasSlot> Slots;
    /// Per option: where its components' tables start, and per component its size.
    std::vector<std::uint32_t> ComponentStart;
    std::vector<std::uint8_t> ComponentSize;
    // Holds one entry more than there are options: option o owns the components from entry o up
    // to, but not including, entry o + 1.
    std::vector<std::uint32_t> OptionStart; // into ComponentStart
    std::vector<std::array<int, kBands>> SureCount;
};

// Expects at least one band with probability above 0. With 0.25 for band 5 and 0.75 for band 6,
// the scaled values are 0.5 and 1.5. Slot 0 then keeps band 5 below half of 2^32 and gives band 6
// above it, and slot 1 is all band 6. Each slot is picked half the time, so band 5 comes up with
// 0.5 * 0.5 = 0.25.
void AddAlias(TSampler& Sampler, const TBandProbabilities& P)
{
    std::vector<std::uint8_t> bands;
    std::vector<double> scaled;
    double total = 0;
    for (std::size_t b = 1; b < kBands; ++b) {
        if (P[b] > 0) {
            bands.push_back(static_cast<std::uint8_t>(b));
            total += P[b];
        }
    }
    const std::size_t m = bands.size();
    for (const std::uint8_t b : bands) {
        // Dividing by the total removes rounding in the sum, and the factor m makes the average
        // slot exactly 1, the level that splits short from long.
        scaled.push_back(P[b] / total * static_cast<double>(m));
    }
    const std::size_t start = Sampler.Slots.size();
    Sampler.ComponentStart.push_back(static_cast<std::uint32_t>(start));
    Sampler.ComponentSize.push_back(static_cast<std::uint8_t>(m));
    for (std::size_t i = 0; i < m; ++i) {
        // Every slot starts out as wholly its own band. Slots still unpaired when one list runs
        // out are about 1 and keep this setting, which absorbs the rounding.
        Sampler.Slots.push_back({std::uint64_t{1} << 32, bands[i], bands[i]});
    }
    // Vose's method: pair each short slot with a long one.
    std::vector<std::size_t> small, large;
    for (std::size_t i = 0; i < m; ++i) {
        (scaled[i] < 1.0 ? small : large).push_back(i);
    }
    while (!small.empty() && !large.empty()) {
        const std::size_t s = small.back();
        small.pop_back();
        const std::size_t l = large.back();
        TAliasSlot& slot = Sampler.Slots[start + s];
        slot.Threshold = static_cast<std::uint64_t>(std::llround(scaled[s] * 4294967296.0));
        slot.Alias = bands[l];
        // The long slot has given away what the short one lacked. If it falls below 1 itself, it
        // becomes a short slot that needs filling.
        scaled[l] -= 1.0 - scaled[s];
        if (scaled[l] < 1.0) {
            large.pop_back();
            small.push_back(l);
        }
    }
}

TSampler MakeSampler(const std::vector<TOptionUncertainty>& Options)
{
    TSampler sampler;
    for (const TOptionUncertainty& option : Options) {
        sampler.OptionStart.push_back(static_cast<std::uint32_t>(sampler.ComponentStart.size()));
        std::array<int, kBands> sure{};
        for (const TComponentUncertainty& c : option.Components) {
            int only = 0;
            int nonzero = 0;
            for (std::size_t b = 1; b < kBands; ++b) {
                if (c.BandP[b] > 0) {
                    ++nonzero;
                    only = static_cast<int>(b);
                }
            }
            // A component with a single possible band needs no random draw, even if rounding left
            // its probability just off 1. One with no band at all adds to no count.
            if (nonzero == 1) {
                ++sure[static_cast<std::size_t>(only)];
            } else if (nonzero > 1) {
                AddAlias(sampler, c.BandP);
            }
        }
        sampler.SureCount.push_back(sure);
    }
    // The closing entry that marks the end of the last option.
    sampler.OptionStart.push_back(static_cast<std::uint32_t>(sampler.ComponentStart.size()));
    return sampler;
}

using TCounts = std::array<int, kBands>;

/// Tallies of a block of runs: integers, so blocks add up the same in any order.
struct TTally {
    std::vector<std::int64_t> Rank;  // [option * n + rank - 1]
    std::vector<std::int64_t> Count; // [option * kBands + band]
};

// Runs per block, the unit that gets its own random stream. Changing it changes which numbers each
// run draws, and so the results for a given seed.
constexpr int kBlock = 64;

void RunBlock(const TSampler& Sampler, std::uint64_t Seed, int Block, int Runs, TTally& Tally)
{
    const std::size_t n = Sampler.SureCount.size();
    // The stream depends on the seed and the block number alone, not on the thread. The plus one
    // makes block 0 change the seed as well.
    std::uint64_t mix = Seed ^ (0xd1b54a32d192ed03ULL * static_cast<std::uint64_t>(Block + 1));
    TStream stream(SplitMix(mix));
    std::vector<TCounts> counts(n);
    std::vector<std::size_t> order(n);
    for (int run = 0; run < Runs; ++run) {
        for (std::size_t o = 0; o < n; ++o) {
            TCounts c = Sampler.SureCount[o];
            for (std::uint32_t i = Sampler.OptionStart[o]; i < Sampler.OptionStart[o + 1]; ++i) {
                const std::uint64_t r = stream.Next();
                // The upper half of the draw picks the slot and the lower half is kept for the
                // threshold. Multiplying and shifting scales it to 0 up to size - 1: for size 3,
                // an upper half of 2^31 gives 1.5, cut to 1.
                const std::uint64_t pick = ((r >> 32) * Sampler.ComponentSize[i]) >> 32;
                const TAliasSlot& slot = Sampler.Slots[Sampler.ComponentStart[i] + pick];
                ++c[(r & 0xffffffffULL) < slot.Threshold ? slot.Band : slot.Alias];
            }
            counts[o] = c;
            for (std::size_t b = 1; b < kBands; ++b) {
                Tally.Count[o * kBands + b] += c[b];
            }
        }
        // Options that compare equal may come out of the sort in either order; they share a rank
        // below, so this does not affect the tallies.
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return LeastHarmBefore(counts[a], counts[b]);
        });
        // Tied options share the better rank: the rank is one more than those before.
        std::size_t rank = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Comparing neighbours is enough once sorted. If the second and third of four options
            // tie, the tallied ranks are 0, 1, 1 and 3, so the chances of one rank can add up to
            // more than 1 over the options.
            if (i == 0 || LeastHarmBefore(counts[order[i - 1]], counts[order[i]])) {
                rank = i;
            }
            ++Tally.Rank[order[i] * n + rank];
        }
    }
}

} // namespace

// Each assessor who gave a score has the same weight, spread evenly over the values within Spread
// of it that the criterion allows. For a range of 1 to 3, scores 1 and 2 and a Spread of 1, the
// first gives 1/4 each to 1 and 2, the second 1/6 each to 1, 2 and 3; the sums are 5/12, 5/12 and
// 1/6. Without any score the result is empty.
TScoreDistribution ScoreDistribution(int Criterion, const std::vector<int>& Given, int Spread)
{
    int low = 0;
    int high = -1;
    CriterionRange(Criterion, low, high);
    std::vector<std::pair<int, double>> mass;
    int voters = 0;
    for (const int v : Given) {
        voters += v != NotFilled ? 1 : 0;
    }
    for (const int v : Given) {
        if (v == NotFilled) {
            continue;
        }
        const int from = std::max(low, v - Spread);
        const int to = std::min(high, v + Spread);
        // No allowed value lies within reach of this score, so it keeps its whole weight as given
        // and the probabilities still add up to 1.
        if (from > to) {
            mass.emplace_back(v, 1.0 / voters);
            continue;
        }
        const double each = 1.0 / voters / (to - from + 1);
        for (int x = from; x <= to; ++x) {
            mass.emplace_back(x, each);
        }
    }
    // Sorting brings equal values together, so the loop below can merge them by looking only at
    // the last one.
    std::sort(mass.begin(), mass.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    TScoreDistribution result;
    for (const auto& [value, p] : mass) {
        if (!result.Values.empty() && result.Values.back() == value) {
            result.P.back() += p;
        } else {
            result.Values.push_back(value);
            result.P.push_back(p);
        }
    }
    return result;
}

int MedianScore(std::vector<int> Given)
{
    // NotFilled is an ordinary number to the sort and would shift the middle, so it goes first.
    // Given is a copy, and the caller's list stays as it was.
    Given.erase(std::remove(Given.begin(), Given.end(), NotFilled), Given.end());
    if (Given.empty()) {
        return NotFilled;
    }
    std::sort(Given.begin(), Given.end());
    const std::size_t n = Given.size();
    if (n % 2 == 1) {
        return Given[n / 2];
    }
    const int a = Given[n / 2 - 1];
    const int b = Given[n / 2];
    // A consensus never enlarges an impact.
    const long long da = std::llabs(a);
    const long long db = std::llabs(b);
    // The middle value nearer to zero wins: -3 and -1 give -1. Equal sizes with opposite signs,
    // such as -2 and 2, give 0.
    return da < db ? a : db < da ? b : a == b ? a : 0;
}

// The probability of the likeliest band; slot 0 is left out. It is 0 for a component without a
// law.
double TComponentUncertainty::Certainty() const
{
    return *std::max_element(BandP.begin() + 1, BandP.end());
}

// True when each score was given by at least one assessor, not necessarily the same one for all.
// No score distribution is then empty, so every component gets a law.
bool PanelScored(const std::vector<const TEIA*>& Panel)
{
    const TEIA& first = *Panel.front();
    for (int o = 0; o < first.Options.Count(); ++o) {
        const int count = first.Options.Items(o)->Components.Count();
        for (int i = 0; i < count; ++i) {
            for (int k = 1; k <= TScores::Count; ++k) {
                bool given = false;
                for (const TEIA* eia : Panel) {
                    given =
                        given || eia->Options.Items(o)->Components.Items(i)->Scores[k] != NotFilled;
                }
                if (!given) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<TOptionUncertainty> AssessmentUncertainty(const std::vector<const TEIA*>& Panel,
                                                      int Spread)
{
    std::vector<TOptionUncertainty> result;
    const TEIA& first = *Panel.front();
    std::vector<const TOption*> options;
    for (int o = 0; o < first.Options.Count(); ++o) {
        options.clear();
        for (const TEIA* eia : Panel) {
            // Options are matched by position, so a file with fewer options than the first must
            // not get this far.
            options.push_back(eia->Options.Items(o));
        }
        result.push_back(OptionUncertainty(options, Spread));
    }
    return result;
}

// Element k of the result is the probability that exactly k of the independent events happen. For
// 0.5 and 0.2 the law goes from 1 to 0.5, 0.5 and then to 0.4, 0.5, 0.1. An empty P gives a single
// 1.
std::vector<double> CountLaw(const std::vector<double>& P)
{
    // Counts whose probability is below kTiny are dropped at either end as the law grows:
    // all they could ever add up to is far below what any figure shows, and a large
    // option's law then costs what its spread, not its length, asks.
    constexpr double kTiny = 1e-250;
    std::vector<double> law(P.size() + 1, 0.0);
    law[0] = 1.0;
    std::size_t low = 0;
    std::size_t top = 0;
    for (const double p : P) {
        ++top;
        // Runs downwards because each entry needs the old value of the one below it; upwards, one
        // event would be counted several times.
        for (std::size_t k = top; k > low; --k) {
            law[k] = law[k] * (1.0 - p) + law[k - 1] * p;
        }
        // The lowest entry has nothing below it to draw from, so it only shrinks.
        law[low] *= 1.0 - p;
        while (top > low && law[top] < kTiny) {
            // Dropped entries are set to zero because the next round reads the one just above top
            // as an old value.
            law[top--] = 0.0;
        }
        while (low < top && law[low] < kTiny) {
            law[low++] = 0.0;
        }
    }
    return law;
}

// The smallest count whose cumulative probability reaches Level. For the law 0.4, 0.5, 0.1, level
// 0.05 gives 0, and level 0.95 gives 2, as the sums are 0.4, 0.9 and 1.0.
int CountQuantile(const std::vector<double>& Law, double Level)
{
    // Sums of probabilities carry rounding; a level reached to within it counts.
    constexpr double kSlack = 1e-9;
    double cumulative = 0;
    for (std::size_t k = 0; k < Law.size(); ++k) {
        cumulative += Law[k];
        if (cumulative >= Level - kSlack) {
            return static_cast<int>(k);
        }
    }
    // Reached only if the sum falls short of the level by more than the slack; the highest count
    // then stands.
    return static_cast<int>(Law.size()) - 1;
}

// The first difference decides: one component fewer in -E outweighs anything in the other bands.
// Band 6 is not compared, so options that differ only there are tied. Equal counts give false,
// which both the sort and the detection of ties rely on.
bool LeastHarmBefore(const std::array<int, BandCount + 1>& A,
                     const std::array<int, BandCount + 1>& B)
{
    for (std::size_t b = 1; b <= 5; ++b) {
        if (A[b] != B[b]) {
            return A[b] < B[b];
        }
    }
    for (std::size_t b = BandCount; b >= 7; --b) {
        if (A[b] != B[b]) {
            return A[b] > B[b];
        }
    }
    return false;
}

TRankAcceptability RankAcceptability(const std::vector<TOptionUncertainty>& Options,
                                     const TRankSettings& Settings)
{
    const std::size_t n = Options.size();
    TRankAcceptability result;
    result.Runs = std::max(0, Settings.Runs);
    const TSampler sampler = MakeSampler(Options);
    // Rounded up: 100 runs make 2 blocks, the second with the remaining 36.
    const int blocks = (result.Runs + kBlock - 1) / kBlock;
    const std::size_t cores =
        Settings.Threads > 0 ? static_cast<std::size_t>(Settings.Threads) : UsableCores();
    // Each thread tallies every option's every rank: with a great many options fewer
    // threads keep that within 256 MiB.
    const std::size_t tallyBytes = (n * n + n * kBands) * sizeof(std::int64_t) + 1;
    const std::size_t roomFor = std::max<std::size_t>(1, (std::size_t{256} << 20) / tallyBytes);
    const std::size_t threads = std::max<std::size_t>(
        1, std::min<std::size_t>({cores, static_cast<std::size_t>(blocks), roomFor}));
    std::vector<TTally> tallies(threads);
    auto work = [&](std::size_t t) {
        // A thread writes only to its own tally and reads the sampler, which no longer changes, so
        // no locks are needed.
        TTally& tally = tallies[t];
        tally.Rank.assign(n * n, 0);
        tally.Count.assign(n * kBands, 0);
        // Thread t takes every block whose number leaves t when divided by the number of threads,
        // so no block is done twice or left out.
        for (int block = static_cast<int>(t); block < blocks; block += static_cast<int>(threads)) {
            const int runs = std::min(kBlock, result.Runs - block * kBlock);
            RunBlock(sampler, Settings.Seed, block, runs, tally);
        }
    };
    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        for (std::size_t t = 0; t < threads; ++t) {
            pool.emplace_back(work, t);
        }
        for (std::thread& thread : pool) {
            thread.join();
        }
    }
    result.Probability.assign(n, std::vector<double>(n, 0.0));
    result.StdError.assign(n, std::vector<double>(n, 0.0));
    result.MeanCount.assign(n, TBandProbabilities{});
    // Without runs the tables keep their full size and stay zero, which also avoids dividing by
    // zero.
    if (result.Runs == 0) {
        return result;
    }
    const double runs = result.Runs;
    for (std::size_t o = 0; o < n; ++o) {
        for (std::size_t r = 0; r < n; ++r) {
            std::int64_t hits = 0;
            for (const TTally& tally : tallies) {
                hits += tally.Rank[o * n + r];
            }
            const double p = static_cast<double>(hits) / runs;
            result.Probability[o][r] = p;
            // The standard error of a share: p = 0.2 over 100 runs gives the root of 0.16 / 100,
            // that is 0.04. It is 0 when p is 0 or 1.
            result.StdError[o][r] = std::sqrt(p * (1.0 - p) / runs);
        }
        for (std::size_t b = 1; b < kBands; ++b) {
            std::int64_t sum = 0;
            for (const TTally& tally : tallies) {
                sum += tally.Count[o * kBands + b];
            }
            result.MeanCount[o][b] = static_cast<double>(sum) / runs;
        }
    }
    return result;
}

} // namespace orna
