// The one-step rule against a plain enumeration, at the ends of every range and at every
// band boundary.

#include "sensitivity/sensitivity.h"

#include "tests/sensitivity/plainband.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace orna;

namespace
{

// Holds the one-step sensitivity results to a recount done the long way. CheckAgainstEnumeration
// copies an option's scores, moves one score by one, rescores the copy with Es and Band, and
// compares bands, counts and totals with what OptionSensitivity reports. Random options, the range
// ends and the full grid of scores all go through that check. The remaining tests hold results
// worked out by hand, including unfilled and out-of-range scores. The expected side uses its own
// limits and its own band table, so an error in the model's rule cannot hide in both.
constexpr int kLow[6] = {0, 0, -3, 1, 1, 1};
// Both tables are indexed by criterion 1 to 5, like TComponent::Scores, so slot 0 is padding. The
// arrays of five used elsewhere start at 0, hence the k - 1 throughout.
constexpr int kHigh[6] = {0, 4, 3, 3, 3, 3};

TComponent* Comp(TCompType Type, std::array<int, 5> S, const char* Code = "")
{
    auto* c = new TComponent(Type);
    c->Code = Code;
    for (int k = 1; k <= 5; ++k) {
        c->Scores[k] = S[static_cast<std::size_t>(k - 1)];
    }
    return c;
}

// Goes by PlainBand because BandIndex and RangeBand are themselves compared with this result.
int Band(int ES)
{
    return PlainBand(ES);
}

// The product of the first two scores and the sum of the last three: {2, 1, 1, 2, 2} gives 2 * 1 *
// 5 = 10. A zero in either of the first two makes the result 0 whatever the rest are.
int Es(const std::array<int, 5>& S)
{
    return S[0] * S[1] * (S[2] + S[3] + S[4]);
}

// Returns a copy, so the enumeration can change scores without touching the option that the result
// points into.
std::array<int, 5> ScoresOf(const TComponent& C)
{
    return {C.Scores[1], C.Scores[2], C.Scores[3], C.Scores[4], C.Scores[5]};
}

// Slot 0 stays 0, since Band gives 1 to 11.
TBandCounts Count(const std::vector<std::array<int, 5>>& All)
{
    TBandCounts counts{};
    for (const auto& s : All) {
        ++counts[static_cast<std::size_t>(Band(Es(s)))];
    }
    return counts;
}

/// Every component of Option changed by every step in range, scored from scratch.
void CheckAgainstEnumeration(const TOption& Option)
{
    const TOptionSensitivity result = OptionSensitivity(Option);
    std::vector<std::array<int, 5>> all;
    for (int i = 0; i < Option.Components.Count(); ++i) {
        all.push_back(ScoresOf(*Option.Components.Items(i)));
    }
    const TBandCounts now = Count(all);
    EXPECT_EQ(result.BandCount, now);
    TBandCounts lowest{};
    TBandCounts highest{};
    // Starts above any count reached here, so the first step in range replaces it. Slot 0 is not
    // visited by the loop over bands and has to be reset at the end.
    lowest.fill(1 << 30);
    bool any = false;
    int sensitive = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TComponent* component = Option.Components.Items(static_cast<int>(i));
        // Found by pointer, because the result lists components by type while this loop follows
        // list order.
        const auto found =
            std::find_if(result.Components.begin(), result.Components.end(),
                         [&](const TComponentSensitivity& c) { return c.Component == component; });
        ASSERT_NE(found, result.Components.end());
        bool moves = false;
        for (int k = 1; k <= 5; ++k) {
            for (const int d : {-1, 1}) {
                // Each criterion has two steps, down on the even number and up on the odd one:
                // raising criterion 2 is 2 * 1 + 1 = 3.
                const int step = 2 * (k - 1) + (d > 0 ? 1 : 0);
                // A fresh copy for every step, so that steps do not add up and each count differs
                // from the present one by a single change.
                auto changed = all;
                changed[i][static_cast<std::size_t>(k - 1)] += d;
                const int value = changed[i][static_cast<std::size_t>(k - 1)];
                // The value after the step is judged, not the one before it. A score of 5 where 4
                // is the top may therefore still step down.
                if (value < kLow[k] || value > kHigh[k]) {
                    EXPECT_FALSE(found->StepInRange(step));
                    EXPECT_EQ(found->StepBand(step), "");
                    continue;
                }
                const int es = Es(changed[i]);
                EXPECT_EQ(found->StepES[static_cast<std::size_t>(step)], es);
                EXPECT_EQ(BandIndex(es), Band(es));
                EXPECT_EQ(found->StepBand(step), RangeBand(es));
                // Compared with the band of the unchanged scores. One crossing step is enough, and
                // later steps cannot clear the flag.
                moves = moves || Band(es) != Band(Es(all[i]));
                // The whole option is counted again, since a step takes a component out of one
                // band and puts it in another, which can alter both the lowest and the highest
                // figures.
                const TBandCounts after = Count(changed);
                for (std::size_t b = 1; b <= 11; ++b) {
                    lowest[b] = std::min(lowest[b], after[b]);
                    highest[b] = std::max(highest[b], after[b]);
                }
                any = true;
            }
        }
        EXPECT_EQ(found->Stable(), !moves);
        sensitive += moves ? 1 : 0;
    }
    // With no step in range, as in an option without components, lowest would still hold its huge
    // start value.
    if (!any) {
        lowest = highest = now;
    }
    lowest[0] = highest[0] = 0;
    EXPECT_EQ(result.LowestCount, lowest);
    EXPECT_EQ(result.HighestCount, highest);
    // Slot 4 is the total over the component types. The enumeration counts every component as
    // scored, so options passed to this check must have all their scores filled.
    EXPECT_EQ(result.SensitiveCount[4], sensitive);
    EXPECT_EQ(result.ScoredCount[4], static_cast<int>(all.size()));
}

} // namespace

TEST(Sensitivity, RandomAssessmentsAgreeWithEnumeration)
{
    // A fixed seed repeats the same options on every run, so the round shown by a failure can be
    // reproduced.
    std::mt19937 random(20261230);
    for (int round = 0; round < 300; ++round) {
        TOption option;
        // From 0 to 6 components, so empty options are covered too.
        const int n = static_cast<int>(random() % 7);
        for (int i = 0; i < n; ++i) {
            std::array<int, 5> s{};
            for (int k = 1; k <= 5; ++k) {
                // The + 1 makes the upper end reachable: criterion 2 draws 0 to 6 and shifts it to
                // -3 to 3.
                s[static_cast<std::size_t>(k - 1)] =
                    kLow[k] +
                    static_cast<int>(random() % static_cast<unsigned>(kHigh[k] - kLow[k] + 1));
            }
            option.Components.Add(Comp(static_cast<TCompType>(random() % 4), s));
        }
        SCOPED_TRACE(round);
        CheckAgainstEnumeration(option);
    }
}

TEST(Sensitivity, RangeEndsLeaveTheirOuterStepEmpty)
{
    // Every combination of the two ends of every criterion.
    for (int mask = 0; mask < 32; ++mask) {
        std::array<int, 5> s{};
        for (int k = 1; k <= 5; ++k) {
            // Bit k - 1 of the mask picks the upper end for criterion k: mask 5 gives {4, -3, 3,
            // 1, 1}.
            s[static_cast<std::size_t>(k - 1)] = (mask >> (k - 1)) & 1 ? kHigh[k] : kLow[k];
        }
        TComponent c(ctPC);
        for (int k = 1; k <= 5; ++k) {
            c.Scores[k] = s[static_cast<std::size_t>(k - 1)];
        }
        const TComponentSensitivity r = ComponentSensitivity(c);
        for (int k = 1; k <= 5; ++k) {
            const bool atHigh = (mask >> (k - 1)) & 1;
            SCOPED_TRACE(StepName(2 * (k - 1)));
            // Every range holds more than one value, so a score at one end has its inward step and
            // lacks the outward one.
            EXPECT_EQ(r.StepInRange(2 * (k - 1)), atHigh);
            EXPECT_EQ(r.StepInRange(2 * (k - 1) + 1), !atHigh);
        }
        TOption option;
        option.Components.Add(Comp(ctSC, s));
        CheckAgainstEnumeration(option);
    }
}

TEST(Sensitivity, EveryScoreOfTheRangeAgreesWithEnumeration)
{
    // All 945 components in range, so every range end and every band boundary that
    // scores can reach is among them.
    std::array<int, 5> s{};
    int count = 0;
    for (s[0] = 0; s[0] <= 4; ++s[0]) {
        for (s[1] = -3; s[1] <= 3; ++s[1]) {
            for (s[2] = 1; s[2] <= 3; ++s[2]) {
                for (s[3] = 1; s[3] <= 3; ++s[3]) {
                    for (s[4] = 1; s[4] <= 3; ++s[4]) {
                        TOption option;
                        option.Components.Add(Comp(ctPC, s));
                        CheckAgainstEnumeration(option);
                        ++count;
                    }
                }
            }
        }
    }
    // Five values, seven values and three times three values: 5 * 7 * 27. A loop bound changed by
    // mistake shows up here.
    EXPECT_EQ(count, 945);
}

TEST(Sensitivity, StepsAcrossBandBoundaries)
{
    // Worked by hand: which steps cross a limit, and to which band.
    const struct {
        std::array<int, 5> Scores;
        int ES;
        const char* Band;
        // Lists the steps that change the band, in step order, and is empty for a stable
        // component. At -18, B1-1 gives 1 * -2 * 8 = -16, which is still "-B", so it does not
        // appear.
        const char* Changes;
    } cases[] = {
        {{4, -3, 3, 3, 3}, -108, "-E", ""},
        {{4, -2, 3, 3, 3}, -72, "-E", "A1-1 -> -D, A2+1 -> -D, B1-1 -> -D, B2-1 -> -D, B3-1 -> -D"},
        {{1, -3, 3, 3, 3}, -27, "-C", "A1-1 -> N, A1+1 -> -D, A2+1 -> -B"},
        {{1, -2, 3, 3, 3}, -18, "-B", "A1-1 -> N, A1+1 -> -D, A2-1 -> -C, A2+1 -> -A"},
        {{1, -1, 3, 3, 3}, -9, "-A", "A1-1 -> N, A1+1 -> -B, A2-1 -> -B, A2+1 -> N"},
        {{2, 1, 1, 2, 2}, 10, "B", "A1-1 -> A, A2-1 -> N, A2+1 -> C, B2-1 -> A, B3-1 -> A"},
        {{4, 1, 3, 3, 3},
         36,
         "D",
         "A1-1 -> C, A2-1 -> N, A2+1 -> E, B1-1 -> C, B2-1 -> C, B3-1 -> C"},
        {{3, 3, 3, 3, 2}, 72, "E", "A1-1 -> D, A2-1 -> D, B1-1 -> D, B2-1 -> D, B3-1 -> D"},
        // With A1 or A2 at 0 only a step of that score leaves "N".
        {{2, 0, 2, 2, 2}, 0, "N", "A2-1 -> -B, A2+1 -> B"},
        {{0, 3, 1, 1, 1}, 0, "N", "A1+1 -> A"},
        {{0, -3, 3, 3, 3}, 0, "N", "A1+1 -> -C"},
    };
    for (const auto& c : cases) {
        TComponent component(ctBE);
        for (int k = 1; k <= 5; ++k) {
            component.Scores[k] = c.Scores[static_cast<std::size_t>(k - 1)];
        }
        const TComponentSensitivity r = ComponentSensitivity(component);
        SCOPED_TRACE(c.ES);
        EXPECT_EQ(r.ES, c.ES);
        EXPECT_EQ(r.Band(), c.Band);
        EXPECT_EQ(r.Stable(), *c.Changes == 0);
        EXPECT_EQ(r.Changes(), c.Changes);
    }
}

TEST(Sensitivity, StableComponentsAndTheOptionCounts)
{
    TOption option;
    option.Components.Add(Comp(ctEO, {3, 3, 3, 3, 3}, "EO1"));  // 81; A1-1 gives 54, "D"
    option.Components.Add(Comp(ctPC, {4, -3, 3, 3, 3}, "PC1")); // -108; every step stays "-E"
    option.Components.Add(Comp(ctPC, {0, 1, 1, 1, 1}, "PC2"));  // 0; A1+1 gives 3, "A"
    const TOptionSensitivity r = OptionSensitivity(option);
    // Report order: by type, then list order.
    ASSERT_EQ(r.Components.size(), 3u);
    EXPECT_EQ(r.Components[0].Component->Code, "PC1");
    EXPECT_EQ(r.Components[1].Component->Code, "PC2");
    EXPECT_EQ(r.Components[2].Component->Code, "EO1");
    EXPECT_TRUE(r.Components[0].Stable());
    EXPECT_EQ(r.Components[0].Changes(), "");
    EXPECT_FALSE(r.Components[1].Stable());
    // Slots 0 and 3 are the types PC and EO, slot 4 is the total. PC1 is scored but stable, so it
    // counts below and not here.
    EXPECT_EQ((std::array<int, 5>{1, 0, 0, 1, 2}), r.SensitiveCount);
    EXPECT_EQ((std::array<int, 5>{2, 0, 0, 1, 3}), r.ScoredCount);
    // "N" holds one now; A1+1 on PC2 empties it, no step adds one.
    EXPECT_EQ(r.BandCount[6], 1);
    EXPECT_EQ(r.LowestCount[6], 0);
    EXPECT_EQ(r.HighestCount[6], 1);
    CheckAgainstEnumeration(option);
}

TEST(Sensitivity, UnscoredAndOutOfRangeScores)
{
    TOption option;
    option.Components.Add(Comp(ctPC, {2, NotFilled, 2, 2, 2}));
    // A hand-made file: A1 of 5 has only its step back into the range.
    option.Components.Add(Comp(ctPC, {5, 1, 1, 1, 1}));
    const TOptionSensitivity r = OptionSensitivity(option);
    // An unscored component has no band to leave, so it is expected to be stable and to stay out
    // of the scored count.
    EXPECT_FALSE(r.Components[0].Scored);
    EXPECT_TRUE(r.Components[0].Stable());
    EXPECT_EQ(r.ScoredCount[0], 1);
    const TComponentSensitivity& wide = r.Components[1];
    EXPECT_TRUE(wide.StepInRange(0));
    EXPECT_FALSE(wide.StepInRange(1));
    // The step brings A1 to 4, and 4 * 1 * 3 is 12.
    EXPECT_EQ(wide.StepES[0], 12);

    // A step that lands on -99 is still a step in range, though the model's "not filled"
    // value is the same number.
    TComponent odd(ctEO);
    const std::array<int, 5> scores{11, -1, 3, 3, 2};
    for (int k = 1; k <= 5; ++k) {
        odd.Scores[k] = scores[static_cast<std::size_t>(k - 1)];
    }
    const TComponentSensitivity landing = ComponentSensitivity(odd);
    EXPECT_TRUE(landing.StepInRange(9));
    // Step 9 raises the fifth score from 2 to 3, so the total goes from 11 * -1 * 8 = -88 to 11 *
    // -1 * 9 = -99.
    EXPECT_EQ(landing.StepES[9], -99);

    // An option with nothing to change keeps its counts as lowest and highest.
    TOption empty;
    const TOptionSensitivity none = OptionSensitivity(empty);
    EXPECT_EQ(none.LowestCount, TBandCounts{});
    EXPECT_EQ(none.HighestCount, TBandCounts{});
}
