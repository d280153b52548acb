/*
 * Reads the markup of report lines and turns it into canvas output, printed text, RTF and HTML.
 * WalkMarkup is the one parser: it cuts a line into pieces and hands each to a callback, and the
 * measuring, drawing and converting functions supply that callback. A piece's font is temporary,
 * so the font around it is put back after the piece. THuxFormatText passes its line to these
 * functions. THuxFormat holds no text; it changes the font, page or margins for the objects after
 * it, and a BlockBegin looks ahead with the document's cursor to decide on a page break.
 */
#include "browse/markup.h"

#include "browse/contents.h"
#include "browse/objstream.h"
#include "browse/rtftables.h"
#include "browse/writers.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/report.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orna
{

// Names are matched with case, so sigma and Sigma are different entries. Code is the character's
// byte in the named font. An entry in a face other than Symbol or Times New Roman also needs that
// face in RegisterMarkupFonts, or the RTF has no number for it. A name that starts with sub or
// super would never be looked up, because WalkMarkup takes it as a script token first.
const std::array<TMarkupSymbol, 36> SymbolTable = {{
    {"alpha", 97, "Symbol"},   {"beta", 98, "Symbol"},          {"gamma", 103, "Symbol"},
    {"delta", 100, "Symbol"},  {"epsilon", 101, "Symbol"},      {"zeta", 122, "Symbol"},
    {"phi", 102, "Symbol"},    {"chi", 99, "Symbol"},           {"iota", 105, "Symbol"},
    {"ny", 110, "Symbol"},     {"kappa", 107, "Symbol"},        {"lambda", 108, "Symbol"},
    {"pi", 112, "Symbol"},     {"my", 109, "Symbol"},           {"eta", 104, "Symbol"},
    {"omega", 119, "Symbol"},  {"sigma", 115, "Symbol"},        {"rho", 114, "Symbol"},
    {"tau", 116, "Symbol"},    {"psi", 121, "Symbol"},          {"xi", 120, "Symbol"},
    {"theta", 113, "Symbol"},  {"pm", 177, "Symbol"},           {"amp", 38, "Symbol"},
    {"cong", 64, "Symbol"},    {"sqr", 178, "Times New Roman"}, {"Sigma", 83, "Symbol"},
    {"Pi", 80, "Symbol"},      {"leq", 163, "Symbol"},          {"geq", 179, "Symbol"},
    {"varphi", 106, "Symbol"}, {"Gamma", 71, "Symbol"},         {"Delta", 68, "Symbol"},
    {"Theta", 81, "Symbol"},   {"Lambda", 76, "Symbol"},        {"sqrt", 214, "Symbol"},
}};

namespace
{

const TMarkupSymbol* FindSymbol(std::string_view Name)
{
    for (const TMarkupSymbol& s : SymbolTable) {
        if (Name == s.Name) {
            return &s;
        }
    }
    return nullptr;
}

// The part of a sub/super token that is shown: up to and including its first space.
std::string_view ShownScript(std::string_view Text)
{
    // For "&sub2 x;" the text is "2 x" and "2 " is shown; the x is dropped.
    const std::size_t space = Text.find(' ');
    return space == std::string_view::npos ? Text : Text.substr(0, space + 1);
}

/**
 * The one walk every routine makes over a line. OnPart gets each piece with, for
 * Font tokens, the parsed font. With PairAsAmpersand "&&" is one plain "&".
 */
template <class F> void WalkMarkup(std::string_view Line, bool PairAsAmpersand, F&& OnPart)
{
    // The views given to OnPart may point at locals of this loop, so a callback that keeps text
    // must copy it, as ParseMarkup does. Every turn moves pos past at least one character, so the
    // loop ends even on a line of bare ampersands.
    std::size_t pos = 0;
    const std::size_t n = Line.size();
    TFont none;
    while (pos < n) {
        const std::size_t amp = Line.find('&', pos);
        if (amp == std::string_view::npos) {
            OnPart(TMarkupPart::mpPlain, Line.substr(pos), none, nullptr);
            return;
        }
        if (amp > pos) {
            OnPart(TMarkupPart::mpPlain, Line.substr(pos, amp - pos), none, nullptr);
        }
        // Read as a pair, "a&&b" gives "a", "&" and "b". Otherwise the first "&" is an empty token
        // and becomes "?", and the second starts the token "b", which is unknown and becomes "?"
        // too.
        if (PairAsAmpersand && amp + 1 < n && Line[amp + 1] == '&') {
            OnPart(TMarkupPart::mpPlain, Line.substr(amp, 1), none, nullptr);
            pos = amp + 2;
            continue;
        }
        const std::size_t start = amp + 1;
        const std::string_view rest = Line.substr(start);
        // These tokens carry text that may hold spaces, so only ";" or "&" ends them. A symbol
        // name ends at a space or "&": in "&alpha x" the space stays and is shown with the x,
        // while a ";" would count as part of the name.
        const bool scripted =
            rest.starts_with("Font") || rest.starts_with("sub") || rest.starts_with("super");
        const std::size_t end = Line.find_first_of(scripted ? ";&" : " &", start);
        std::string_view token;
        if (end == std::string_view::npos) {
            token = rest;
            pos = n;
        } else {
            token = Line.substr(start, end - start);
            // A ";" that ends a token is dropped; a space or "&" belongs to what follows.
            pos = Line[end] == ';' ? end + 1 : end;
        }
        std::string text;
        std::optional<TFont> font;
        // A Font token that does not parse falls through to the symbol search, finds nothing there
        // and is shown, text and all, as a single "?".
        if (token.starts_with("Font") && (font = ParseFontSpec(token, &text))) {
            OnPart(TMarkupPart::mpFont, std::string_view(text), *font, nullptr);
        } else if (token.starts_with("sub")) {
            OnPart(TMarkupPart::mpSub, ShownScript(token.substr(3)), none, nullptr);
        } else if (token.starts_with("super")) {
            OnPart(TMarkupPart::mpSuper, ShownScript(token.substr(5)), none, nullptr);
        } else if (const TMarkupSymbol* symbol = FindSymbol(token)) {
            const char c = static_cast<char>(symbol->Code);
            OnPart(TMarkupPart::mpSymbol, std::string_view(&c, 1), none, symbol);
        } else {
            OnPart(TMarkupPart::mpUnknown, std::string_view("?"), none, nullptr);
        }
    }
}

TFont SymbolFont(const TFont& Current, const TMarkupSymbol& Symbol)
{
    TFont f = Current;
    f.Name = Symbol.FontName;
    return f;
}

// Cuts the next "%"-ended field off Fields; without a "%" the field is the rest.
std::string_view TakeField(std::string_view& Fields)
{
    const std::size_t p = Fields.find('%');
    std::string_view field = Fields.substr(0, p);
    Fields = p == std::string_view::npos ? std::string_view() : Fields.substr(p + 1);
    return field;
}

} // namespace

// Reads a name, size, styles, colour and text, each after a percent sign.
// "Font%Arial%12%BI%255%50% off" gives Arial 12, bold and italic, colour 255 and the text "50%
// off": only the first five percent signs separate. Text may be null, and is left alone when the
// result is none.
std::optional<TFont> ParseFontSpec(std::string_view Token, std::string* Text)
{
    std::string_view fields = Token.substr(std::min<std::size_t>(4, Token.size()));
    const std::size_t first = fields.find('%');
    fields = first == std::string_view::npos ? std::string_view() : fields.substr(first + 1);
    TFont font;
    font.Name = std::string(TakeField(fields));
    const std::string_view size = TakeField(fields);
    const std::string_view styles = TakeField(fields);
    const std::string_view color = TakeField(fields);
    int colorValue = 0;
    // Size and colour must be numbers, and the size at least 1 and at most MaxMarkupFontSize. One
    // bad field rejects the whole token, so no half-read font reaches a canvas or report.
    if (!TryStrToInt(size, font.Size) || font.Size < 1 || font.Size > MaxMarkupFontSize ||
        !TryStrToInt(color, colorValue)) {
        return std::nullopt;
    }
    for (char c : styles) {
        if (c == 'B') {
            font.Bold = true;
        } else if (c == 'I') {
            font.Italic = true;
        } else if (c == 'U') {
            font.Underline = true;
        }
    }
    font.Color = static_cast<TColor>(colorValue);
    if (Text) {
        *Text = std::string(fields);
    }
    return font;
}

std::vector<TMarkupPart> ParseMarkup(std::string_view Line, bool PairAsAmpersand)
{
    std::vector<TMarkupPart> parts;
    WalkMarkup(Line, PairAsAmpersand,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   TMarkupPart part;
                   part.Kind = Kind;
                   part.Text = std::string(Text);
                   // Only a Font token has a full font here. A symbol carries just its face name,
                   // with the rest of its Font at the defaults, and the other kinds keep a default
                   // TFont.
                   if (Kind == TMarkupPart::mpFont) {
                       part.Font = Font;
                   } else if (Symbol) {
                       part.Font.Name = Symbol->FontName;
                   }
                   parts.push_back(std::move(part));
               });
    return parts;
}

// Sub- and superscripts get 70 percent of the size in the same face and colour: 12 gives 8.4, so
// 8. Bold, italic and underline are not carried over.
TFont ReducedFont(const TFont& Current)
{
    TFont f;
    f.Name = Current.Name;
    f.Color = Current.Color;
    f.Size = RoundHalfEven(Current.Size * 0.7);
    return f;
}

// ---- canvas ----

int MarkupTextHeight(TCanvas& Canvas, std::string_view Line)
{
    // Starts from the height of the raw line in the current font; a Font token can only raise it.
    // The shift of sub- and superscripts is not counted.
    int h = Canvas.TextHeight(Line);
    const TFont saved = Canvas.Font();
    WalkMarkup(Line, false,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol*) {
                   if (Kind == TMarkupPart::mpFont) {
                       Canvas.SetFont(Font);
                       h = std::max(h, Canvas.TextHeight(Text));
                       Canvas.SetFont(saved);
                   }
               });
    return h;
}

namespace
{
/// The width of a markup line on a canvas or a report: both keep a current font and
/// measure text in it. PrintReading: the report's own reading of "&&".
template <class TSurface, class TNumber>
TNumber MarkupWidthOn(TSurface& Surface, std::string_view Line, bool PrintReading)
{
    TNumber w = 0;
    // Each piece is measured in its own font and the saved font is set again after it. So fonts do
    // not carry over to the next piece, scripts shrink the line's font and not the previous
    // piece's, and the caller finds its font unchanged.
    const TFont saved = Surface.Font();
    WalkMarkup(Line, PrintReading,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   switch (Kind) {
                   case TMarkupPart::mpFont:
                       Surface.SetFont(Font);
                       break;
                   case TMarkupPart::mpSub:
                   case TMarkupPart::mpSuper:
                       Surface.SetFont(ReducedFont(saved));
                       break;
                   case TMarkupPart::mpSymbol:
                       Surface.SetFont(SymbolFont(saved, *Symbol));
                       break;
                   default:
                       break;
                   }
                   w += Surface.TextWidth(Text);
                   Surface.SetFont(saved);
               });
    return w;
}
} // namespace

int MarkupTextWidth(TCanvas& Canvas, std::string_view Line)
{
    return MarkupWidthOn<TCanvas, int>(Canvas, Line, false);
}

void MarkupTextOut(TCanvas& Canvas, int X, int Y, std::string_view Line)
{
    const unsigned savedAlign = Canvas.TextAlign();
    // All pieces stand on one bottom edge, at Y plus the height of the tallest, so a 20 point word
    // and a 10 point one line up below.
    const int baseline = Y + MarkupTextHeight(Canvas, Line);
    // Drawing from that edge needs bottom alignment, and stepping x by the width of each piece
    // needs left alignment; the other alignment flags are kept.
    Canvas.SetTextAlign((savedAlign & ~taVerticalMask & ~taHorizontalMask) | taBottom | taLeft);
    const TFont saved = Canvas.Font();
    int x = X;
    WalkMarkup(Line, false,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   int y = baseline;
                   switch (Kind) {
                   case TMarkupPart::mpFont:
                       Canvas.SetFont(Font);
                       break;
                   case TMarkupPart::mpSub:
                   case TMarkupPart::mpSuper: {
                       const TFont reduced = ReducedFont(saved);
                       Canvas.SetFont(reduced);
                       // Half the reduced size, rounded down: in a 10 point font the script is 7
                       // points and moves by 3, down for sub and up for super.
                       y += (Kind == TMarkupPart::mpSub ? 1 : -1) * (reduced.Size / 2);
                       break;
                   }
                   case TMarkupPart::mpSymbol:
                       Canvas.SetFont(SymbolFont(saved, *Symbol));
                       break;
                   default:
                       break;
                   }
                   Canvas.TextOut(x, y, Text);
                   x += Canvas.TextWidth(Text);
                   Canvas.SetFont(saved);
               });
    Canvas.SetTextAlign(savedAlign);
}

int MarkupLinesWidth(TCanvas& Canvas, const TStringList& Lines)
{
    // Starting at 0 gives an empty list the width 0.
    int w = 0;
    for (const std::string& line : Lines) {
        w = std::max(w, MarkupTextWidth(Canvas, line));
    }
    return w;
}

// ---- report ----

void MarkupPrint(TReport& Report, std::string_view Line, double Y, double X)
{
    Report.GotoXY(X, Y);
    WalkMarkup(Line, false,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   switch (Kind) {
                   case TMarkupPart::mpPlain:
                   case TMarkupPart::mpUnknown:
                       Report.Print(Text);
                       break;
                   case TMarkupPart::mpFont:
                       Report.SaveState();
                       SetReportFont(Report, Font);
                       Report.Print(Text);
                       Report.RestoreState();
                       break;
                   case TMarkupPart::mpSub:
                   case TMarkupPart::mpSuper: {
                       const TFont reduced = ReducedFont(Report.Font());
                       // Points to centimetres, then half of it: 8 points are 8 / 72 * 2.54 = 0.28
                       // cm, so the script moves 0.14 cm.
                       const double shift = reduced.Size / 72.0 * 2.54 * 0.5;
                       Report.SaveState();
                       SetReportFont(Report, reduced);
                       Report.SetYPos(Kind == TMarkupPart::mpSub ? Y + shift : Y - shift);
                       Report.Print(Text);
                       Report.RestoreState();
                       break;
                   }
                   case TMarkupPart::mpSymbol:
                       Report.SaveState();
                       SetReportFont(Report, SymbolFont(Report.Font(), *Symbol));
                       Report.Print(Text);
                       Report.RestoreState();
                       break;
                   }
                   // Puts the height back to the line's own after a script was printed above or
                   // below it, so the next piece starts level.
                   Report.SetYPos(Y);
               });
}

double MarkupPrintWidth(TReport& Report, std::string_view Line)
{
    return MarkupWidthOn<TReport, double>(Report, Line, true);
}

double MarkupPrintHeight(TReport& Report, std::string_view Line)
{
    double h = Report.LineHeight();
    const TFont saved = Report.Font();
    WalkMarkup(
        Line, false,
        [&](TMarkupPart::TKind Kind, std::string_view, const TFont& Font, const TMarkupSymbol*) {
            if (Kind == TMarkupPart::mpFont) {
                Report.SetFont(Font);
                h = std::max(h, Report.LineHeight());
                Report.SetFont(saved);
            }
        });
    return h;
}

double MarkupLinesPrintWidth(TReport& Report, const TStringList& Lines)
{
    double w = 0;
    for (const std::string& line : Lines) {
        w = std::max(w, MarkupPrintWidth(Report, line));
    }
    return w;
}

// ---- RTF and HTML ----

void RegisterMarkupFonts(std::string_view Line, TRTFState& Rtf)
{
    // Must run for a line before MarkupToRTF converts it, because the conversion looks the symbol
    // fonts up by number. These two faces cover every entry of SymbolTable, so they are added
    // without looking at the line.
    Rtf.Fonts.AddFont("Symbol");
    Rtf.Fonts.AddFont("Times New Roman");
    // The fonts the conversion will select: a token the walk reads as "?" has none.
    WalkMarkup(
        Line, false,
        [&](TMarkupPart::TKind Kind, std::string_view, const TFont& Font, const TMarkupSymbol*) {
            if (Kind == TMarkupPart::mpFont) {
                Rtf.AddFont(Font);
            }
        });
}

namespace
{
/// The RTF of a line whose text is in InForce, font number InForceNumber.
std::string LineRTF(std::string_view Line, TRTFState& Rtf, const TFont& InForce, int InForceNumber)
{
    std::string out;
    // Every font number is followed by a space, which ends the control word, so the
    // text after it (a space, a digit) is read as text and not as part of the number.
    WalkMarkup(Line, false,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   switch (Kind) {
                   case TMarkupPart::mpPlain:
                       AppendRTFEscaped(out, Text);
                       break;
                   case TMarkupPart::mpFont:
                       out += RTFFontCode(Font, false, Rtf);
                       out += ' ';
                       AppendRTFEscaped(out, Text);
                       // No RTF group is opened around the token, so its font would run on; the
                       // font of the surrounding text is stated again to end it.
                       out += RTFFontCode(InForce, false, Rtf);
                       out += ' ';
                       break;
                   case TMarkupPart::mpSub:
                   case TMarkupPart::mpSuper:
                       out += Kind == TMarkupPart::mpSub ? "\\sub " : "\\super ";
                       AppendRTFEscaped(out, Text);
                       out += "\\nosupersub ";
                       break;
                   case TMarkupPart::mpSymbol:
                   case TMarkupPart::mpUnknown: {
                       // "?" stands in the current font: no table entry has an empty name,
                       // and a reader refuses the number -1.
                       const int font =
                           Symbol ? Rtf.Fonts.FontIndex(Symbol->FontName) : InForceNumber;
                       out += "\\f" + std::to_string(font) + ' ';
                       if (Symbol && IsSymbolFont(Symbol->FontName)) {
                           // The letter as Unicode too, for a reader whose Symbol font has
                           // other glyphs; the Symbol code follows as the fallback.
                           const auto unicode = static_cast<std::int16_t>(
                               SymbolToUnicode(static_cast<unsigned char>(Text[0])));
                           // RTF takes this number as a signed 16-bit value: 945 stays 945, but
                           // 61537 has to be written as -3999.
                           out += "\\u" + std::to_string(unicode) + ' ';
                       }
                       AppendRTFEscaped(out, Text);
                       out += "\\f" + std::to_string(InForceNumber) + ' ';
                       break;
                   }
                   }
               });
    return out;
}
} // namespace

std::string MarkupToRTF(std::string_view Line, TRTFState& Rtf)
{
    return LineRTF(Line, Rtf, Rtf.CurrentFont, Rtf.CurrentFontNumber);
}

std::string MarkupToRTF(std::string_view Line, TRTFState& Rtf, const TFont& InForce)
{
    // The number comes from the font table by name, so the face of InForce must have been added to
    // it before.
    return LineRTF(Line, Rtf, InForce, Rtf.Fonts.FontIndex(InForce.Name));
}

void MarkupToHTML(THTMLWriter& F, std::string_view Line)
{
    WalkMarkup(Line, false,
               [&](TMarkupPart::TKind Kind, std::string_view Text, const TFont& Font,
                   const TMarkupSymbol* Symbol) {
                   switch (Kind) {
                   case TMarkupPart::mpPlain:
                       // Text goes out escaped and tags go out raw; swapping the two would show
                       // tags as text or let a "<" in the text start a tag.
                       F.WriteEscaped(Text);
                       break;
                   case TMarkupPart::mpFont:
                       // The whole font, as on screen: face, colour, size and styles.
                       WriteFontStartTags(F, Font, true);
                       F.WriteEscaped(Text);
                       WriteFontEndTags(F, Font);
                       break;
                   case TMarkupPart::mpSub:
                   case TMarkupPart::mpSuper:
                       F.Write(Kind == TMarkupPart::mpSub ? "<sub>" : "<sup>");
                       F.WriteEscaped(Text);
                       F.Write(Kind == TMarkupPart::mpSub ? "</sub>" : "</sup>");
                       break;
                   case TMarkupPart::mpSymbol:
                       F.Write("<FONT FACE=\"");
                       F.Write(Symbol->FontName);
                       F.Write("\">");
                       if (IsSymbolFont(Symbol->FontName)) {
                           // As a character reference, so the page shows it whatever
                           // symbol font the reader has.
                           F.Write("&#" +
                                   std::to_string(static_cast<unsigned>(
                                       SymbolToUnicode(static_cast<unsigned char>(Text[0])))) +
                                   ";");
                       } else {
                           F.WriteEscaped(Text);
                       }
                       F.Write("</FONT>");
                       break;
                   case TMarkupPart::mpUnknown:
                       F.Write("?");
                       break;
                   }
               });
}

// ---- THuxFormat ----

std::string THuxFormat::KindName() const
{
    switch (Kind) {
    case fkBlockBegin:
        return "BlockBegin";
    case fkBlockEnd:
        return "BlockEnd";
    case fkFontSet:
        return "FontSet " + Font.Name;
    case fkPageBreak:
        return "PageBreak";
    case fkMarginLeft:
        return "MarginLeft";
    case fkMarginRight:
        return "MarginRight";
    case fkMarginTop:
        return "MarginTop";
    case fkMarginBottom:
        return "MarginBottom";
    case fkLandscape:
        return "Landscape";
    case fkPortrait:
        return "Portrait";
    }
    return {};
}

void THuxFormat::Draw(int, int, TCanvas& Canvas)
{
    // The font stays on the canvas for the objects drawn after this one; page and margin records
    // change nothing on screen.
    if (Kind == fkFontSet) {
        Canvas.SetFont(Font);
    }
}

void THuxFormat::Print(TReport& Report)
{
    switch (Kind) {
    case fkFontSet:
        SetReportFont(Report, Font);
        break;
    case fkPageBreak:
        Report.NewPage();
        break;
    case fkMarginLeft:
        Report.SetMarginLeft(Length);
        break;
    case fkMarginRight:
        Report.SetMarginRight(Length);
        break;
    case fkMarginTop:
        Report.SetMarginTop(Length);
        break;
    case fkMarginBottom:
        Report.SetMarginBottom(Length);
        break;
    case fkLandscape:
        Report.SetOrientation(roLandscape);
        break;
    case fkPortrait:
        Report.SetOrientation(roPortrait);
        break;
    // BlockBegin has done its work in FitsOnPage, and BlockEnd is only looked for by BlockHeight.
    case fkBlockBegin:
    case fkBlockEnd:
        break;
    }
}

void THuxFormat::ShowInfo()
{
    ShowInfoMessage("Format : " + KindName());
}

int THuxFormat::GetHeight(TCanvas&)
{
    Height = 0;
    return 0;
}

int THuxFormat::GetWidth(TCanvas&)
{
    return 0;
}

double THuxFormat::GetPrintWidth(TReport&)
{
    return 0;
}

double THuxFormat::GetPrintHeight(TReport&)
{
    return 0;
}

// Adds up the print heights of the objects between this BlockBegin and its BlockEnd. The
// document's cursor must stand on the BlockBegin when it is called. A nested BlockBegin, a page
// break or the end of the document before a BlockEnd gives -1, which no real height can be.
double THuxFormat::BlockHeight(TReport& Report, THuxContents& Contents)
{
    double h = 0;
    int moved = 0;
    bool closed = false;
    while (THuxBrowseObject* object = Contents.Next()) {
        ++moved;
        if (auto* format = dynamic_cast<THuxFormat*>(object)) {
            if (format->Kind == fkBlockEnd) {
                closed = true;
                break;
            }
            if (format->Kind == fkBlockBegin || format->Kind == fkPageBreak) {
                break;
            }
        } else if (!object->IsFormat()) {
            h += object->GetPrintHeight(Report);
        }
    }
    // THuxPrinter::OnPrint walks with this same cursor, so each object stepped over is matched by
    // a step back; without that the block's objects would be passed over in printing.
    for (int i = 0; i < moved; ++i) {
        Contents.Prior();
    }
    return closed ? h : -1;
}

bool THuxFormat::FitsOnPage(TReport& Report, THuxContents& Contents)
{
    if (Kind != fkBlockBegin) {
        return true;
    }
    const double h = BlockHeight(Report, Contents);
    const double lh = Report.LineHeight();
    // Lines left and centimetres left are both checked; with a line height of 0 the division is
    // skipped. A 3 cm block with lines of 0.5 needs 6 lines: with 4 left it goes to the last
    // return, where 3 is not more than a usable page of 26.7, so the block moves to a new page.
    if (h != -1 && (lh == 0 || h / lh <= Report.LinesLeft())) {
        return RemainingHeight(Report) > h;
    }
    // A block taller than a page prints where it stands and breaks like its objects.
    return h > Report.PageHeight() - Report.MarginTop() - Report.MarginBottom();
}

void THuxFormat::SaveToFile(TObjectWriter& Writer)
{
    // 2 marks a format record, as 1 marks a text line in THuxFormatText. The kind is stored as its
    // enum number plus one, so changing the order of the enum changes the meaning of files already
    // written.
    Writer.WriteInteger(2);
    Writer.WriteInteger(static_cast<int>(Kind) + 1);
    if (Kind == fkFontSet) {
        // LoadFromFile reads in exactly this order, underline before italic; both must change
        // together.
        Writer.WriteString(Font.Name);
        Writer.WriteInteger(Font.Size);
        Writer.WriteInteger(static_cast<std::int32_t>(Font.Color));
        Writer.WriteBoolean(Font.Bold);
        Writer.WriteBoolean(Font.Underline);
        Writer.WriteBoolean(Font.Italic);
        Writer.WriteBoolean(Font.StrikeOut);
    } else if (Kind >= fkMarginLeft && Kind <= fkMarginBottom) {
        // The range test above needs the four margin kinds to stay next to each other in the enum,
        // left first and bottom last.
        Writer.WriteFloat(Length);
    }
}

void THuxFormat::LoadFromFile(TObjectReader& Reader)
{
    // Kind must already be set: it decides which fields follow, and the two leading integers of
    // SaveToFile are not read here.
    if (Kind == fkFontSet) {
        Font.Name = Reader.ReadString();
        Font.Size = Reader.ReadInteger();
        Font.Color = static_cast<TColor>(Reader.ReadInteger());
        Font.Bold = Reader.ReadBoolean();
        Font.Underline = Reader.ReadBoolean();
        Font.Italic = Reader.ReadBoolean();
        Font.StrikeOut = Reader.ReadBoolean();
    } else if (Kind >= fkMarginLeft && Kind <= fkMarginBottom) {
        Length = Reader.ReadFloat();
    }
}

void THuxFormat::WriteRTF(TRTFState& Rtf)
{
    if (Kind == fkFontSet) {
        Rtf.Lines.push_back(RTFFontCode(Font, true, Rtf));
    }
}

namespace
{
// Compares the size S with the base size B, largest step first because a big size passes the later
// tests too. With B 10, 14 gives +2, 12 gives +1 and 7 gives -1, while 8 and 9 get no size
// attribute.
std::string HTMLFontSize(int S, int B)
{
    if (S >= B + 4) {
        return "SIZE=\"+2\" ";
    }
    if (S >= B + 2) {
        return "SIZE=\"+1\" ";
    }
    if (S >= B) {
        return "Size=\"Normal\"";
    }
    if (S < B - 2) {
        return "SIZE=\"-1\" ";
    }
    return {};
}

bool Wants(const TFont& Font, const std::string& Tag)
{
    for (const THTMLStyleTag& t : HTMLStyleTags) {
        if (Tag == t.Name) {
            return Font.*t.Style;
        }
    }
    return false;
}

void OpenTag(THTMLWriter& F, std::string Name, std::string StartTag)
{
    // Written before StartTag is moved into the list. The full text is kept so that a tag closed
    // only for nesting can be opened again unchanged.
    F.Write(StartTag);
    F.FontTags.emplace_back(std::move(Name), std::move(StartTag));
}

std::string FontStartTag(const THTMLWriter& F, const TFont& Font, bool WithColor)
{
    std::string tag = "<FONT ";
    if (WithColor) {
        tag += "COLOR=\"" + HTMLColor(Font.Color) + "\" ";
    }
    return tag + "FACE=\"" + HTMLEscape(Font.Name) + "\" " +
           HTMLFontSize(Font.Size, F.BaseFont.Size) + ">";
}
} // namespace

void THuxFormat::WriteHTML(THTMLWriter& F)
{
    if (Kind != fkFontSet) {
        return;
    }
    // Empty before the first font, when there is nothing to close.
    const std::optional<TFont> cur = F.CurrentFont;
    // With face, colour and size unchanged the open FONT tag is kept, so they still apply.
    const bool same =
        cur && cur->Color == Font.Color && cur->Name == Font.Name && cur->Size == Font.Size;
    if (cur) {
        // Tags nest: a tag that must close takes with it those opened after it, and
        // those still wanted open again.
        std::size_t keep = 0;
        // keep becomes the number of outermost tags that may stay open. With B and then FONT open
        // and only bold switched off, B is unwanted, so keep is 0: FONT and B are closed and FONT
        // is opened again.
        while (keep < F.FontTags.size() &&
               (F.FontTags[keep].first == "FONT" ? same : Wants(Font, F.FontTags[keep].first))) {
            ++keep;
        }
        std::vector<std::pair<std::string, std::string>> reopen;
        while (F.FontTags.size() > keep) {
            auto tag = std::move(F.FontTags.back());
            F.FontTags.pop_back();
            F.Write("</" + tag.first + ">");
            if (tag.first == "FONT" ? same : Wants(Font, tag.first)) {
                // Tags come off innermost first; inserting at the front restores the order from
                // outer to inner.
                reopen.insert(reopen.begin(), std::move(tag));
            }
        }
        F.WriteLn();
        for (auto& tag : reopen) {
            OpenTag(F, std::move(tag.first), std::move(tag.second));
        }
    }
    auto isOpen = [&](const char* Name) {
        return std::any_of(F.FontTags.begin(), F.FontTags.end(),
                           [&](const auto& Tag) { return Tag.first == Name; });
    };
    // Styles kept or reopened above are in FontTags already and must not be opened twice.
    for (const THTMLStyleTag& t : HTMLStyleTags) {
        if (Font.*t.Style && !isOpen(t.Name)) {
            OpenTag(F, t.Name, std::string("<") + t.Name + ">");
        }
    }
    if (!same) {
        OpenTag(F, "FONT", FontStartTag(F, Font, cur && cur->Color != Font.Color));
    }
    F.WriteLn();
    F.CurrentFont = Font;
}

// ---- THuxFormatText ----

void THuxFormatText::Draw(int X, int Y, TCanvas& Canvas)
{
    MarkupTextOut(Canvas, X, Y, Line);
}

void THuxFormatText::Print(TReport& Report)
{
    // MarkupPrint wants the height the text stands on, which lies one markup height below the
    // current position.
    const double baseline = Report.YPos() + MarkupPrintHeight(Report, Line);
    MarkupPrint(Report, Line, baseline, Report.MarginLeft());
}

void THuxFormatText::ShowInfo()
{
    ShowInfoMessage("Line : " + Line);
}

int THuxFormatText::GetHeight(TCanvas& Canvas)
{
    // Measured afresh at every call, in the font now on the canvas, so a FontSet that comes before
    // this line must have been drawn first.
    Height = MarkupTextHeight(Canvas, Line);
    return Height;
}

int THuxFormatText::GetWidth(TCanvas& Canvas)
{
    return MarkupTextWidth(Canvas, Line);
}

void THuxFormatText::SaveToFile(TObjectWriter& Writer)
{
    Writer.WriteInteger(1);
    Writer.WriteString(Line);
}

void THuxFormatText::LoadFromFile(TObjectReader& Reader)
{
    Line = Reader.ReadString();
}

void THuxFormatText::WriteHTML(THTMLWriter& F)
{
    MarkupToHTML(F, Line);
    F.WriteLn("<br>");
}

void THuxFormatText::WriteRTF(TRTFState& Rtf)
{
    // MarkupToRTF returns to the current font after each piece, so the lines that follow need no
    // font code of their own.
    Rtf.Lines.push_back(MarkupToRTF(Line, Rtf) + "\\par");
}

double THuxFormatText::GetPrintWidth(TReport& Report)
{
    return MarkupPrintWidth(Report, Line);
}

double THuxFormatText::GetPrintHeight(TReport& Report)
{
    return MarkupPrintHeight(Report, Line);
}

bool THuxFormatText::FitsOnPage(TReport& Report, THuxContents&)
{
    // A line that would fill the room exactly counts as not fitting: 0.5 cm left for a line of 0.5
    // cm asks for a new page. THuxPrinter::OnPrint then prints it there whatever the second answer
    // is, so a line taller than the page cannot cause endless breaks.
    return RemainingHeight(Report) > MarkupPrintHeight(Report, Line);
}

} // namespace orna
