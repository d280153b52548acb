#pragma once

// The colours of the histogram bars as plain RGB values, for writers that draw
// without Qt (the spreadsheet's charts) as well as for BarStyle.

#include <array>
#include <cstdint>

namespace orna
{

/// The colourings of the graphs, as the graph-type dialog numbers them. Its values are
/// ints, so a number from the dialog converts without a check.
enum TGraphType : int { gtColor = 0, gtGreyscale = 1, gtPatch = 2, gtAllBlack = 3 };

struct TRgb {
    std::uint8_t R, G, B;
    constexpr std::uint32_t Value() const
    {
        return static_cast<std::uint32_t>(R) << 16 | static_cast<std::uint32_t>(G) << 8 | B;
    }
};

/// The fill of type row 1..4 (PC, BE, SC, EO) under a graph type; black for any other
/// row, and for the patch and all-black types, which draw black.
constexpr TRgb BarRgb(TGraphType GraphType, int TypeRow)
{
    constexpr std::array<TRgb, 5> colors = {
        {{0, 0, 0}, {0, 255, 0}, {255, 0, 0}, {192, 192, 192}, {0, 0, 255}}};
    constexpr std::array<TRgb, 5> greys = {
        {{0, 0, 0}, {0, 0, 0}, {170, 170, 170}, {136, 136, 136}, {204, 204, 204}}};
    const std::size_t row = TypeRow >= 1 && TypeRow <= 4 ? static_cast<std::size_t>(TypeRow) : 0;
    switch (GraphType) {
    case gtColor:
        return colors[row];
    case gtGreyscale:
        return greys[row];
    default:
        return {0, 0, 0};
    }
}

} // namespace orna
