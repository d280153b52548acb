/*
 * Compares how the members of a panel scored the same options and components, and merges their
 * scores into one consensus. Options and components are matched purely by position, so each TEIA
 * has to agree with the first under PanelMismatch beforehand; the other functions do not check
 * this. PanelAgreement works out the spread of scores and bands per component and MostDisputed
 * ranks that result, while PanelConsensus goes back to the scores themselves.
 */
#include "sensitivity/panel.h"

#include "model/cp1252.h"
#include "sensitivity/sensitivity.h"
#include "sensitivity/uncertainty.h"

#include <algorithm>

namespace orna
{

namespace
{

std::string Quoted(std::string_view Text)
{
    return '"' + Cp1252ToUtf8(Text) + '"';
}

std::string OptionText(const TOption& Option)
{
    const std::string title = Quoted(Option.Title.view());
    return Option.Code.empty() ? title : Cp1252ToUtf8(Option.Code.view()) + ' ' + title;
}

// A type beyond the table of codes is shown as its number, so the message can still be built.
std::string ComponentText(const TComponent& Component)
{
    const std::string type = Component.CompType < CompTypeCodes.size()
                                 ? CompTypeCodes[Component.CompType]
                                 : std::to_string(Component.CompType);
    return type + ' ' + Cp1252ToUtf8(Component.Code.view()) + ' ' + Quoted(Component.Title.view());
}

// Scores are left out on purpose of the comparison: they are what panel members may differ in.
bool SameComponent(const TComponent& A, const TComponent& B)
{
    return A.CompType == B.CompType && A.Code.view() == B.Code.view() &&
           A.Title.view() == B.Title.view();
}

// One value per panel member, in panel order, with NotFilled kept among them. Criterion counts
// from 1.
std::vector<int> GivenScores(const std::vector<const TEIA*>& Panel, int Option, int Index,
                             int Criterion)
{
    std::vector<int> values;
    for (const TEIA* eia : Panel) {
        values.push_back(eia->Options.Items(Option)->Components.Items(Index)->Scores[Criterion]);
    }
    return values;
}

} // namespace

std::string PanelMismatch(const TEIA& First, const std::string& FirstName, const TEIA& Other,
                          const std::string& OtherName)
{
    // Running to the larger count catches a surplus on either side: with 3 options against 2, the
    // pass o = 2 reports option 3. The two count checks must stay ahead of the item accesses below
    // them.
    const int options = std::max(First.Options.Count(), Other.Options.Count());
    for (int o = 0; o < options; ++o) {
        const std::string number = std::to_string(o + 1);
        if (o >= Other.Options.Count()) {
            return OtherName + ": option " + number + " (" + OptionText(*First.Options.Items(o)) +
                   ") of " + FirstName + " is missing";
        }
        if (o >= First.Options.Count()) {
            return OtherName + ": option " + number + " (" + OptionText(*Other.Options.Items(o)) +
                   ") is not in " + FirstName;
        }
        const TOption& a = *First.Options.Items(o);
        const TOption& b = *Other.Options.Items(o);
        if (a.Code.view() != b.Code.view() || a.Title.view() != b.Title.view()) {
            return OtherName + ": option " + number + " is " + OptionText(b) + " where " +
                   FirstName + " has " + OptionText(a);
        }
        const std::string where = OtherName + ": option " + OptionText(a) + ", component ";
        const int components = std::max(a.Components.Count(), b.Components.Count());
        for (int i = 0; i < components; ++i) {
            const std::string index = std::to_string(i + 1);
            if (i >= b.Components.Count()) {
                return where + index + " (" + ComponentText(*a.Components.Items(i)) + ") of " +
                       FirstName + " is missing";
            }
            if (i >= a.Components.Count()) {
                return where + index + " (" + ComponentText(*b.Components.Items(i)) +
                       ") is not in " + FirstName;
            }
            if (!SameComponent(*a.Components.Items(i), *b.Components.Items(i))) {
                return where + index + " is " + ComponentText(*b.Components.Items(i)) + " where " +
                       FirstName + " has " + ComponentText(*a.Components.Items(i));
            }
        }
    }
    // An empty string means that options and components agree in number, order, codes and titles.
    return {};
}

// Panel must not be empty. The result points into the first TEIA, which therefore has to outlive
// it.
std::vector<TOptionAgreement> PanelAgreement(const std::vector<const TEIA*>& Panel)
{
    std::vector<TOptionAgreement> result;
    const TEIA& first = *Panel.front();
    for (int o = 0; o < first.Options.Count(); ++o) {
        TOptionAgreement option;
        option.Option = first.Options.Items(o);
        const int count = option.Option->Components.Count();
        for (int i = 0; i < count; ++i) {
            TComponentAgreement c;
            c.Component = option.Option->Components.Items(i);
            // Holds the median scores only so that ComponentES can rate them like a real
            // component; medianBand is thus the band of the medians, not the median of the bands.
            TComponent median(c.Component->CompType);
            for (int k = 1; k <= TScores::Count; ++k) {
                const std::vector<int> given = GivenScores(Panel, o, i, k);
                median.Scores[k] = MedianScore(given);
                auto& lo = c.Min[static_cast<std::size_t>(k - 1)];
                auto& hi = c.Max[static_cast<std::size_t>(k - 1)];
                // NotFilled doubles as "no value yet": given NotFilled, 3, 1, lo goes to 3 and
                // then 1 while hi stays 3. If nobody gave a score, both remain NotFilled.
                lo = hi = NotFilled;
                for (const int v : given) {
                    if (v != NotFilled) {
                        lo = lo == NotFilled ? v : std::min(lo, v);
                        hi = hi == NotFilled ? v : std::max(hi, v);
                    }
                }
            }
            const int medianBand = BandIndex(ComponentES(median));
            for (const TEIA* eia : Panel) {
                const TComponent& own = *eia->Options.Items(o)->Components.Items(i);
                // Such a component counts neither in the bands nor in Assessors, though any single
                // scores it has are already in Min and Max.
                if (!own.IsFilled()) {
                    continue;
                }
                const int band = BandIndex(ComponentES(own));
                // Assessors is still 0 for the first band, which sets both ends, so it may be
                // raised only afterwards. Bands 4, 6, 5 give BandMin 4 and BandMax 6.
                c.BandMin = c.Assessors == 0 ? band : std::min(c.BandMin, band);
                c.BandMax = c.Assessors == 0 ? band : std::max(c.BandMax, band);
                ++c.Assessors;
                c.SameBand += band == medianBand ? 1 : 0;
            }
            option.Components.push_back(c);
        }
        // Groups by type and keeps the file's order within each. From here on an index into
        // option.Components no longer matches the position in the TEIA.
        std::stable_sort(option.Components.begin(), option.Components.end(),
                         [](const TComponentAgreement& a, const TComponentAgreement& b) {
                             return a.Component->CompType < b.Component->CompType;
                         });
        result.push_back(std::move(option));
    }
    return result;
}

// The entries point into Agreement, which must stay alive and unchanged while they are used.
std::vector<TDisputed> MostDisputed(const std::vector<TOptionAgreement>& Agreement,
                                    std::size_t Limit)
{
    std::vector<TDisputed> all;
    for (const TOptionAgreement& option : Agreement) {
        for (const TComponentAgreement& c : option.Components) {
            if (c.Span() > 1) {
                all.push_back({option.Option, &c});
            }
        }
    }
    // Widest span first, with ties left in option and component order; the cut to Limit has to
    // come after this.
    std::stable_sort(all.begin(), all.end(), [](const TDisputed& a, const TDisputed& b) {
        return a.Agreement->Span() > b.Agreement->Span();
    });
    if (all.size() > Limit) {
        all.resize(Limit);
    }
    return all;
}

// The first member supplies everything but the scores, each of which is then replaced by the
// panel's median at the same position.
void PanelConsensus(const std::vector<const TEIA*>& Panel, TEIA& Out)
{
    Out.Assign(*Panel.front());
    for (int o = 0; o < Out.Options.Count(); ++o) {
        TCompList& list = Out.Options.Items(o)->Components;
        for (int i = 0; i < list.Count(); ++i) {
            for (int k = 1; k <= TScores::Count; ++k) {
                list.Items(i)->Scores[k] = MedianScore(GivenScores(Panel, o, i, k));
            }
        }
    }
}

} // namespace orna
