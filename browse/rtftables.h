#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <string>
#include <string_view>
#include <vector>

namespace orna
{

/// RTF font table: the index of a name is its RTF font number.
class TRTFFontTable
{
public:
    static constexpr std::size_t MaxNameLength = 80;
    /// Appends the name (cut to 80 characters) unless it is there already.
    void AddFont(std::string_view Name);
    /// The font number, or -1.
    int FontIndex(std::string_view Name) const;
    /// "{\f" + I + the font's description.
    std::string FontEntry(int I) const;
    int Count() const { return static_cast<int>(m_names.size()); }
    const std::string& Name(int I) const { return m_names.at(static_cast<std::size_t>(I)); }

private:
    std::vector<std::string> m_names;
};

/// RTF colour table: the index of a colour is its RTF colour number.
class TRTFColorTable
{
public:
    void AddColor(TColor Color);
    int ColorIndex(TColor Color) const;
    /// "\red" R "\green" G "\blue" B ";"
    std::string ColorEntry(int I) const;
    int Count() const { return static_cast<int>(m_colors.size()); }

private:
    std::vector<TColor> m_colors;
};

/// The font-table description of a font name ("\froman\fcharset0...Name;}").
std::string RTFFontDescription(std::string_view Name);

/**
 * What one RTF conversion keeps while it runs: the lines written so far, the two
 * tables, and the font last made current (cells with a font of their own return to it).
 */
class TRTFState
{
public:
    TStringList Lines;
    TRTFFontTable Fonts;
    TRTFColorTable Colors;
    TFont CurrentFont;
    int CurrentFontNumber = 0;

    /// Registers a font's name and colour.
    void AddFont(const TFont& Font)
    {
        Fonts.AddFont(Font.Name);
        Colors.AddColor(Font.Color);
    }
};

/// The control words that select a font; with MakeCurrent it becomes the current font.
std::string RTFFontCode(const TFont& Font, bool MakeCurrent, TRTFState& State);

/// Six upper-case hexadecimal digits, red first.
std::string HTMLColor(TColor Color);

/**
 * Text for an RTF body: backslash and braces escaped, bytes above 127 as \'hh, tab
 * as \tab, CR and LF as a space and other control bytes left out, so any text gives a
 * valid document that shows it as typed.
 */
std::string RTFEscape(std::string_view Text);
void AppendRTFEscaped(std::string& Out, std::string_view Text);

} // namespace orna
