/*
 * Builds the pieces of text an RTF document needs for its fonts, colours and body text, and the
 * hexadecimal colours for HTML. The two tables number each distinct font name and colour by its
 * position, and RTFFontCode looks these numbers up to write the control words that select a font.
 * A font therefore has to be registered in the TRTFState before its code is asked for. Entries are
 * only ever appended, because numbers already written refer to their positions.
 */
#include "browse/rtftables.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orna
{

namespace
{
struct TBuiltInFont {
    const char* Name;
    const char* Description;
};

// Each description ends in ";}": the semicolon closes the font name and the brace closes the group
// that FontEntry opens, so a new entry needs both.
constexpr std::array<TBuiltInFont, 7> kBuiltInFonts = {{
    {"Times New Roman",
     "\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"},
    {"Arial", "\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}"},
    {"Courier New", "\\fmodern\\fcharset0\\fprq1{\\*\\panose 02070309020205020404}Courier New;}"},
    {"Symbol", "\\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"},
    {"Courier", "\\fmodern\\fcharset0\\fprq1{\\*\\panose 00000000000000000000}Courier;}"},
    {"Wingdings", "\\fnil\\fcharset2\\fprq2{\\*\\panose 05000000000000000000}Wingdings;}"},
    {"Tahoma", "\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604030504040204}Tahoma;}"},
}};

constexpr char kHex[] = "0123456789abcdef";
} // namespace

void AppendRTFEscaped(std::string& Out, std::string_view Text)
{
    for (char c : Text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            Out += "\\\\";
            break;
        case '{':
            Out += "\\{";
            break;
        case '}':
            Out += "\\}";
            break;
        // The space ends the control word; without it a letter that follows would be read as part
        // of the word.
        case '\t':
            Out += "\\tab ";
            break;
        case '\r':
        case '\n':
            // A line break typed into a title: a reader ignores it raw, so it would join
            // the words it separates.
            Out += ' ';
            break;
        default:
            if (b < 32 || b == 127) {
                // Other control bytes have nothing to show and some readers stop at them.
            } else if (b > 127) {
                // The high half comes first and there are always two digits, so byte 0xE9 becomes
                // \'e9.
                Out += "\\'";
                Out += kHex[b >> 4];
                Out += kHex[b & 0xF];
            } else {
                Out += c;
            }
            break;
        }
    }
}

std::string RTFEscape(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size() + 8);
    AppendRTFEscaped(out, Text);
    return out;
}

void TRTFFontTable::AddFont(std::string_view Name)
{
    // FontIndex cuts the name it looks for in the same way, so names alike in their first 80
    // characters share one number.
    const std::string_view cut = Name.substr(0, MaxNameLength);
    if (FontIndex(cut) < 0) {
        m_names.emplace_back(cut);
    }
}

int TRTFFontTable::FontIndex(std::string_view Name) const
{
    const std::string_view cut = Name.substr(0, MaxNameLength);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == cut) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string RTFFontDescription(std::string_view Name)
{
    for (const TBuiltInFont& f : kBuiltInFonts) {
        if (Name == f.Name) {
            return f.Description;
        }
    }
    // Any other name is described as a roman font. It is escaped because a brace in it would close
    // the group early.
    return "\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}" + RTFEscape(Name) + ";}";
}

std::string TRTFFontTable::FontEntry(int I) const
{
    if (I < 0 || I >= Count()) {
        return {};
    }
    return "{\\f" + std::to_string(I) + RTFFontDescription(m_names[static_cast<std::size_t>(I)]);
}

void TRTFColorTable::AddColor(TColor Color)
{
    if (ColorIndex(Color) < 0) {
        m_colors.push_back(Color);
    }
}

int TRTFColorTable::ColorIndex(TColor Color) const
{
    const auto it = std::find(m_colors.begin(), m_colors.end(), Color);
    return it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
}

std::string TRTFColorTable::ColorEntry(int I) const
{
    if (I < 0 || I >= Count()) {
        return {};
    }
    const TColor c = m_colors[static_cast<std::size_t>(I)];
    // Red sits in the lowest byte: 0xFF8000 gives \red0\green128\blue255;
    return "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
           "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
}

// The result ends in a number with no space after it, so the caller has to put a delimiter before
// any text.
std::string RTFFontCode(const TFont& Font, bool MakeCurrent, TRTFState& State)
{
    const int number = State.Fonts.FontIndex(Font.Name);
    std::string s = "\\f" + std::to_string(number);
    s += Font.Bold ? " \\b" : " \\b0";
    s += Font.Italic ? " \\i" : " \\i0";
    s += Font.Underline ? " \\ul" : " \\ul0";
    s += Font.StrikeOut ? " \\strike" : " \\strike0";
    // RTF counts font sizes in half points: size 12 gives \fs24.
    s += " \\fs" + std::to_string(2LL * Font.Size);
    s += " \\cf" + std::to_string(State.Colors.ColorIndex(Font.Color));
    if (MakeCurrent) {
        State.CurrentFont = Font;
        State.CurrentFontNumber = number;
    }
    return s;
}

std::string HTMLColor(TColor Color)
{
    // Six digits and the closing null take seven bytes; the masks keep each part to two digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF,
                  (Color >> 16) & 0xFF);
    return buf;
}

} // namespace orna
