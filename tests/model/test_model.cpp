/*
 * Exercises the assessment model from its smallest parts upward: bounded text fields and
 * description lines, component memory, scoring, list order, ownership and copying, then the check
 * for missing scores. Components are built on the heap, scored with a five-number array and handed
 * to a list that destroys them, so tests keep raw pointers only while the list lives. The order
 * tests run a fast or bulk placement beside a plain reference and compare titles, which tell
 * components with equal codes apart. Shell hooks and the destruction log are global state, set for
 * a stretch of a test and cleared again.
 */
#include "model/eiadef.h"
#include "model/shell.h"

#include "tests/sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace orna;

namespace
{

// An empty title falls back to the code, so this helper cannot make a component that has a code
// but no title; a test that needs one builds it by hand. The caller owns the result until a list
// takes it.
TComponent* MakeComp(TCompType type, const std::string& code, const std::string& title = {})
{
    auto* c = new TComponent(type);
    c->Code = code;
    c->Title = title.empty() ? code : title;
    return c;
}

std::vector<std::string> Codes(const TCompList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        out.push_back(list.Items(i)->Code.str());
    }
    return out;
}

std::vector<std::string> Titles(const TCompList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        out.push_back(list.Items(i)->Title.str());
    }
    return out;
}

// Scores is indexed from 1 and the array from 0, so {4, 3, 2, 1, 1} puts 4 in Scores[1] and the
// last 1 in Scores[5]. NotFilled may be passed to leave a gap.
void SetScores(TComponent& c, std::array<int, 5> s)
{
    for (int i = 1; i <= 5; ++i) {
        c.Scores[i] = s[static_cast<std::size_t>(i - 1)];
    }
}

/// Records what reaches the shell.
struct RecordingHooks : TShellHooks {
    std::vector<std::string> events;
    void ProgressStart(int Max) override { events.push_back("start " + std::to_string(Max)); }
    void ProgressStep() override { events.push_back("step"); }
    void ProgressEnd() override { events.push_back("end"); }
    void ShowError(const std::string& Text) override { events.push_back("error " + Text); }
};

// Routes shell calls to the given hooks for one scope. The destructor sets null rather than the
// earlier hooks, so guards must not be nested, and the hooks object has to outlive the guard.
struct HooksGuard {
    explicit HooksGuard(TShellHooks* h) { SetShellHooks(h); }
    ~HooksGuard() { SetShellHooks(nullptr); }
};

} // namespace

TEST(Component, NewComponentIsEmptyAndUnscored)
{
    TComponent c(ctSC);
    EXPECT_EQ(c.CompType, ctSC);
    EXPECT_TRUE(c.Title.empty());
    EXPECT_TRUE(c.Code.empty());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(c.Scores[i], NotFilled);
    }
    EXPECT_FALSE(c.IsFilled());
    SetScores(c, {1, 2, 3, 1, 2});
    EXPECT_TRUE(c.IsFilled());
    // Takes one score back out of a full set: a single gap is enough to make the component
    // unfilled.
    c.Scores[4] = NotFilled;
    EXPECT_FALSE(c.IsFilled());
}

TEST(Component, BoundedFieldsCutWhateverIsStored)
{
    TComponent c;
    // The 150 kept characters are all x, so a title that held any of "tail" would show that the
    // cut was made at the wrong end.
    c.Title = std::string(200, 'x') + "tail";
    c.Code = "ABCDEFGHIJKL";
    EXPECT_EQ(c.Title.size(), 150u);
    EXPECT_EQ(c.Title.view(), std::string(150, 'x'));
    EXPECT_EQ(c.Code.view(), "ABCDEFGH");
    TOption o;
    o.Title = std::string(151, 'o');
    o.Code = "OPTION-CODE";
    EXPECT_EQ(o.Title.size(), 150u);
    EXPECT_EQ(o.Code.view(), "OPTION-C");
    TEIA e;
    e.Title = std::string(300, 'e');
    e.Code = "123456789";
    EXPECT_EQ(e.Title.size(), 150u);
    EXPECT_EQ(e.Code.view(), "12345678");
}

TEST(Component, TitlesOfEveryLengthSurviveCopyMoveAndReassignment)
{
    // Short titles live inside the field, longer ones in a buffer of their own; each
    // length must read back through every way a title is set.
    for (const std::size_t n : {0u, 1u, 54u, 55u, 56u, 57u, 149u, 150u, 151u, 400u}) {
        std::string text(n, 'x');
        for (std::size_t i = 0; i < n; ++i) {
            text[i] = static_cast<char>('a' + i % 26);
        }
        // The expected text is the first 150 characters, so lengths 151 and 400 must both read
        // back as 150. The repeating alphabet makes a shifted or partly copied text differ, which
        // a run of one letter would hide.
        const std::string want = text.substr(0, 150);
        TTitle title = text;
        EXPECT_EQ(title.view(), want) << n;
        TTitle copy = title;
        EXPECT_EQ(copy.view(), want) << n;
        TTitle moved = std::move(copy);
        EXPECT_EQ(moved.view(), want) << n;
        // The target already holds a short, a middling or a full title, so the assignments replace
        // text of one length with another in both directions, and each must drop the old text
        // completely.
        for (const std::size_t other : {3u, 60u, 150u}) {
            TTitle t = std::string(other, '#');
            t = title;
            EXPECT_EQ(t.view(), want) << n << " over " << other;
            t = std::string(other, '#');
            EXPECT_EQ(t.view(), std::string(other, '#')) << n << " then " << other;
        }
        // A title set from part of itself.
        TTitle self = text;
        // The source view points into the field being assigned, so the field must not overwrite or
        // release its text before reading it. For n = 400 the stored text has 150 characters, the
        // cut starts at 133, and the last 17 remain.
        self = self.view().substr(n / 3);
        EXPECT_EQ(self.view(), want.substr(std::min(n / 3, want.size()))) << n;
        TComponent from;
        from.Title = text;
        TComponent to;
        to.Title = "old";
        to.Assign(from);
        EXPECT_EQ(to.Title.view(), want) << n;
    }
}

TEST(Component, DescriptionLinesReadBackThroughGrowthCopyAndMove)
{
    // The lines share one block that push_back regrows; a line appended from the block
    // itself, empty lines and a long description must all survive it.
    TLines lines;
    TStrings want;
    for (int i = 0; i < 300; ++i) {
        std::string line = i % 7 == 3
                               ? std::string()
                               : std::string(static_cast<std::size_t>(i % 90), char('a' + i % 26));
        if (i % 11 == 5) {
            line = std::string(lines[static_cast<std::size_t>(i / 2)]);
            lines.push_back(lines[static_cast<std::size_t>(i / 2)]);
        } else {
            lines.push_back(line);
        }
        want.push_back(line);
    }
    EXPECT_EQ(lines.Strings(), want);
    EXPECT_TRUE(lines == want);
    TLines copy = lines;
    EXPECT_TRUE(copy == lines);
    TLines moved = std::move(copy);
    EXPECT_EQ(moved.Strings(), want);
    // The target here has just been moved from, so this shows that such an object can be assigned
    // again. The next assignment goes through a reference to the same object and must leave its
    // lines intact.
    copy = moved;
    const TLines& same = copy;
    copy = same;
    EXPECT_EQ(copy.Strings(), want);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy == lines);
    // An empty string is a line of its own: the count becomes 1, which differs from a description
    // with no lines.
    copy.push_back("");
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(TLines({"a", "b"}).Strings(), (TStrings{"a", "b"}));
}

TEST(ComponentMemory, AFreedComponentIsPoisonedUnderAddressSanitizer)
{
    if (!ORNA_TEST_ADDRESS_SANITIZED) {
        GTEST_SKIP() << "only AddressSanitizer sees poisoned memory";
    }
    // In this style the death test runs the test program afresh for the child process instead of
    // continuing from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Components come from slabs, not from the heap AddressSanitizer watches; their
    // slots must be poisoned all the same.
    EXPECT_DEATH(
        {
            TComponent* volatile c = new TComponent(ctBE);
            delete c;
            std::exit(*reinterpret_cast<volatile char*>(&c->CompType));
        },
        "use-after-poison");
    // The pointer itself is volatile, so the second delete has to load it again. The destructor is
    // virtual, and finding it means reading the freed object, which is where the poison is hit.
    EXPECT_DEATH(
        {
            TComponent* volatile c = new TComponent(ctBE);
            delete c;
            delete c;
        },
        "use-after-poison");
    // So do description blocks, carved at 16-byte steps beside each other: a freed one
    // is poisoned, and no more than it.
    {
        // Two small descriptions are alive together when one is cleared. Reading the other
        // afterwards would stop the program if the poison reached past the freed block.
        TLines freed{"freed"};
        TLines kept{"kept"};
        freed.clear();
        EXPECT_EQ(kept[0], "kept");
    }
    // The address is taken before clear, since afterwards the line can no longer be asked for.
    // Reading through it must be reported even though the TLines object itself is still alive.
    EXPECT_DEATH(
        {
            TLines freed{"freed"};
            const char* volatile text = freed[0].data();
            freed.clear();
            std::exit(*text);
        },
        "use-after-poison");
    // Many slabs freed and carved again.
    for (int round = 0; round < 2; ++round) {
        // The vector dies at the end of each round and frees its 40000 components, so the second
        // round can be given slots and blocks that were poisoned before. Any poison left on a
        // reissued slot would stop the program at the first write.
        std::vector<std::unique_ptr<TComponent>> many;
        for (int i = 0; i < 40000; ++i) {
            many.push_back(std::make_unique<TComponent>(ctEO));
            many.back()->Title = std::string(static_cast<std::size_t>(i % 151), 't');
            many.back()->Description = {std::string(static_cast<std::size_t>(i % 300), 'd')};
        }
        // 39999 % 151 is 135, so the last title must have 135 characters.
        EXPECT_EQ(many[39999]->Title.size(), 39999u % 151);
    }
}

// The leak checker turns a leak into a failing exit code, so exit code 0 is the real check here.
// The component is held by a static pointer and never deleted: it is still reachable at exit, and
// its texts must count as reachable through it.
TEST(ComponentMemory, TheTextsOfComponentsHeldAtTheEndAreNoLeaks)
{
    if (!ORNA_TEST_ADDRESS_SANITIZED) {
        GTEST_SKIP() << "only the leak checker of AddressSanitizer builds";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The leak checker must see the pointers a component in a slab holds into the heap,
    // or it reports the texts of every component still in use when the program ends.
    EXPECT_EXIT(
        {
            static TComponent* held = new TComponent(ctPC);
            held->Title = std::string(140, 'h');
            held->Description = {std::string(300, 'd')};
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Scoring, EnvironmentalScoreAndBand)
{
    // The scores stand in the order A1, A2, B1, B2, B3, and the expected value is A1 * A2 * (B1 +
    // B2 + B3). For {4, -1, 2, 2, 1} that is 4 * -1 * 5 = -20, band -C. A zero in either A score
    // gives 0 and band N.
    struct Case {
        std::array<int, 5> scores;
        int es;
        const char* band;
    };
    const Case cases[] = {
        {{4, -3, 3, 3, 3}, -108, "-E"}, {{4, 3, 3, 3, 3}, 108, "E"},
        {{0, 3, 3, 3, 3}, 0, "N"},      {{4, 0, 3, 2, 1}, 0, "N"},
        {{3, 1, 1, 1, 1}, 9, "A"},      {{2, 1, 2, 2, 1}, 10, "B"},
        {{2, 3, 1, 1, 1}, 18, "B"},     {{1, 1, 1, 1, 1}, 3, "A"},
        {{4, -1, 2, 2, 1}, -20, "-C"},  {{3, -3, 1, 1, 2}, -36, "-D"},
        {{4, -2, 3, 3, 3}, -72, "-E"},  {{4, 2, 3, 3, 3}, 72, "E"},
        {{1, -1, 1, 1, 1}, -3, "-A"},   {{2, -3, 1, 1, 1}, -18, "-B"},
    };
    for (const Case& k : cases) {
        TComponent c;
        SetScores(c, k.scores);
        EXPECT_EQ(ComponentES(c), k.es);
        EXPECT_EQ(RangeBand(ComponentES(c)), k.band) << k.es;
    }
    // Band edges on both sides of zero.
    const std::pair<int, const char*> edges[] = {
        {1, "A"},    {9, "A"},    {10, "B"},   {18, "B"},   {19, "C"},  {35, "C"},   {36, "D"},
        {71, "D"},   {72, "E"},   {108, "E"},  {500, "E"},  {-9, "-A"}, {-10, "-B"}, {-19, "-C"},
        {-35, "-C"}, {-36, "-D"}, {-71, "-D"}, {-72, "-E"}, {-1, "-A"}, {-18, "-B"}};
    for (auto [es, band] : edges) {
        EXPECT_EQ(RangeBand(es), band) << es;
    }
    // A missing score has no band at all, which is different from N, the band of a score of 0.
    EXPECT_EQ(RangeBand(NotFilled), "");
}

TEST(Scoring, BandTableSpansTheScoresRanges)
{
    // The table's ends are the lowest and highest ES the criteria's ranges give, and its
    // bands follow one another without a gap, each holding the ES BandIndex puts in it.
    int low[6] = {}, high[6] = {};
    for (int k = 1; k <= TScores::Count; ++k) {
        CriterionRange(k, low[k], high[k]);
    }
    // With the highest B scores at 3 each the sum is 9. The table must then start at 4 * -3 * 9 =
    // -108 and end at 4 * 3 * 9 = 108. The low end also uses the highest A1, because a negative A2
    // makes the product lowest when A1 is largest.
    const int sum = high[3] + high[4] + high[5];
    EXPECT_EQ(RangeBands[1].Low, high[1] * low[2] * sum);
    EXPECT_EQ(RangeBands[BandCount].High, high[1] * high[2] * sum);
    for (int b = 1; b <= BandCount; ++b) {
        const TRangeBand& band = RangeBands[static_cast<std::size_t>(b)];
        // Band 1 has no band before it, so the check for gaps and overlaps starts at band 2.
        if (b > 1) {
            EXPECT_EQ(band.Low, RangeBands[static_cast<std::size_t>(b - 1)].High + 1) << b;
        }
        for (int es : {band.Low, band.High}) {
            // NotFilled is an ordinary int value, so a band end could equal it; in that case the
            // index must be 0 and not the band's own.
            EXPECT_EQ(BandIndex(es), es == NotFilled ? 0 : b) << es;
            EXPECT_EQ(RangeBand(es), BandText(b)) << es;
        }
    }
    // Out-of-range scores of a hand-made file fall in the end bands, whatever their size.
    for (int es : {std::numeric_limits<int>::min(), -109, -500}) {
        EXPECT_EQ(BandIndex(es), 1) << es;
    }
    for (int es : {109, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(BandIndex(es), BandCount) << es;
    }
}

TEST(Scoring, OneMissingScoreLeavesNoScore)
{
    TComponent c;
    // A1 is 0, so the product would be 0 whatever B1 held. The missing B1 must still win and give
    // NotFilled, not a score of 0.
    SetScores(c, {0, 3, 3, 3, 3});
    c.Scores[3] = NotFilled;
    EXPECT_EQ(ComponentES(c), NotFilled);
    EXPECT_EQ(RangeBand(ComponentES(c)), "");
    // Out-of-range scores from a hand-made file are multiplied as they are.
    SetScores(c, {10, 5, 4, 4, 4});
    // 10 * 5 * (4 + 4 + 4) = 600: the scores are not clamped to their ranges first, and the band
    // lookup takes the oversized result.
    EXPECT_EQ(ComponentES(c), 600);
    EXPECT_EQ(RangeBand(600), "E");
}

TEST(Scoring, CriterionTablesAndTypeNames)
{
    const std::pair<int, std::size_t> counts[] = {{0, 0}, {1, 6}, {2, 8}, {3, 4},
                                                  {4, 4}, {5, 4}, {6, 0}};
    for (auto [criterion, n] : counts) {
        // The list starts with an old line to show that the call replaces the content. Criteria 0
        // and 6 do not exist and must leave it empty, not untouched.
        TStrings lines = {"stale"};
        CriterionTexts(criterion, lines);
        EXPECT_EQ(lines.size(), n) << criterion;
    }
    TStrings lines;
    CriterionTexts(2, lines);
    // The texts are compared letter for letter, spelling included. The values run from +3 at index
    // 1 down to -3 at index 7, so index 0 is not a value, and the count of 8 is the seven values
    // plus that line.
    EXPECT_EQ(lines[1], "+3 = Major positive benifit");
    EXPECT_EQ(lines[4], " 0 = No change/status quo");
    EXPECT_EQ(lines[7], "-3 = major dis-benefit or change");

    const std::tuple<int, int, int> ranges[] = {
        {1, 0, 4}, {2, -3, 3}, {3, 1, 3}, {4, 1, 3}, {5, 1, 3}};
    for (auto [criterion, low, high] : ranges) {
        int l = 99, h = 99;
        CriterionRange(criterion, l, h);
        EXPECT_EQ(l, low);
        EXPECT_EQ(h, high);
    }
    // An unknown criterion leaves both outputs as they were, so a caller must set them beforehand
    // if the number may be out of range.
    int l = 7, h = 8;
    CriterionRange(0, l, h);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(h, 8);

    // The same holds for type names: number 4 is past the last type, and the string keeps its old
    // content.
    std::string name = "unchanged";
    CompTypeName(4, name);
    EXPECT_EQ(name, "unchanged");
    CompTypeName(1, name);
    EXPECT_EQ(name, "Biological and ecological components (BE)");
    CompTypeName(3, name);
    EXPECT_EQ(name, "Economical and operational components (EO)");
}

TEST(Order, CodeNumbers)
{
    struct Case {
        const char* text;
        bool number;
        int value;
    };
    // Leading spaces, one sign and leading zeros are accepted, and $ starts a hexadecimal number
    // that takes no sign. Anything after the digits, even a space, makes the text no number. Hex
    // may fill all 32 bits, so $FFFFFFFF reads as -1, while decimal must fit the signed range.
    const Case cases[] = {
        {"1", true, 1},
        {"  12", true, 12},
        {"+7", true, 7},
        {"-3", true, -3},
        {"$1F", true, 31},
        {"$ff", true, 255},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"$", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"1a", false, 0},
        {"1 ", false, 0},
        {"a", false, 0},
        {"-", false, 0},
        {"-$1", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"-2147483649", false, 0},
        {"0000000000000000005", true, 5},
    };
    for (const Case& k : cases) {
        std::int32_t n = 12345;
        EXPECT_EQ(ReadCodeNumber(k.text, n), k.number) << '"' << k.text << '"';
        // The value is compared only on success; these cases promise nothing about n after a
        // failed read.
        if (k.number) {
            EXPECT_EQ(n, k.value) << k.text;
        }
    }
    // The two-letter prefix is skipped and the rest compared, as a number where possible: 2 comes
    // before 10, though as text "10" would come first. Equal numbers answer true and equal texts
    // false, so this is not a strict ordering and must not be given to std::sort as its
    // comparison.
    EXPECT_TRUE(CompareCodeNumbers("PC2", "PC10"));
    EXPECT_FALSE(CompareCodeNumbers("PC10", "PC2"));
    EXPECT_TRUE(CompareCodeNumbers("PC2", "PC2")); // equal numbers stay before
    EXPECT_TRUE(CompareCodeNumbers("PC9", "PCa")); // numbers first
    EXPECT_FALSE(CompareCodeNumbers("PCa", "PC9"));
    EXPECT_TRUE(CompareCodeNumbers("PCa", "PCb"));
    EXPECT_FALSE(CompareCodeNumbers("PCa", "PCa")); // equal texts do not
    EXPECT_TRUE(CompareCodeNumbers("PC", "PCa"));   // empty rest is not a number
}

TEST(Order, AddSortedPlacesEachComponent)
{
    TCompList list;
    const std::pair<TCompType, const char*> added[] = {{ctPC, "PC10"}, {ctPC, "PC2"}, {ctPC, "PC1"},
                                                       {ctBE, "BE3"},  {ctPC, "X"},   {ctPC, "PCa"},
                                                       {ctEO, "EO1"}};
    // The type decides first, PC before BE before EO. Within a type come codes with its prefix and
    // a number, then prefixed codes without one, then all others by text, which is why X follows
    // PCa but stays ahead of BE3.
    for (auto [type, code] : added) {
        list.AddSorted(MakeComp(type, code));
    }
    EXPECT_EQ(Codes(list),
              (std::vector<std::string>{"PC1", "PC2", "PC10", "PCa", "X", "BE3", "EO1"}));

    // The type prefix is case-sensitive and belongs to the component's own type.
    TCompList mixed;
    // On a BE component the code PC1 has no matching prefix, so it is placed by text among the
    // unprefixed codes. Capitals sort before small letters, which puts be2 last.
    mixed.AddSorted(MakeComp(ctBE, "PC1"));
    mixed.AddSorted(MakeComp(ctBE, "be2"));
    mixed.AddSorted(MakeComp(ctBE, "BE9"));
    mixed.AddSorted(MakeComp(ctBE, "B"));
    EXPECT_EQ(Codes(mixed), (std::vector<std::string>{"BE9", "B", "PC1", "be2"}));
}

TEST(Order, EqualCodesNumberedAfterUnprefixedBefore)
{
    TCompList list;
    // The titles show where each newcomer lands among equals: the second PC1 goes behind the
    // first, the second ZZ in front. Adding the same components in another order therefore gives
    // another list.
    list.AddSorted(MakeComp(ctPC, "PC1", "first"));
    list.AddSorted(MakeComp(ctPC, "PC1", "second"));
    list.AddSorted(MakeComp(ctPC, "ZZ", "first zz"));
    list.AddSorted(MakeComp(ctPC, "ZZ", "second zz"));
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"first", "second", "second zz", "first zz"}));
}

namespace
{
// Codes drawn from a small set, so equal codes, equal numbers ("PC1", "PC01", "PC 1"),
// unprefixed and oddly typed items are common.
std::vector<std::pair<TCompType, std::string>> RandomItems(std::mt19937& rng, int n)
{
    static const char* const codes[] = {"PC1", "PC01", "PC 1", "PC2", "PC10", "PC-3", "PC$A",
                                        "PCa", "PC",   "P",    "",    "X",    "ZZ",   "BE1",
                                        "BE2", "BEx",  "SC3",  "EO",  "eo1",  "PC+2"};
    // Both ends of this distribution are included, hence the size minus one; the full size would
    // read past the table.
    std::uniform_int_distribution<int> code(0, std::size(codes) - 1);
    std::uniform_int_distribution<int> type(0, 3);
    std::vector<std::pair<TCompType, std::string>> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(static_cast<TCompType>(type(rng)), codes[code(rng)]);
    }
    return out;
}

// Reads the titles, which the order tests fill with each component's running number. Comparing
// codes instead would miss two components with equal codes that had changed places.
std::vector<std::string> Keys(const TCompList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        out.push_back(list.Items(i)->Title.str());
    }
    return out;
}
} // namespace

TEST(Order, FastPlacementMatchesTheLinearScan)
{
    std::mt19937 rng(20261230);
    for (int round = 0; round < 300; ++round) {
        // Runs hold 1 to 60 items, so one-element lists are covered as well as longer ones. The
        // fixed seed makes a failing round repeatable.
        const auto items = RandomItems(rng, 1 + round % 60);
        TCompList fast, linear, bulk;
        std::vector<TComponent*> all;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string title = std::to_string(i);
            // Every item is built three times because each list destroys its own components;
            // sharing one pointer would free it more than once. The linear scan is the reference
            // for the other two.
            fast.AddSorted(MakeComp(items[i].first, items[i].second, title));
            linear.AddSortedLinear(MakeComp(items[i].first, items[i].second, title));
            all.push_back(MakeComp(items[i].first, items[i].second, title));
        }
        bulk.AddSortedAll(all);
        ASSERT_EQ(Keys(fast), Keys(linear)) << "round " << round;
        ASSERT_EQ(Keys(bulk), Keys(linear)) << "round " << round;
    }
}

TEST(Order, BulkPlacementOfRunsWithEqualKeysMatchesOneByOne)
{
    struct Case {
        const char* what;
        std::vector<std::pair<TCompType, std::string>> items;
    };
    // In these runs equal keys decide the outcome. PC1, PC01, PC 1, PC+1 and PC$1 all read as the
    // number 1, and SC$FFFFFFFF equals SC-1, so they must queue in order of arrival. Equal
    // unprefixed codes must come out reversed.
    const Case cases[] = {
        {"one code number", {{ctPC, "PC1"}, {ctPC, "PC1"}, {ctPC, "PC1"}, {ctPC, "PC1"}}},
        {"one unprefixed code", {{ctPC, "ZZ"}, {ctPC, "ZZ"}, {ctPC, "ZZ"}, {ctPC, "ZZ"}}},
        {"one number spelt six ways",
         {{ctPC, "PC1"},
          {ctPC, "PC01"},
          {ctPC, "PC 1"},
          {ctPC, "PC+1"},
          {ctPC, "PC$1"},
          {ctPC, "PC1"}}},
        {"-1 in hex and decimal", {{ctSC, "SC$FFFFFFFF"}, {ctSC, "SC-1"}, {ctSC, "SC$ffffffff"}}},
        {"equal prefixed texts and bare prefixes",
         {{ctBE, "BEa"}, {ctBE, "BE"}, {ctBE, "BEa"}, {ctBE, "BE"}, {ctBE, "BEa"}}},
        {"in order but for equal unprefixed codes",
         {{ctPC, "PC1"}, {ctPC, "A"}, {ctPC, "B"}, {ctPC, "B"}, {ctPC, "C"}}},
        {"descending with repeats",
         {{ctEO, "EO3"}, {ctEO, "EO3"}, {ctEO, "EO2"}, {ctEO, "EO2"}, {ctEO, "EO1"}}},
        {"one code on every type",
         {{ctEO, "PC1"}, {ctPC, "PC1"}, {ctBE, "PC1"}, {ctPC, "PC1"}, {ctEO, "PC1"}, {ctSC, ""}}},
        {"empty codes", {{ctPC, ""}, {ctPC, ""}, {ctPC, "P"}, {ctPC, ""}}},
    };
    for (const Case& k : cases) {
        TCompList oneByOne, bulk;
        std::vector<std::unique_ptr<TComponent>> all;
        for (std::size_t i = 0; i < k.items.size(); ++i) {
            const auto& [type, code] = k.items[i];
            oneByOne.AddSorted(MakeComp(type, code, std::to_string(i)));
            all.emplace_back(MakeComp(type, code, std::to_string(i)));
        }
        bulk.AddSortedAll(all);
        // The list takes the components out of the vector and leaves it empty, so ownership has
        // passed over and nothing is deleted twice.
        EXPECT_TRUE(all.empty()) << k.what;
        EXPECT_EQ(Keys(bulk), Keys(oneByOne)) << k.what;
        // A second run joins the list as AddSorted of each would.
        std::vector<std::unique_ptr<TComponent>> more;
        for (std::size_t i = 0; i < k.items.size(); ++i) {
            // The second run takes the same items from last to first, so it meets a filled list in
            // a different order: with four items, i = 0 takes item 3.
            const auto& [type, code] = k.items[k.items.size() - 1 - i];
            oneByOne.AddSorted(MakeComp(type, code, "more " + std::to_string(i)));
            more.emplace_back(MakeComp(type, code, "more " + std::to_string(i)));
        }
        bulk.AddSortedAll(more);
        EXPECT_EQ(Keys(bulk), Keys(oneByOne)) << k.what;
        // After bulk placement the list must still count as sorted, also when it was not empty
        // before.
        EXPECT_TRUE(bulk.KnownSorted()) << k.what;
    }
}

TEST(Order, ListEntriesBehaveAsAVectorThroughGrowthInsertAndErase)
{
    std::mt19937 rng(11);
    // Only the addresses of these ints are used; their values are never set or read.
    int pool[64];
    TPointerArray<int> entries;
    std::vector<int*> model;
    for (int step = 0; step < 5000; ++step) {
        int* item = &pool[rng() % 64];
        // The position may equal the size, so inserting at the very end is covered too. Erasing
        // needs an existing entry, so that branch takes the position modulo the size, and one past
        // the end becomes 0.
        const std::size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
        // Three of the five draws add an entry and one removes one, so the array tends to grow
        // over the 5000 steps and has to enlarge its storage while entries are still being erased.
        switch (rng() % 5) {
        case 0:
        case 1:
            entries.insert(entries.begin() + at, item);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), item);
            break;
        case 2:
            entries.push_back(item);
            model.push_back(item);
            break;
        case 3:
            if (!model.empty()) {
                const std::size_t gone = at % model.size();
                entries.erase(entries.begin() + gone);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(gone));
            }
            break;
        default:
            if (step % 997 == 0) {
                // Moves the array out and back, so later steps also run on storage that has
                // changed hands and on an object that was moved from and refilled.
                TPointerArray<int> moved(std::move(entries));
                entries = std::move(moved);
            }
            break;
        }
        ASSERT_EQ(std::vector<int*>(entries.begin(), entries.end()), model) << "step " << step;
    }
    entries.assign(model.begin(), model.begin() + 3);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.back(), model[2]);
}

TEST(Order, AfterAnInPlaceEditTheListScansAgain)
{
    TCompList fast, linear;
    for (const char* code : {"PC1", "PC2", "PC3", "PC4"}) {
        fast.AddSorted(MakeComp(ctPC, code, code));
        linear.AddSortedLinear(MakeComp(ctPC, code, code));
    }
    // Editing a code in place does not move the component.
    fast.Items(0)->Code = "PC9";
    linear.Items(0)->Code = "PC9";
    // The list cannot see a code changed through Items, so it has to be told. Otherwise it would
    // go on treating PC9, PC2, PC3, PC4 as sorted and could place the next component elsewhere
    // than the scan does.
    fast.MarkUnsorted();
    fast.AddSorted(MakeComp(ctPC, "PC5", "new"));
    linear.AddSortedLinear(MakeComp(ctPC, "PC5", "new"));
    EXPECT_EQ(Keys(fast), Keys(linear));
    // The scan stops at the first component the new one belongs before. PC5 comes before PC9 at
    // index 0, so it goes to the front, although PC2 to PC4 behind it are smaller.
    EXPECT_EQ(Keys(fast).front(), "new");
}

TEST(Order, SortFollowsTheQuicksortSteps)
{
    // Orders of equal keys that only this quicksort gives (worked by hand): three equal
    // unprefixed codes come out reversed, three equal code numbers as c, a, b.
    TCompList unprefixed;
    for (const char* t : {"a", "b", "c"}) {
        // Add appends without placing, so Sort receives exactly a, b, c. AddSorted would already
        // have reordered the equal codes.
        unprefixed.Add(MakeComp(ctPC, "ZZ", t));
    }
    unprefixed.Sort();
    EXPECT_EQ(Titles(unprefixed), (std::vector<std::string>{"c", "b", "a"}));

    TCompList numbered;
    for (const char* t : {"a", "b", "c"}) {
        numbered.Add(MakeComp(ctPC, "PC1", t));
    }
    numbered.Sort();
    EXPECT_EQ(Titles(numbered), (std::vector<std::string>{"c", "a", "b"}));

    TCompList two;
    two.Add(MakeComp(ctPC, "ZZ", "a"));
    two.Add(MakeComp(ctPC, "ZZ", "b"));
    two.Sort();
    EXPECT_EQ(Titles(two), (std::vector<std::string>{"b", "a"}));

    // Distinct keys in any order come out in list order.
    std::mt19937 rng(7);
    std::vector<int> numbers(200);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), rng);
    TCompList big;
    for (int n : numbers) {
        big.Add(MakeComp(ctSC, "SC" + std::to_string(n)));
    }
    // Added last but first by type, this component must move to index 0. That leaves SC1 to SC200
    // at indexes 1 to 200, so index and number agree in the loop below.
    big.Add(MakeComp(ctPC, "PC5"));
    big.Sort();
    EXPECT_EQ(big.Items(0)->Code.view(), "PC5");
    for (int i = 1; i < big.Count(); ++i) {
        EXPECT_EQ(big.Items(i)->Code.str(), "SC" + std::to_string(i));
    }
    // A sorted list takes the fast path again and agrees with the scan.
    TCompList check;
    for (int i = 0; i < big.Count(); ++i) {
        check.AddSortedLinear(MakeComp(big.Items(i)->CompType, big.Items(i)->Code.str()));
    }
    EXPECT_EQ(Codes(check), Codes(big));
}

namespace
{
// The destructor below uses this without a check, so it must point to a live vector whenever a
// LoggedComponent dies. Set it before building any and clear it after the last is gone.
std::vector<std::string>* gDestroyed = nullptr;
struct LoggedComponent : TComponent {
    // Code is still readable here, because the base part is destroyed only after this body. The
    // lists delete through TComponent pointers and reach this destructor because it is virtual.
    ~LoggedComponent() override { gDestroyed->push_back(Code.str()); }
};
} // namespace

TEST(Ownership, ListsDestroyFromTheLastToTheFirst)
{
    std::vector<std::string> destroyed;
    gDestroyed = &destroyed;
    {
        TCompList list;
        for (const char* code : {"PC1", "PC2", "PC3"}) {
            auto* c = new LoggedComponent;
            c->Code = code;
            list.AddSorted(c);
        }
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"PC3", "PC2", "PC1"}));
    destroyed.clear();
    {
        TEIA eia;
        for (int o = 0; o < 2; ++o) {
            auto* option = new TOption;
            auto* c = new LoggedComponent;
            c->Code = "O" + std::to_string(o);
            option->Components.AddSorted(c);
            eia.Options.Add(option);
        }
        // Removing an option destroys it at once together with its components, so O0 is logged
        // here, and O1 only when the whole assessment goes out of scope.
        eia.Options.Remove(0);
        EXPECT_EQ(destroyed, (std::vector<std::string>{"O0"}));
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"O0", "O1"}));
    gDestroyed = nullptr;
    TOptionList options;
    // An index outside the list, here 0 on an empty one and -1 below, must throw instead of
    // reading past the entries.
    EXPECT_THROW(options.Items(0), EListError);
    TCompList comps;
    EXPECT_THROW(comps.Items(-1), EListError);
}

TEST(Ownership, AssignIsADeepCopyKeepingTheSourceOrder)
{
    TEIA source;
    source.Title = "Dam";
    source.Code = "E1";
    source.Description = {"one", "two"};
    for (int o = 0; o < 3; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Description = {"d"};
        // Appended out of order: Assign must not sort.
        option->Components.Add(MakeComp(ctEO, "EO1"));
        option->Components.Add(MakeComp(ctPC, "PC1"));
        SetScores(*option->Components.Items(1), {1, 1, 1, 1, 1});
        source.Options.Add(option);
    }
    TEIA copy;
    // The target starts with an option of its own, which Assign must replace and not keep beside
    // the three copied ones. The progress count below stays at 3, so this old option is not
    // counted.
    copy.Options.Add(new TOption);
    RecordingHooks hooks;
    {
        HooksGuard guard(&hooks);
        copy.Assign(source);
    }
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"start 3", "step", "step", "step", "end"}));
    // Comparing the saved bytes covers everything that is saved, at all levels, without listing
    // the fields.
    EXPECT_EQ(copy.SaveToBytes(), source.SaveToBytes());
    EXPECT_EQ(Codes(copy.Options.Items(2)->Components), (std::vector<std::string>{"EO1", "PC1"}));
    // Independent of the source.
    source.Options.Items(0)->Components.Items(1)->Scores[1] = 4;
    source.Options.Items(0)->Title = "changed";
    EXPECT_EQ(copy.Options.Items(0)->Components.Items(1)->Scores[1], 1);
    EXPECT_EQ(copy.Options.Items(0)->Title.view(), "");

    // The option list's own copy counts the options it destroys as well.
    TOptionList target;
    target.Add(new TOption);
    target.Add(new TOption);
    RecordingHooks listHooks;
    {
        HooksGuard guard(&listHooks);
        target.Assign(source.Options);
    }
    // Two old options destroyed plus three copied make 5 steps, unlike the copy of a whole
    // assessment above, which announces only its source's 3.
    EXPECT_EQ(listHooks.events.front(), "start 5");
    EXPECT_EQ(std::count(listHooks.events.begin(), listHooks.events.end(), "step"), 5);
}

TEST(Matrix, FilledWhenEveryComponentIsScored)
{
    TEIA eia;
    // Nothing to score counts as filled: an assessment without options passes, and so does an
    // option without components.
    EXPECT_TRUE(eia.MatrixFilled());
    eia.Options.Add(new TOption);
    EXPECT_TRUE(eia.MatrixFilled());
    auto* c = MakeComp(ctPC, "PC1");
    eia.Options.Items(0)->Components.AddSorted(c);
    EXPECT_FALSE(eia.MatrixFilled());
    EXPECT_FALSE(eia.Options.Items(0)->MatrixFilled());
    // The list stores the pointer it was given, so scoring through c changes the component the
    // matrix check looks at.
    SetScores(*c, {1, 1, 1, 1, 1});
    EXPECT_TRUE(eia.MatrixFilled());
}

TEST(Matrix, NotFilledNamesTheFirstComponentWithoutAllScores)
{
    struct Case {
        std::string OptionCode, OptionTitle, Code, Title;
        std::array<int, 5> Scores;
        const char* Expected;
    };
    // A code names the item if there is one, and a component's title follows in quotes. Without a
    // code the title stands alone, and without either the position does, counted from 1. The
    // option's title South is left out when it has a code. Missing scores are listed in order, so
    // gaps at positions 2 and 5 read A2, B3.
    const Case cases[] = {
        {"OP2",
         "South",
         "PC3",
         "Water quality",
         {2, NotFilled, 1, 1, NotFilled},
         "Option OP2, component PC3 \"Water quality\" has no score for A2, B3"},
        {"OP2",
         "South",
         "PC3",
         "",
         {NotFilled, NotFilled, NotFilled, NotFilled, NotFilled},
         "Option OP2, component PC3 has no score for A1, A2, B1, B2, B3"},
        {"",
         "South",
         "",
         "Fish",
         {1, 1, 1, 1, NotFilled},
         "Option \"South\", component \"Fish\" has no score for B3"},
        {"",
         "",
         "",
         "",
         {NotFilled, 1, 1, 1, 1},
         "Option number 2, component number 2 has no score for A1"},
    };
    for (const Case& c : cases) {
        TEIA eia;
        auto* first = new TOption;
        first->Code = "OP1";
        eia.Options.Add(first);
        auto* scored = MakeComp(ctPC, "PC1", "scored");
        SetScores(*scored, {1, 1, 1, 1, 1});
        first->Components.AddSorted(scored);
        EXPECT_EQ(NotFilledDetail(eia), "");
        auto* second = new TOption;
        second->Code = c.OptionCode;
        second->Title = c.OptionTitle;
        eia.Options.Add(second);
        auto* full = MakeComp(ctPC, "PC1", "full");
        SetScores(*full, {1, 1, 1, 1, 1});
        second->Components.AddSorted(full);
        // Built by hand because MakeComp would replace an empty title with the code. Its type
        // sorts after PC and before EO, so whatever its code it is component number 2, behind the
        // full one and ahead of the later gap.
        auto* gap = new TComponent(ctSC);
        gap->Code = c.Code;
        gap->Title = c.Title;
        SetScores(*gap, c.Scores);
        second->Components.AddSorted(gap);
        // A later gap is not the first.
        second->Components.AddSorted(MakeComp(ctEO, "EO1", "later"));
        EXPECT_EQ(NotFilledDetail(eia), c.Expected);
    }
}
