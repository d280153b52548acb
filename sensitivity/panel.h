#pragma once

// A panel: several files of one assessment, one per assessor. How they are matched, how
// far the assessors agree, and their consensus.

#include "model/eiadef.h"

#include <array>
#include <string>
#include <vector>

namespace orna
{

/**
 * Empty when Other holds the options of First (code and title, in order) with the same
 * components (type, code and title, in order). Otherwise the first difference, in UTF-8,
 * naming both files, the option and the component, as in
 * `b.orn: option OP1 "Dam", component 3 is PC PC4 "Air" where a.orn has PC PC3 "Water"`.
 */
std::string PanelMismatch(const TEIA& First, const std::string& FirstName, const TEIA& Other,
                          const std::string& OtherName);

/// How far the panel agrees on one component.
struct TComponentAgreement {
    const TComponent* Component = nullptr;
    /// The assessors who gave all five scores, and how many of them put the component in
    /// the band of the panel's median scores.
    int Assessors = 0;
    int SameBand = 0;
    /// Band indices 1..11 over those assessors; 0 when there are none.
    int BandMin = 0;
    int BandMax = 0;
    /// Per criterion A1..B3, the lowest and highest value given; NotFilled when none.
    std::array<int, TScores::Count> Min{};
    std::array<int, TScores::Count> Max{};

    /// The number of bands the assessors' values span (0 when nobody scored it all).
    int Span() const { return Assessors > 0 ? BandMax - BandMin + 1 : 0; }
};

struct TOptionAgreement {
    const TOption* Option = nullptr;
    /// In report order, as the other pages show components.
    std::vector<TComponentAgreement> Components;
};

/// The agreement of a matched panel (first file first).
std::vector<TOptionAgreement> PanelAgreement(const std::vector<const TEIA*>& Panel);

struct TDisputed {
    const TOption* Option = nullptr;
    const TComponentAgreement* Agreement = nullptr;
};

/// The components whose values span most bands (more than one), widest first and in
/// report order among equals; at most Limit of them.
std::vector<TDisputed> MostDisputed(const std::vector<TOptionAgreement>& Agreement,
                                    std::size_t Limit);

/**
 * Out becomes a copy of the first file with every score the panel's median of it
 * (MedianScore), so descriptions and titles are the first file's.
 */
void PanelConsensus(const std::vector<const TEIA*>& Panel, TEIA& Out);

} // namespace orna
