#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orna
{

class TCanvas;
class TReport;
class TRTFState;
class THTMLWriter;

/**
 * Inline markup of table text: "&" starts a token. "&Font%name%size%styles%colour%text;"
 * shows text in another font, "&sub..." and "&super..." a lowered or raised stretch,
 * "&alpha" and the other names of SymbolTable one character of the Symbol font;
 * any other token shows "?".
 */
struct TMarkupSymbol {
    const char* Name;
    unsigned char Code;
    const char* FontName;
};

extern const std::array<TMarkupSymbol, 36> SymbolTable;

/// One piece of a line as the walk over it finds it.
struct TMarkupPart {
    enum TKind { mpPlain, mpFont, mpSub, mpSuper, mpSymbol, mpUnknown };
    TKind Kind = mpPlain;
    /// Plain text, the text of a Font token, the shown text of sub/super, the symbol's character.
    std::string Text;
    /// The token's font (Font tokens) or the symbol's font name (symbols).
    TFont Font;
};

/// The largest point size a Font token may give (the largest word processors take).
constexpr int MaxMarkupFontSize = 1638;

/**
 * Reads a Font token's text ("Font" + ... + "%name%size%styles%colour%text"). Starts
 * from a new font object and sets name, size, styles and colour; Text gets the rest.
 * A size or colour that is not a whole number, or a size no font has, gives no font:
 * the token is then read as any unknown one, a "?".
 */
std::optional<TFont> ParseFontSpec(std::string_view Token, std::string* Text = nullptr);

/**
 * The pieces of a line. PairAsAmpersand gives the reading MarkupPrintWidth uses,
 * in which "&&" stands for one "&" of plain text.
 */
std::vector<TMarkupPart> ParseMarkup(std::string_view Line, bool PairAsAmpersand = false);

/// The font of a sub- or superscript: the current name, no style, 70 % of the size.
TFont ReducedFont(const TFont& Current);

void MarkupTextOut(TCanvas& Canvas, int X, int Y, std::string_view Line);
int MarkupTextWidth(TCanvas& Canvas, std::string_view Line);
int MarkupTextHeight(TCanvas& Canvas, std::string_view Line);
int MarkupLinesWidth(TCanvas& Canvas, const TStringList& Lines);
/// Prints with the baseline at Y from X (cm); the report's position ends at (new x, Y).
void MarkupPrint(TReport& Report, std::string_view Line, double Y, double X);
double MarkupPrintWidth(TReport& Report, std::string_view Line);
double MarkupPrintHeight(TReport& Report, std::string_view Line);
double MarkupLinesPrintWidth(TReport& Report, const TStringList& Lines);
/// Registers "Symbol", "Times New Roman" and the fonts and colours of Font tokens.
void RegisterMarkupFonts(std::string_view Line, TRTFState& Rtf);
std::string MarkupToRTF(std::string_view Line, TRTFState& Rtf);
/// The same for a line shown in InForce (a cell's own font), which every token returns to.
std::string MarkupToRTF(std::string_view Line, TRTFState& Rtf, const TFont& InForce);
void MarkupToHTML(THTMLWriter& F, std::string_view Line);

enum TFormatKind : std::uint8_t {
    fkBlockBegin,
    fkBlockEnd,
    fkFontSet,
    fkPageBreak,
    fkMarginLeft,
    fkMarginRight,
    fkMarginTop,
    fkMarginBottom,
    fkLandscape,
    fkPortrait
};

/// A format record: takes no room, changes the state of what follows it.
class THuxFormat : public THuxBrowseObject
{
public:
    explicit THuxFormat(TFormatKind FormatKind) : Kind(FormatKind) {}

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return true; }
    void SaveToFile(TObjectWriter& Writer) override;
    void LoadFromFile(TObjectReader& Reader) override;
    void WriteHTML(THTMLWriter& F) override;
    void WriteRTF(TRTFState& Rtf) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    /// Print height of the objects up to the matching BlockEnd, or -1 when the block
    /// is not closed. Expects the document's cursor on this record and leaves it there.
    double BlockHeight(TReport& Report, THuxContents& Contents);
    /// The kind's name as ShowInfo gives it.
    std::string KindName() const;

    TFormatKind Kind;
    /// FontSet: the font made current.
    TFont Font;
    /// Margin kinds: the length in cm.
    double Length = 0;
};

/// One markup line as a document object.
class THuxFormatText : public THuxBrowseObject
{
public:
    explicit THuxFormatText(std::string MarkupLine = {}) : Line(std::move(MarkupLine)) {}

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void SaveToFile(TObjectWriter& Writer) override;
    void LoadFromFile(TObjectReader& Reader) override;
    void WriteHTML(THTMLWriter& F) override;
    void WriteRTF(TRTFState& Rtf) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    std::string Line;
};

} // namespace orna
