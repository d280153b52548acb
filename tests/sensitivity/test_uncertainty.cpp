// Uncertain scores and panels against a plain enumeration of every outcome, written apart
// from the engine: every assessor's every widened value, and every joint band outcome.

#include "sensitivity/panel.h"
#include "sensitivity/uncertainty.h"

#include "tests/sensitivity/plainband.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>

using namespace orna;

namespace
{

// Recomputes by brute force what the uncertainty and panel code works out, and compares the two.
// Panels are built from nested score lists. Walking every choice of assessor and widened value
// gives each component's band probabilities, and walking every joint outcome of the components
// gives the laws of the band counts and the rank odds. The exact figures must match these within
// rounding, and the simulated ones within their sampling error. The other tests fix the median
// rule, the order between options, the panel comparison and the consensus with worked cases.
constexpr int kLow[6] = {0, 0, -3, 1, 1, 1};
// Indexed by criterion 1 to 5, with slot 0 as padding. The walks below count criteria from 0 and
// therefore read slot k + 1.
constexpr int kHigh[6] = {0, 4, 3, 3, 3, 3};

// Uses the separate table of limits, so the expected bands do not come from the code being tested.
int Band(int ES)
{
    return PlainBand(ES);
}

using Scores = std::array<int, 5>;

/// One option with one component per entry of Panel[0], all assessors alike in names.
std::vector<std::unique_ptr<TEIA>> MakePanel(const std::vector<std::vector<std::vector<Scores>>>& S)
{
    // S[assessor][option][component]
    std::vector<std::unique_ptr<TEIA>> panel;
    for (const auto& assessor : S) {
        auto eia = std::make_unique<TEIA>();
        eia->Title = "Dam";
        // Numbering starts again for every assessor, so lists of the same shape give files with
        // the same codes, titles and types, which PanelMismatch compares.
        int o = 0;
        for (const auto& option : assessor) {
            auto* op = new TOption;
            op->Code = "OP" + std::to_string(++o);
            op->Title = "Option " + std::to_string(o);
            int i = 0;
            for (const Scores& s : option) {
                // The type uses i before it is raised and the code uses it after: the first
                // component has type 0 and code "C1".
                auto* c = new TComponent(static_cast<TCompType>(i % 4));
                c->Code = "C" + std::to_string(++i);
                c->Title = "Component " + std::to_string(i);
                for (int k = 1; k <= 5; ++k) {
                    c->Scores[k] = s[static_cast<std::size_t>(k - 1)];
                }
                op->Components.Add(c);
            }
            eia->Options.Add(op);
        }
        panel.push_back(std::move(eia));
    }
    return panel;
}

// The returned pointers do not own anything, so the panel must outlive them and every result that
// still refers to its components.
std::vector<const TEIA*> Raw(const std::vector<std::unique_ptr<TEIA>>& Panel)
{
    std::vector<const TEIA*> raw;
    for (const auto& eia : Panel) {
        raw.push_back(eia.get());
    }
    return raw;
}

// Both ends can be drawn: the width is kHigh - kLow + 1.
int RandomScore(std::mt19937& Random, int K)
{
    return kLow[K] + static_cast<int>(Random() % static_cast<unsigned>(kHigh[K] - kLow[K] + 1));
}

/// Every way of choosing one assessor and one widened value per criterion, with its weight.
TBandProbabilities EnumerateComponent(const std::vector<Scores>& Given, int Spread, int& EsMin,
                                      int& EsMax)
{
    TBandProbabilities p{};
    // Both start outside the -108 to 108 that scores in range can give, so the first outcome
    // replaces them.
    EsMin = 1000;
    EsMax = -1000;
    Scores chosen{};
    // Fills chosen one criterion at a time. The weight is the probability of the choices made so
    // far, and the criteria are treated as independent. It is a std::function because the lambda
    // calls itself.
    std::function<void(int, double)> walk = [&](int k, double weight) {
        if (k == 5) {
            const int es = chosen[0] * chosen[1] * (chosen[2] + chosen[3] + chosen[4]);
            p[static_cast<std::size_t>(Band(es))] += weight;
            EsMin = std::min(EsMin, es);
            EsMax = std::max(EsMax, es);
            return;
        }
        // Counted for each criterion by itself, since an assessor may leave one score empty and
        // give the others. The share of those who abstain passes to those who scored.
        int voters = 0;
        for (const Scores& s : Given) {
            voters += s[static_cast<std::size_t>(k)] != NotFilled ? 1 : 0;
        }
        for (const Scores& s : Given) {
            const int v = s[static_cast<std::size_t>(k)];
            // If nobody scored this criterion every entry is skipped, so there is no division by
            // zero voters and the walk ends without an outcome.
            if (v == NotFilled) {
                continue;
            }
            std::vector<int> values;
            for (int x = v - Spread; x <= v + Spread; ++x) {
                // Values outside the range are dropped before the share is divided, so the ones
                // that remain take up the whole of it.
                if (x >= kLow[k + 1] && x <= kHigh[k + 1]) {
                    values.push_back(x);
                }
            }
            for (const int x : values) {
                chosen[static_cast<std::size_t>(k)] = x;
                // First an equal share per voter, then an equal share per widened value. With
                // scores 4 and 2 for the first criterion and a spread of 1, the 4 leaves 3 and 4
                // at 1/4 each and the 2 leaves 1, 2 and 3 at 1/6 each, so the value 3 gets 5/12 in
                // all.
                walk(k + 1, weight / voters / static_cast<double>(values.size()));
            }
        }
    };
    walk(0, 1.0);
    return p;
}

/// The law of every band's count by walking every joint outcome of the components.
std::array<std::vector<double>, 12> EnumerateCounts(const std::vector<TBandProbabilities>& P)
{
    std::array<std::vector<double>, 12> law;
    for (auto& l : law) {
        // A band may hold from none to all of the components, which makes one more slot than there
        // are components.
        l.assign(P.size() + 1, 0.0);
    }
    // Shared by the whole recursion: each branch raises a count before going deeper and lowers it
    // again on return.
    std::array<int, 12> counts{};
    std::function<void(std::size_t, double)> walk = [&](std::size_t i, double weight) {
        if (i == P.size()) {
            for (std::size_t b = 1; b <= 11; ++b) {
                // One joint outcome adds its weight once to the law of each band, at the count
                // that band has in it.
                law[b][static_cast<std::size_t>(counts[b])] += weight;
            }
            return;
        }
        for (std::size_t b = 1; b <= 11; ++b) {
            // Bands that cannot occur are skipped, which keeps the number of joint outcomes small.
            if (P[i][b] > 0) {
                ++counts[b];
                // Multiplying the probabilities takes the components as independent of each other.
                walk(i + 1, weight * P[i][b]);
                --counts[b];
            }
        }
    };
    walk(0, 1.0);
    return law;
}

// The smallest count at which the running sum reaches Level. The slack of 1e-9 keeps rounding from
// pushing the answer one up: with a law of {0.05, 0.95} and level 0.05 the result is 0 even if the
// sum falls a hair short.
int Quantile(const std::vector<double>& Law, double Level)
{
    double sum = 0;
    for (std::size_t k = 0; k < Law.size(); ++k) {
        sum += Law[k];
        if (sum >= Level - 1e-9) {
            return static_cast<int>(k);
        }
    }
    // Reached when the probabilities add up to less than the level; the largest count is then the
    // answer.
    return static_cast<int>(Law.size()) - 1;
}

} // namespace

// The rows with an even number of scores fix the rule for two middle values: the one nearer to
// zero wins, so {-2, 3} gives -2 and {-3, -1} gives -1, while equal distances on opposite sides,
// as in {-1, 1}, give 0. The order of the input does not matter. Unfilled entries are left out
// first, and with none remaining the result is NotFilled.
TEST(Uncertainty, MedianRule)
{
    const struct {
        std::vector<int> given;
        int median;
    } cases[] = {
        {{3}, 3},
        {{1, 2}, 1},
        {{-1, 1}, 0},
        {{-2, 3}, -2},
        {{3, -2}, -2},
        {{2, 3, 1}, 2},
        {{-3, -1}, -1},
        {{NotFilled, 3}, 3},
        {{2, 2}, 2},
        {{-3, 0, 1, 3}, 0},
        {{-3, -2, 2, 3}, 0},
        {{NotFilled}, NotFilled},
        {{}, NotFilled},
        {{1, 3, NotFilled, 2, 3}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MedianScore(c.given), c.median) << ::testing::PrintToString(c.given);
    }
}

// Random panels of one to seven assessors, with abstentions, range ends and zeros.
TEST(Uncertainty, ExactFiguresAgreeWithEnumeration)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261230);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const int assessors = 1 + static_cast<int>(random() % 7);
        // The plain walk grows as (assessors x widths) to the fifth: wide spreads go with
        // small panels.
        const int spread = static_cast<int>(random() % (assessors <= 2   ? 3
                                                        : assessors <= 4 ? 2
                                                                         : 1));
        const int components = 1 + static_cast<int>(random() % 4);
        std::vector<std::vector<std::vector<Scores>>> s(static_cast<std::size_t>(assessors),
                                                        std::vector<std::vector<Scores>>(1));
        for (int i = 0; i < components; ++i) {
            for (int a = 0; a < assessors; ++a) {
                Scores sc{};
                for (int k = 1; k <= 5; ++k) {
                    // The first assessor always scores, so no judgement is left empty.
                    const bool abstain = a > 0 && random() % 6 == 0;
                    // About a third of the scores are put at an end of the range, where widening
                    // is cut off.
                    const bool end = random() % 3 == 0;
                    sc[static_cast<std::size_t>(k - 1)] = abstain ? NotFilled
                                                          : end
                                                              ? (random() % 2 ? kLow[k] : kHigh[k])
                                                              : RandomScore(random, k);
                }
                s[static_cast<std::size_t>(a)][0].push_back(sc);
            }
        }
        // Kept in a variable because the results refer to components by pointer, and their codes
        // are read below.
        const auto panel = MakePanel(s);
        ASSERT_TRUE(PanelScored(Raw(panel)));
        const std::vector<TOptionUncertainty> result = AssessmentUncertainty(Raw(panel), spread);
        ASSERT_EQ(result.size(), 1u);
        const TOptionUncertainty& option = result[0];
        ASSERT_EQ(option.Components.size(), static_cast<std::size_t>(components));
        std::vector<TBandProbabilities> laws;
        for (const TComponentUncertainty& c : option.Components) {
            // The code leads back to the input, "C3" to index 2, so the comparison does not depend
            // on the order of the results.
            const int index = std::stoi(c.Component->Code.str().substr(1)) - 1;
            std::vector<Scores> given;
            Scores median{};
            for (int a = 0; a < assessors; ++a) {
                given.push_back(s[static_cast<std::size_t>(a)][0][static_cast<std::size_t>(index)]);
            }
            for (std::size_t k = 0; k < 5; ++k) {
                std::vector<int> values;
                for (const Scores& g : given) {
                    values.push_back(g[k]);
                }
                // The median is taken per criterion over the scores as given, before any widening.
                median[k] = MedianScore(values);
            }
            int lo = 0;
            int hi = 0;
            const TBandProbabilities p = EnumerateComponent(given, spread, lo, hi);
            for (std::size_t b = 1; b <= 11; ++b) {
                // The two sides add the same terms in different orders, so they agree up to
                // rounding and not bit for bit.
                EXPECT_NEAR(c.BandP[b], p[b], 1e-9) << "band " << b;
            }
            EXPECT_EQ(c.ESMin, lo);
            EXPECT_EQ(c.ESMax, hi);
            // A higher ES cannot have a lower band, so the bands of the two extreme scores are the
            // extreme bands.
            EXPECT_EQ(c.BandMin, Band(lo));
            EXPECT_EQ(c.BandMax, Band(hi));
            // The single figure comes from the medians, so the spread does not move it.
            EXPECT_EQ(c.ES, median[0] * median[1] * (median[2] + median[3] + median[4]));
            // Keeps the enumerated probabilities and not the engine's, so the counts below are
            // also checked independently.
            laws.push_back(p);
        }
        const auto counts = EnumerateCounts(laws);
        for (std::size_t b = 1; b <= 11; ++b) {
            double expected = 0;
            for (std::size_t k = 0; k < counts[b].size(); ++k) {
                // The mean count is each possible count times its probability, summed.
                expected += static_cast<double>(k) * counts[b][k];
            }
            EXPECT_NEAR(option.Expected[b], expected, 1e-9) << "band " << b;
            EXPECT_EQ(option.P5[b], Quantile(counts[b], 0.05)) << "band " << b;
            EXPECT_EQ(option.P95[b], Quantile(counts[b], 0.95)) << "band " << b;
        }
    }
}

TEST(Uncertainty, SpreadIsClippedAndZeroSpreadIsSure)
{
    // A1 4 with spread 1 may be 3 or 4 only; B1 1 may be 1 or 2.
    const TScoreDistribution a1 = ScoreDistribution(1, {4}, 1);
    EXPECT_EQ(a1.Values, (std::vector<int>{3, 4}));
    EXPECT_DOUBLE_EQ(a1.P[0], 0.5);
    // Two voters hold half each. The 0 widens to three values, 1/2 / 3 = 1/6 each; the 3 loses 4
    // to the limit and keeps two values at 1/4 each, of which index 3 is the value 2.
    const TScoreDistribution a2 = ScoreDistribution(2, {0, NotFilled, 3}, 1);
    EXPECT_EQ(a2.Values, (std::vector<int>{-1, 0, 1, 2, 3}));
    EXPECT_DOUBLE_EQ(a2.P[0], 1.0 / 6);
    EXPECT_DOUBLE_EQ(a2.P[3], 0.25);
    // A hand-made file's score far out of range stays as the report scores it.
    EXPECT_EQ(ScoreDistribution(3, {7}, 1).Values, (std::vector<int>{7}));
    EXPECT_TRUE(ScoreDistribution(3, {NotFilled}, 1).Values.empty());

    // The first component scores -108, band 1, and the second scores 0, band 6.
    const auto panel = MakePanel({{{{4, -3, 3, 3, 3}, {0, 2, 1, 1, 1}}}});
    const auto result = AssessmentUncertainty(Raw(panel), 0);
    for (const TComponentUncertainty& c : result[0].Components) {
        // One assessor and no spread leave a single outcome, so the lowest and highest scores meet
        // and the band is certain.
        EXPECT_EQ(c.ESMin, c.ES);
        EXPECT_EQ(c.ESMax, c.ES);
        EXPECT_DOUBLE_EQ(c.Certainty(), 1.0);
    }
    // Even the low quantile of a certain count is the count itself.
    EXPECT_EQ(result[0].P5[1], 1);
    EXPECT_EQ(result[0].P95[6], 1);
}

TEST(Uncertainty, LeastHarmRule)
{
    using C = std::array<int, 12>;
    // Bands that are not listed count zero components.
    auto counts = [](std::initializer_list<std::pair<int, int>> Set) {
        C c{};
        for (const auto& [band, n] : Set) {
            c[static_cast<std::size_t>(band)] = n;
        }
        return c;
    };
    // Bands: 1 -E .. 5 -A, 6 N, 7 A .. 11 E.
    EXPECT_TRUE(LeastHarmBefore(counts({{1, 0}, {2, 5}}), counts({{1, 1}})));
    EXPECT_TRUE(LeastHarmBefore(counts({{2, 1}, {5, 9}}), counts({{2, 2}})));
    // With the negative bands equal, the best positive band decides and more is better: one "E"
    // goes before five "D".
    EXPECT_TRUE(LeastHarmBefore(counts({{5, 1}, {11, 1}}), counts({{5, 1}, {10, 5}})));
    EXPECT_TRUE(LeastHarmBefore(counts({{7, 2}}), counts({{7, 1}, {6, 9}})));
    // "N" takes no part. Neither option goes before the other in this pair of checks, which makes
    // them a tie.
    EXPECT_FALSE(LeastHarmBefore(counts({{6, 3}}), counts({{6, 1}})));
    EXPECT_FALSE(LeastHarmBefore(counts({{6, 1}}), counts({{6, 3}})));
}

namespace
{

/// Exact rank odds of every option by walking every joint band outcome of all options.
std::vector<std::vector<double>> EnumerateRanks(const std::vector<TOptionUncertainty>& Options)
{
    const std::size_t n = Options.size();
    // First index the option, second the number of options that are better than it, so 0 is the
    // first rank.
    std::vector<std::vector<double>> odds(n, std::vector<double>(n, 0.0));
    // All components of all options go into one list, each with its option's index, so a single
    // recursion covers every joint outcome.
    std::vector<std::pair<std::size_t, const TBandProbabilities*>> all;
    for (std::size_t o = 0; o < n; ++o) {
        for (const auto& c : Options[o].Components) {
            all.push_back({o, &c.BandP});
        }
    }
    std::vector<std::array<int, 12>> counts(n);
    std::function<void(std::size_t, double)> walk = [&](std::size_t i, double weight) {
        if (i == all.size()) {
            for (std::size_t o = 0; o < n; ++o) {
                std::size_t better = 0;
                for (std::size_t q = 0; q < n; ++q) {
                    // Plainly: the first band where they differ, in the rule's order.
                    for (const int b : {1, 2, 3, 4, 5, -11, -10, -9, -8, -7}) {
                        // The sign only tells the direction, so it is removed to get the band.
                        const auto a = static_cast<std::size_t>(std::abs(b));
                        if (counts[q][a] != counts[o][a]) {
                            // For a positive b the option with fewer is better, for a negative b
                            // the one with more. Both sides of the comparison turn over together,
                            // so one expression serves for the two directions.
                            better += (b > 0) == (counts[q][a] < counts[o][a]) ? 1 : 0;
                            // The first band that differs decides; later bands must not be looked
                            // at.
                            break;
                        }
                    }
                }
                // Tied options count no one better among themselves and share a rank. Each
                // option's row adds up to 1, but the odds of one rank over all options need not.
                odds[o][better] += weight;
            }
            return;
        }
        for (std::size_t b = 1; b <= 11; ++b) {
            if ((*all[i].second)[b] > 0) {
                ++counts[all[i].first][b];
                walk(i + 1, weight * (*all[i].second)[b]);
                --counts[all[i].first][b];
            }
        }
    };
    walk(0, 1.0);
    return odds;
}

} // namespace

TEST(Uncertainty, MonteCarloAgreesWithExactFigures)
{
    // Three options of two components; the second and third tie often.
    const auto panel = MakePanel({{{{2, -2, 2, 2, 2}, {1, 1, 1, 1, 1}},
                                   {{1, -3, 3, 2, 1}, {3, 1, 2, 1, 1}},
                                   {{1, -3, 3, 2, 1}, {3, 1, 1, 2, 1}}}});
    const auto exact = AssessmentUncertainty(Raw(panel), 1);
    // Runs, seed and threads, in that order.
    const TRankSettings settings{40000, 7, 1};
    const TRankAcceptability mc = RankAcceptability(exact, settings);
    const auto odds = EnumerateRanks(exact);
    ASSERT_EQ(mc.Runs, 40000);
    for (std::size_t o = 0; o < 3; ++o) {
        double sum = 0;
        for (std::size_t r = 0; r < 3; ++r) {
            sum += mc.Probability[o][r];
            // Within four standard errors, and a little more where the error is near zero.
            EXPECT_NEAR(mc.Probability[o][r], odds[o][r], 4 * mc.StdError[o][r] + 2e-3)
                << "option " << o << " rank " << r + 1;
        }
        // Every run gives an option exactly one rank, so its row adds up to 1 apart from rounding.
        EXPECT_NEAR(sum, 1.0, 1e-12);
        for (std::size_t b = 1; b <= 11; ++b) {
            double variance = 0;
            for (const auto& c : exact[o].Components) {
                // Whether a component falls in the band is a yes-or-no draw with variance p(1 -
                // p), and for independent components the variances add. Divided by the number of
                // runs this gives the squared standard error of the mean count.
                variance += c.BandP[b] * (1 - c.BandP[b]);
            }
            EXPECT_NEAR(mc.MeanCount[o][b], exact[o].Expected[b],
                        4 * std::sqrt(variance / mc.Runs) + 1e-12)
                << "option " << o << " band " << b;
        }
    }
}

TEST(Uncertainty, SameSeedSameFiguresOnAnyThreadCount)
{
    std::mt19937 random(5);
    std::vector<std::vector<Scores>> options(6);
    for (auto& option : options) {
        for (int i = 0; i < 40; ++i) {
            Scores s{};
            for (int k = 1; k <= 5; ++k) {
                s[static_cast<std::size_t>(k - 1)] = RandomScore(random, k);
            }
            option.push_back(s);
        }
    }
    const auto panel = MakePanel({options});
    const auto exact = AssessmentUncertainty(Raw(panel), 1);
    // An odd number of runs leaves a short last block.
    const TRankAcceptability one = RankAcceptability(exact, {1001, 42, 1});
    const TRankAcceptability many = RankAcceptability(exact, {1001, 42, 7});
    const TRankAcceptability other = RankAcceptability(exact, {1001, 43, 7});
    // Compared exactly and not within a tolerance: the number of threads must not alter even the
    // last bit.
    EXPECT_EQ(one.Probability, many.Probability);
    EXPECT_EQ(one.MeanCount, many.MeanCount);
    // Another seed must give other figures; otherwise the two equal results above would also fit a
    // seed that is ignored.
    EXPECT_NE(one.Probability, other.Probability);
    for (const auto& row : one.Probability) {
        double sum = 0;
        for (const double p : row) {
            sum += p;
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
}

TEST(Panel, MismatchNamesBothFilesTheOptionAndTheComponent)
{
    // The second option has no components, so an empty list is compared as well.
    const std::vector<std::vector<Scores>> base = {{{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}, {}};
    const struct {
        const char* what;
        std::function<void(TEIA&)> change;
        std::string message;
    } cases[] = {
        {"same", [](TEIA&) {}, ""},
        {"option title", [](TEIA& E) { E.Options.Items(1)->Title = "Tunnel"; },
         R"(b.orn: option 2 is OP2 "Tunnel" where a.orn has OP2 "Option 2")"},
        {"option missing", [](TEIA& E) { E.Options.Remove(1); },
         R"(b.orn: option 2 (OP2 "Option 2") of a.orn is missing)"},
        {"option added", [](TEIA& E) { E.Options.Add(new TOption); },
         R"(b.orn: option 3 ("") is not in a.orn)"},
        {"component type",
         [](TEIA& E) { E.Options.Items(0)->Components.Items(1)->CompType = ctSC; },
         R"(b.orn: option OP1 "Option 1", component 2 is SC C2 "Component 2" where a.orn has BE C2 "Component 2")"},
        {"component missing", [](TEIA& E) { E.Options.Items(0)->Components.Remove(1); },
         R"(b.orn: option OP1 "Option 1", component 2 (BE C2 "Component 2") of a.orn is missing)"},
        {"component code", [](TEIA& E) { E.Options.Items(0)->Components.Items(0)->Code = "PC1"; },
         R"(b.orn: option OP1 "Option 1", component 1 is PC PC1 "Component 1" where a.orn has PC C1 "Component 1")"},
        // Scores and descriptions may differ: that is what a panel is for.
        {"scores", [](TEIA& E) { E.Options.Items(0)->Components.Items(0)->Scores[2] = NotFilled; },
         ""},
    };
    for (const auto& c : cases) {
        // Built again for each case, so that one change does not carry over into the next.
        auto panel = MakePanel({base, base});
        c.change(*panel[1]);
        // The first file is the reference, and the message describes the second in terms of it.
        EXPECT_EQ(PanelMismatch(*panel[0], "a.orn", *panel[1], "b.orn"), c.message) << c.what;
    }
}

TEST(Panel, AgreementAndConsensus)
{
    // Three assessors of one component; the third leaves A2 empty.
    const auto panel = MakePanel({{{{3, -2, 2, 2, 2}, {1, 1, 1, 1, 1}}},
                                  {{{4, -3, 3, 3, 2}, {1, 1, 1, 1, 1}}},
                                  {{{2, NotFilled, 2, 1, 2}, {1, 1, 1, 1, 1}}}});
    const auto agreement = PanelAgreement(Raw(panel));
    ASSERT_EQ(agreement.size(), 1u);
    const TComponentAgreement& first = agreement[0].Components[0];
    // The assessor without A2 has no ES and no band, so only two are counted.
    EXPECT_EQ(first.Assessors, 2);
    // Medians 3, -2 or -3 -> -2 (nearer to zero), 2, 2, 2: ES -36, "-D"; the assessors
    // give -36 ("-D") and -96 ("-E").
    EXPECT_EQ(first.SameBand, 1);
    EXPECT_EQ(first.BandMin, 1);
    EXPECT_EQ(first.BandMax, 2);
    // The span counts the bands from lowest to highest with both ends included: 2 - 1 + 1.
    EXPECT_EQ(first.Span(), 2);
    // The third assessor's filled scores still count here: the 2 for A1 and the 1 for B2 are his.
    // Only the empty A2 is left out.
    EXPECT_EQ(first.Min, (std::array<int, 5>{2, -3, 2, 1, 2}));
    EXPECT_EQ(first.Max, (std::array<int, 5>{4, -2, 3, 3, 2}));
    const TComponentAgreement& second = agreement[0].Components[1];
    EXPECT_EQ(second.SameBand, 3);
    EXPECT_EQ(second.Span(), 1);
    const auto disputed = MostDisputed(agreement, 20);
    // The second component, on which all three agree, is not in the list although there is room
    // for 20.
    ASSERT_EQ(disputed.size(), 1u);
    // The entry points into the agreement list, so that list must outlive it.
    EXPECT_EQ(disputed[0].Agreement, &first);

    // Set on the first file alone, to show that the consensus takes its description from there.
    panel[0]->Options.Items(0)->Description = {"first file's words"};
    TEIA consensus;
    PanelConsensus(Raw(panel), consensus);
    EXPECT_EQ(consensus.Title.str(), "Dam");
    EXPECT_EQ(consensus.Options.Items(0)->Description, TStrings{"first file's words"});
    const TScores& s = consensus.Options.Items(0)->Components.Items(0)->Scores;
    EXPECT_EQ((std::array<int, 5>{s[1], s[2], s[3], s[4], s[5]}),
              (std::array<int, 5>{3, -2, 2, 2, 2}));
    // The consensus file is an ordinary file: it reads back as it was made.
    TEIA read;
    bool error = false;
    // Written to memory and read back, so the round trip needs no file on disk.
    read.LoadFromBytes(consensus.SaveToBytes(), "consensus.orn", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(read.Options.Items(0)->Components.Items(0)->Scores, s);
}

TEST(Uncertainty, LongCountLawKeepsItsPoints)
{
    // Three thousand components: the law drops its negligible ends, the points stay.
    std::mt19937 random(11);
    std::vector<double> p;
    for (int i = 0; i < 3000; ++i) {
        p.push_back(static_cast<double>(random() % 1000) / 1000.0);
    }
    std::vector<double> full(p.size() + 1, 0.0);
    // Before any component is added, a count of zero is certain.
    full[0] = 1.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Runs downwards because full[k - 1] must still hold the value from before this component;
        // upwards, the component would be counted more than once. With a first p of 0.25, {1, 0}
        // becomes {0.75, 0.25}.
        for (std::size_t k = i + 1; k > 0; --k) {
            full[k] = full[k] * (1 - p[i]) + full[k - 1] * p[i];
        }
        // A count of zero has no lower neighbour to draw from. It is updated last because full[1]
        // has just used its old value.
        full[0] *= 1 - p[i];
    }
    const std::vector<double> law = CountLaw(p);
    double sum = 0;
    for (std::size_t k = 0; k < law.size(); ++k) {
        sum += law[k];
        // Index k means the same count in both laws, so dropping the ends must not shift the
        // points between them.
        EXPECT_NEAR(law[k], full[k], 1e-12) << k;
    }
    // What the law leaves out may amount to no more than 1e-9 in all.
    EXPECT_NEAR(sum, 1.0, 1e-9);
    for (const double level : {0.05, 0.5, 0.95}) {
        // The quantiles must be the same whole numbers as those of the full law, in the middle as
        // well as near both ends.
        EXPECT_EQ(CountQuantile(law, level), Quantile(full, level)) << level;
    }
}
