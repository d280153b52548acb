#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <string>
#include <utility>

class QBrush;
class QColor;
class QFont;

namespace orna
{

/**
 * A colour as the report code stores it: red in the low byte, then green, then
 * blue. Values with the top bit set name a system colour (window, window text...).
 */
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
/// System colours; only their index byte matters.
constexpr TColor clBackground = 0x80000001;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;

inline TColor RGBColor(int R, int G, int B)
{
    return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}

QColor ToQColor(TColor Color);

/**
 * A font object: what a canvas or report font is made of. The name is used as the
 * report code writes it; fontconfig picks the closest installed face.
 */
struct TFont {
    std::string Name = "Arial";
    int Size = 10; ///< points
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    TFont() = default;
    TFont(std::string FontName, int FontSize, bool IsBold = false)
        : Name(std::move(FontName)), Size(FontSize), Bold(IsBold)
    {
    }
    bool SameStyle(const TFont& Other) const
    {
        return Bold == Other.Bold && Italic == Other.Italic && Underline == Other.Underline &&
               StrikeOut == Other.StrikeOut;
    }
    bool operator==(const TFont&) const = default;
};

/// The family Qt should ask for; Symbol-font text is drawn in a Unicode face.
QFont ToQFont(const TFont& Font);

/// True for the font whose characters are shown through SymbolToUnicode.
bool IsSymbolFont(const std::string& Name);

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1; ///< pixels on a canvas; see TReport for its own rule
    TPenStyle Style = psSolid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

QBrush ToQBrush(const TBrush& Brush);

/// The Qt pen style of a pen style; unknown values draw solid.
Qt::PenStyle ToQtPenStyle(TPenStyle Style);

/// Text alignment flags of a canvas, as the report code sets them.
enum TTextAlignFlags : unsigned {
    taLeft = 0,
    taRight = 2,
    taCenter = 6,
    taTop = 0,
    taBottom = 8,
    taBaseline = 24,
};
constexpr unsigned taHorizontalMask = 6;
constexpr unsigned taVerticalMask = 24;

} // namespace orna
