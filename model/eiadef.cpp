/*
 * Holds an assessment as a tree of options and their components, keeps the components in order and
 * computes their scores. TEIA owns its options through TOptionList, and each option owns its
 * components through TCompList, so Assign copies deeply and Free deletes. Components are ordered
 * by type and then by code, either one at a time through CompareComponents or in bulk through
 * TPlaceRank, and the two ways must agree. ComponentES turns five criterion scores into one
 * number, which BandIndex places in RangeBands; a component with a missing score stays NotFilled
 * throughout.
 */
#include "model/eiadef.h"

#include "model/shell.h"

#include <algorithm>

namespace orna
{

const std::array<const char*, 4> CompTypeCodes = {"PC", "BE", "SC", "EO"};
const std::array<const char*, 6> CriterionNames = {"", "A1", "A2", "B1", "B2", "B3"};

// The match is exact, including case, and Type keeps its old value when no code fits. The position
// in CompTypeCodes is the type's value, so the two must stay in the same order.
bool CompTypeFromCode(std::string_view Code, TCompType& Type)
{
    for (std::size_t t = 0; t < CompTypeCodes.size(); ++t) {
        if (Code == CompTypeCodes[t]) {
            Type = static_cast<TCompType>(t);
            return true;
        }
    }
    return false;
}

// TComponent

TComponent::TComponent(TCompType Type) : CompType(Type) {}

void TComponent::Assign(const TComponent& Source)
{
    CompType = Source.CompType;
    Title = Source.Title;
    Code = Source.Code;
    Description = Source.Description;
    Scores = Source.Scores;
}

bool TComponent::IsFilled() const
{
    // Scores are numbered from 1, like the criteria.
    for (int i = 1; i <= TScores::Count; ++i) {
        if (Scores[i] == NotFilled) {
            return false;
        }
    }
    return true;
}

// Ordering

bool ReadCodeNumber(std::string_view Text, std::int32_t& Number)
{
    // Leading spaces are skipped, but a trailing space makes the text no number. Number is written
    // only on success.
    std::size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') {
        ++i;
    }
    if (i == Text.size()) {
        return false;
    }
    if (Text[i] == '$') {
        ++i;
        if (i == Text.size()) {
            return false;
        }
        // Hex reads as the 32-bit pattern, so $FFFFFFFF is -1; a ninth significant
        // digit overflows.
        std::uint64_t value = 0;
        for (; i < Text.size(); ++i) {
            const char c = Text[i];
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return false;
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Testing after each digit keeps value far from 64-bit overflow and lets leading zeros
            // pass at no cost.
            if (value > 0xFFFFFFFFu) {
                return false;
            }
        }
        Number = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return true;
    }
    bool negative = false;
    if (Text[i] == '+' || Text[i] == '-') {
        negative = Text[i] == '-';
        ++i;
    }
    if (i == Text.size()) {
        return false;
    }
    std::int64_t value = 0;
    for (; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
        // One more than the largest positive value is let through here, because "-2147483648" is
        // valid; the test after the sign is applied refuses it without the minus.
        if (value > 2147483648LL) {
            return false;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > 2147483647LL) {
        return false;
    }
    Number = static_cast<std::int32_t>(value);
    return true;
}

// Compares what follows the two prefix characters: numbers by value, a number before other text,
// and other text bytewise. Equal numbers such as "PC1" and "PC01" answer true both ways, so this
// is no strict order that std::sort could take; AddSortedAll sorts by TPlaceRank instead.
bool CompareCodeNumbers(std::string_view CodeA, std::string_view CodeB)
{
    // The min keeps substr from throwing on a code shorter than two characters.
    const std::string_view restA = CodeA.substr(std::min<std::size_t>(2, CodeA.size()));
    const std::string_view restB = CodeB.substr(std::min<std::size_t>(2, CodeB.size()));
    std::int32_t a = 0;
    std::int32_t b = 0;
    const bool numberA = ReadCodeNumber(restA, a);
    const bool numberB = ReadCodeNumber(restB, b);
    if (numberA && numberB) {
        return a <= b;
    }
    if (numberA) {
        return true;
    }
    if (numberB) {
        return false;
    }
    return restA < restB;
}

namespace
{
bool HasPrefix(std::string_view Code, const char* Prefix)
{
    return Code.size() >= 2 && Code[0] == Prefix[0] && Code[1] == Prefix[1];
}
} // namespace

// Orders by type first, then codes that carry their type's prefix before those that don't. Among
// PC components this gives "PC2", "PC10", "PCx", "X1". Any change here has to be matched in
// TPlaceRank::Of and PlacedBefore.
bool CompareComponents(const TComponent* Item, const TComponent* NewItem)
{
    if (Item->CompType != NewItem->CompType) {
        return Item->CompType < NewItem->CompType;
    }
    const std::string_view a = Item->Code.view();
    const std::string_view b = NewItem->Code.view();
    // A type value outside the table has no prefix.
    const char* prefix = Item->CompType < CompTypeCodes.size() ? CompTypeCodes[Item->CompType] : "";
    // The test for an empty prefix comes first because HasPrefix reads two characters of it.
    const bool prefixedA = *prefix && HasPrefix(a, prefix);
    const bool prefixedB = *prefix && HasPrefix(b, prefix);
    if (prefixedA && prefixedB) {
        return CompareCodeNumbers(a, b);
    }
    if (prefixedA != prefixedB) {
        return prefixedA;
    }
    return a < b;
}

// TCompList

TCompList::TCompList() : TSortList<TComponent>(&CompareComponents) {}

TCompList::~TCompList()
{
    Free();
}

void TCompList::Remove(int Index)
{
    // The component is deleted while Index still leads to it; Delete then takes its place out of
    // the list.
    delete Items(Index);
    Delete(Index);
}

void TCompList::Free()
{
    while (!m_items.empty()) {
        delete m_items.back();
        m_items.pop_back();
    }
    Clear();
}

void TCompList::Assign(const TCompList& Source)
{
    // The copies go into m_items in the source's order without passing through AddSorted, which is
    // why RecheckOrder follows.
    Free();
    m_items.reserve(static_cast<std::size_t>(Source.Count()));
    for (int i = 0; i < Source.Count(); ++i) {
        auto* copy = new TComponent;
        copy->Assign(*Source.Items(i));
        m_items.push_back(copy);
    }
    RecheckOrder();
}

// Turns a component into a key that sorts as CompareComponents would. Group 0 is a prefixed code
// with a readable number, 1 a prefixed code without one, and 2 any other code. "PC12" of type PC
// gets group 0 and number 12, while "PCx" gets group 1 and the text "x".
TPlaceRank TPlaceRank::Of(const TComponent& C, std::size_t Index)
{
    // A code must fit whole into the packed text; a longer one would be cut and compare wrongly.
    static_assert(TCode::MaxLength <= sizeof(std::uint64_t));
    std::string_view text = C.Code.view();
    TPlaceRank r{C.CompType, 2, 0, 0, 0, Index};
    const char* prefix = C.CompType < CompTypeCodes.size() ? CompTypeCodes[C.CompType] : "";
    if (*prefix && HasPrefix(text, prefix)) {
        text.remove_prefix(2);
        r.group = ReadCodeNumber(text, r.number) ? 0 : 1;
    }
    r.length = static_cast<std::uint8_t>(text.size());
    // Code numbers are ordered by their number alone.
    for (std::size_t i = 0; r.group != 0 && i < sizeof(r.text); ++i) {
        // The first character lands in the highest byte and short texts are padded with zeros, so
        // comparing the integers compares the texts bytewise.
        const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
        r.text = (r.text << 8) | byte;
    }
    return r;
}

// Inserting one after another puts each item after every item it does not come
// before. Between items of equal rank that is run order for equal code numbers
// (the test holds both ways) and reverse run order otherwise (it holds neither
// way). Sorting by rank with that tie rule gives the same list.
bool PlacedBefore(const TPlaceRank& A, const TPlaceRank& B)
{
    if (A.type != B.type) {
        return A.type < B.type;
    }
    if (A.group != B.group) {
        return A.group < B.group;
    }
    if (A.group == 0) {
        // Two components coded "PC1" of type PC at indexes 0 and 1 stay in that order, while two
        // coded "X1" come out as 1, 0 by the last line.
        return A.number != B.number ? A.number < B.number : A.index < B.index;
    }
    // Equal padded bytes: the shorter text is a proper prefix of the other.
    if (A.text != B.text) {
        return A.text < B.text;
    }
    return A.length != B.length ? A.length < B.length : A.index > B.index;
}

// Takes over the components and leaves the vector empty. Sorting in bulk is used only for an empty
// list known to be sorted; otherwise each item is inserted on its own, since existing items have
// no rank here.
void TCompList::AddSortedAll(std::vector<TComponent*>& Components)
{
    if (Count() > 0 || !KnownSorted()) {
        for (TComponent*& c : Components) {
            AddSorted(c);
            // The entry is cleared once the list has the component, so the caller's vector doesn't
            // keep a pointer the list now owns.
            c = nullptr;
        }
        Components.clear();
        return;
    }
    const auto n = Components.size();
    std::vector<TPlaceRank> ranks;
    ranks.reserve(n);
    bool inOrder = true;
    for (std::size_t k = 0; k < n; ++k) {
        ranks.push_back(TPlaceRank::Of(*Components[k], k));
        // Comparing neighbours is enough, as the order is transitive. Input already in order skips
        // the sort.
        inOrder = inOrder && (k == 0 || PlacedBefore(ranks[k - 1], ranks[k]));
    }
    if (inOrder) {
        m_items.assign(Components.begin(), Components.end());
        Components.clear();
        return;
    }
    // The index settles every tie, so no two ranks are equal and it doesn't matter that std::sort
    // is not stable.
    std::sort(ranks.begin(), ranks.end(), PlacedBefore);
    m_items.reserve(n);
    for (const TPlaceRank& r : ranks) {
        m_items.push_back(Components[r.index]);
    }
    Components.clear();
}

void TCompList::AddSortedAll(std::vector<std::unique_ptr<TComponent>>& Components)
{
    std::vector<TComponent*> raw;
    // With the room reserved first, push_back cannot throw between a release and its storing,
    // which would leak the component.
    raw.reserve(Components.size());
    for (auto& c : Components) {
        raw.push_back(c.release());
    }
    Components.clear();
    AddSortedAll(raw);
}

// An empty list counts as filled.
bool TCompList::MatrixFilled() const
{
    for (const TComponent* c : m_items) {
        if (!c->IsFilled()) {
            return false;
        }
    }
    return true;
}

// TOption

void TOption::Assign(const TOption& Source)
{
    Title = Source.Title;
    Code = Source.Code;
    Components.Assign(Source.Components);
    Description = Source.Description;
}

// TOptionList

TOptionList::~TOptionList()
{
    Free();
}

TOption* TOptionList::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) {
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    return m_items[static_cast<std::size_t>(Index)];
}

int TOptionList::Add(TOption* Option)
{
    m_items.push_back(Option);
    return Count() - 1;
}

void TOptionList::Delete(int Index)
{
    // Called only for its range check, which throws EListError before erase could get a bad
    // position. The option itself is not deleted; Remove does that.
    Items(Index);
    m_items.erase(m_items.begin() + Index);
}

void TOptionList::Remove(int Index)
{
    delete Items(Index);
    Delete(Index);
}

void TOptionList::Free()
{
    while (!m_items.empty()) {
        delete m_items.back();
        m_items.pop_back();
    }
}

void TOptionList::Assign(const TOptionList& Source)
{
    // One step for each option freed and one for each copied: replacing 2 options by 3 makes 5
    // steps.
    ProgressStart(Source.Count() + Count());
    while (!m_items.empty()) {
        delete m_items.back();
        m_items.pop_back();
        ProgressStep();
    }
    for (int i = 0; i < Source.Count(); ++i) {
        auto* option = new TOption;
        option->Assign(*Source.Items(i));
        m_items.push_back(option);
        ProgressStep();
    }
    ProgressEnd();
}

bool TOptionList::MatrixFilled() const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (!(*it)->MatrixFilled()) {
            return false;
        }
    }
    return true;
}

// Describes only the first component with missing scores, listing all of its gaps, as in: Option
// A, component PC1 "Dust" has no score for A2, B1. The option's title appears only when its code
// is empty. The result is empty when nothing is missing.
std::string NotFilledDetail(const TEIA& EIA)
{
    // An item by its code and title, or by its place when it has neither.
    auto name = [](std::string_view Code, std::string_view Title, int Index) {
        std::string out(Code);
        if (!Title.empty()) {
            out += (out.empty() ? "\"" : " \"") + std::string(Title) + '"';
        }
        return out.empty() ? "number " + std::to_string(Index + 1) : out;
    };
    for (int o = 0; o < EIA.Options.Count(); ++o) {
        const TOption& option = *EIA.Options.Items(o);
        for (int c = 0; c < option.Components.Count(); ++c) {
            const TComponent& component = *option.Components.Items(c);
            std::string missing;
            for (int i = 1; i <= TScores::Count; ++i) {
                if (component.Scores[i] == NotFilled) {
                    missing += (missing.empty() ? "" : ", ") +
                               std::string(CriterionNames[static_cast<std::size_t>(i)]);
                }
            }
            if (!missing.empty()) {
                const std::string_view optionName =
                    option.Code.empty() ? option.Title.view() : std::string_view();
                return "Option " + name(option.Code.view(), optionName, o) + ", component " +
                       name(component.Code.view(), component.Title.view(), c) +
                       " has no score for " + missing;
            }
        }
    }
    return {};
}

// TEIA

void TEIA::Assign(const TEIA& Source)
{
    // Without this test, assigning an assessment to itself would free the options it is about to
    // copy.
    if (&Source == this) {
        return;
    }
    Title = Source.Title;
    Code = Source.Code;
    Description = Source.Description;
    // With the old options freed beforehand, the progress range in Options.Assign counts the
    // copies alone.
    Options.Free();
    Options.Assign(Source.Options);
}

// Scoring

int ComponentES(const TComponent& Component)
{
    if (!Component.IsFilled()) {
        return NotFilled;
    }
    const auto& s = Component.Scores;
    // Wrapping 32-bit arithmetic: only hand-made files hold values that could overflow.
    const auto sum = static_cast<std::uint32_t>(s[3]) + static_cast<std::uint32_t>(s[4]) +
                     static_cast<std::uint32_t>(s[5]);
    // ES is A1 * A2 * (B1 + B2 + B3): scores 4, -3, 3, 3, 3 give -12 * 9 = -108. Unsigned products
    // keep the same low 32 bits as signed ones, so negative scores come out right after the cast.
    const auto es = static_cast<std::uint32_t>(s[1]) * static_cast<std::uint32_t>(s[2]) * sum;
    return static_cast<std::int32_t>(es);
}

// Entry 0 stands for a missing score. The others must stay in ascending order without gaps,
// because BandIndex looks at the High values alone.
const std::array<TRangeBand, BandCount + 1> RangeBands = {{{"", 0, 0},
                                                           {"-E", -108, -72},
                                                           {"-D", -71, -36},
                                                           {"-C", -35, -19},
                                                           {"-B", -18, -10},
                                                           {"-A", -9, -1},
                                                           {"N", 0, 0},
                                                           {"A", 1, 9},
                                                           {"B", 10, 18},
                                                           {"C", 19, 35},
                                                           {"D", 36, 71},
                                                           {"E", 72, 108}}};

int BandIndex(int ES)
{
    if (ES == NotFilled) {
        return 0;
    }
    // The first band whose High reaches ES wins: 20 is past 18 but not 35, giving band 9, "C". The
    // last band is not tested, so values above 108 also land in it, and values below -108 land in
    // the first.
    for (int band = 1; band < BandCount; ++band) {
        if (ES <= RangeBands[static_cast<std::size_t>(band)].High) {
            return band;
        }
    }
    return BandCount;
}

std::string BandText(int Band)
{
    return Band >= 1 && Band <= BandCount ? RangeBands[static_cast<std::size_t>(Band)].Name : "";
}

std::string RangeBand(int ES)
{
    // BandIndex returns 0 to BandCount, so the table can be indexed without a check.
    return RangeBands[static_cast<std::size_t>(BandIndex(ES))].Name;
}

// These limits bound ES to 4 * 3 * 9 = 108 either way, the outer ends of RangeBands. For another
// criterion Low and High keep their values, so callers should set them beforehand.
void CriterionRange(int Criterion, int& Low, int& High)
{
    switch (Criterion) {
    case 1:
        Low = 0, High = 4;
        break;
    case 2:
        Low = -3, High = 3;
        break;
    case 3:
    case 4:
    case 5:
        Low = 1, High = 3;
        break;
    default:
        break;
    }
}

void CriterionTexts(int Criterion, TStrings& Lines)
{
    // Cleared first, so an unknown criterion gives no lines rather than the previous ones.
    Lines.clear();
    switch (Criterion) {
    case 1:
        Lines = {"Importance of condition:",
                 "4 = Important to national/international interests",
                 "3 = Important to regional/national interests",
                 "2 = Important to areas immediately outside the local condition",
                 "1 = Important only to local condition",
                 "0 = No importance"};
        break;
    case 2:
        Lines = {"Magnitude of change/effect:",
                 "+3 = Major positive benifit",
                 "+2 = Significant improvement in status quo",
                 "+1 = Improvement in status quo",
                 " 0 = No change/status quo",
                 "-1 = Negative change to status quo",
                 "-2 = Significant negative dis-benefit or change",
                 "-3 = major dis-benefit or change"};
        break;
    case 3:
        Lines = {"Permanence:", "1 = No change/not applicable", "2 = Temporary", "3 = Permanent"};
        break;
    case 4:
        Lines = {"Reversibility:", "1 = No change/not applicable", "2 = Reversible",
                 "3 = Irreversible"};
        break;
    case 5:
        Lines = {"Cumulative:", "1 = No change/not applicable", "2 = Non-cumulative/single",
                 "3 = Cumulative/synergistic"};
        break;
    default:
        break;
    }
}

void CompTypeName(int Type, std::string& Name)
{
    static const char* const names[4] = {
        "Physical and chemical components (PC)",
        "Biological and ecological components (BE)",
        "Sociological and cultural components (SC)",
        "Economical and operational components (EO)",
    };
    // Type counts from 0 as in CompTypeCodes, unlike the criteria, which count from 1. Name is
    // left as it was for a value outside the range.
    if (Type >= 0 && Type < 4) {
        Name = names[Type];
    }
}

} // namespace orna
