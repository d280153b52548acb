/*
 * Turns a walk over a document's browse objects into RTF, plain text or an HTML page. RTF needs
 * two walks, because the font and colour tables come before the body that uses them, while text
 * and HTML need one. HTML output gathers in a THTMLWriter, whose base font and stack of open font
 * tags the objects share as they write in turn. The clipboard functions then join finished lines
 * into one string.
 */
#include "browse/writers.h"

#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/rtftables.h"
#include "browse/table.h"

namespace orna
{

namespace
{
/**
 * Control bytes other than tab, CR and LF (form feed too, which XHTML readers refuse),
 * and the five bytes Windows-1252 leaves undefined, which a browser reads as control
 * characters.
 */
bool ForbiddenInHTML(unsigned char B)
{
    switch (B) {
    case '\t':
    case '\n':
    case '\r':
        return false;
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return B < 32;
    }
}
} // namespace

std::string HTMLEscape(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (!ForbiddenInHTML(static_cast<unsigned char>(c))) {
                out += c;
            }
            break;
        }
    }
    return out;
}

std::string PlainText(std::string_view Text, bool InCell)
{
    std::string out(Text);
    for (char& c : out) {
        // Where char is signed, a byte such as 0x93 would be negative without this, pass the test
        // for being below 32 and turn into a space.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 32 && (b != '\t' || InCell)) || b == 127) {
            c = ' ';
        }
    }
    return out;
}

void THTMLWriter::WriteEscaped(std::string_view Text)
{
    m_text += HTMLEscape(Text);
}

const std::array<THTMLStyleTag, 4> HTMLStyleTags = {{{"B", &TFont::Bold},
                                                     {"I", &TFont::Italic},
                                                     {"U", &TFont::Underline},
                                                     {"STRIKE", &TFont::StrikeOut}}};

// Writes the FONT tag even when nothing differs from the base, so that the </FONT> of
// WriteFontEndTags has its match. F.FontTags is left alone: a caller using this pair closes the
// tags itself, with a font of the same styles.
void WriteFontStartTags(THTMLWriter& F, const TFont& Font, bool EveryAttribute)
{
    const TFont& base = F.BaseFont;
    F.Write("<FONT ");
    if (EveryAttribute || Font.Color != base.Color) {
        F.Write("COLOR=\"" + HTMLColor(Font.Color) + "\" ");
    }
    if (EveryAttribute || Font.Name != base.Name) {
        F.Write("FACE=\"");
        F.WriteEscaped(Font.Name);
        F.Write("\" ");
    }
    // SIZE goes by the distance from the base font alone. With a base of 12, sizes from 16 up give
    // +2, 14 and 15 give +1, 10 to 13 give no SIZE, 8 and 9 give -1, and anything below 8 gives
    // -2.
    const int s = Font.Size;
    const int b = base.Size;
    if (s >= b + 4) {
        F.Write("SIZE=\"+2\" ");
    } else if (s >= b + 2) {
        F.Write("SIZE=\"+1\" ");
    } else if (s < b - 4) {
        F.Write("SIZE=\"-2\" ");
    } else if (s < b - 2) {
        F.Write("SIZE=\"-1\" ");
    }
    F.Write(">");
    for (const THTMLStyleTag& tag : HTMLStyleTags) {
        if (Font.*tag.Style) {
            F.Write(std::string("<") + tag.Name + ">");
        }
    }
}

void WriteFontEndTags(THTMLWriter& F, const TFont& Font)
{
    // Closed in the reverse order of opening, so the tags nest.
    for (auto tag = HTMLStyleTags.rbegin(); tag != HTMLStyleTags.rend(); ++tag) {
        if (Font.*tag->Style) {
            F.Write(std::string("</") + tag->Name + ">");
        }
    }
    F.Write("</FONT>");
}

void THTMLWriter::CloseFontTags()
{
    // Leaves the stack empty, so a second call writes nothing. CurrentFont keeps its value.
    while (!FontTags.empty()) {
        Write("</" + FontTags.back().first + ">");
        FontTags.pop_back();
    }
}

TStringList DocumentRTF(THuxContents& Contents)
{
    TRTFState rtf;
    rtf.Lines.emplace_back("{\\rtf1\\ansi");
    rtf.AddFont(Contents.DefaultFont);
    // First walk: gathers the fonts and colours of the font records, marked-up text and tables,
    // and writes no body text yet.
    for (THuxBrowseObject* object = Contents.First(); object; object = Contents.Next()) {
        if (auto* format = dynamic_cast<THuxFormat*>(object)) {
            if (format->Kind == fkFontSet) {
                rtf.AddFont(format->Font);
            }
        } else if (auto* text = dynamic_cast<THuxFormatText*>(object)) {
            RegisterMarkupFonts(text->Line, rtf);
        } else if (auto* table = dynamic_cast<THuxTable*>(object)) {
            table->CollectRTFTables(rtf);
        }
    }
    std::string fonts = "{\\fonttbl ";
    for (int i = 0; i < rtf.Fonts.Count(); ++i) {
        fonts += rtf.Fonts.FontEntry(i);
    }
    rtf.Lines.push_back(fonts + "}");
    std::string colors = "{\\colortbl ";
    for (int i = 0; i < rtf.Colors.Count(); ++i) {
        colors += rtf.Colors.ColorEntry(i);
    }
    rtf.Lines.push_back(colors + "}");
    rtf.Lines.push_back(RTFFontCode(Contents.DefaultFont, true, rtf));
    // Second walk: the tables are already in Lines, so a font or colour first registered during
    // WriteRTF would have no entry in them.
    for (THuxBrowseObject* object = Contents.First(); object; object = Contents.Next()) {
        object->WriteRTF(rtf);
    }
    rtf.Lines.emplace_back("}");
    // Lines is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(rtf.Lines);
}

TStringList DocumentText(THuxContents& Contents)
{
    TStringList lines;
    for (THuxBrowseObject* object = Contents.First(); object; object = Contents.Next()) {
        // The first matching cast wins, so a THuxTable is written by its own AppendText even if it
        // also passes as a THuxBaseTable. Objects of other kinds add no line.
        if (auto* table = dynamic_cast<THuxTable*>(object)) {
            table->AppendText(lines);
        } else if (auto* grid = dynamic_cast<THuxBaseTable*>(object)) {
            grid->AppendTextRows(lines);
        } else if (auto* text = dynamic_cast<THuxText*>(object)) {
            lines.push_back(PlainText(text->GetText(), false));
        }
    }
    return lines;
}

std::string RTFClipboardText(const TStringList& Lines)
{
    std::size_t size = 0;
    for (const std::string& line : Lines) {
        size += line.size() + 1;
    }
    std::string out;
    out.reserve(size);
    for (const std::string& line : Lines) {
        out += line;
        // The space ends a control word that would otherwise run into the next line: "\b" followed
        // by "text" would read as "\btext". Testing for an empty line first keeps back() from
        // being called on an empty string.
        if (line.empty() || (line.back() != '{' && line.back() != '}')) {
            out += ' ';
        }
    }
    return out;
}

std::string PlainClipboardText(const TStringList& Lines)
{
    std::string out;
    for (const std::string& line : Lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string DocumentHTML(THuxContents& Contents, const std::string& HtmlFileName)
{
    // No GifWriter is set on this writer, so a page made this way leaves its pictures out.
    THTMLWriter f(HtmlFileName);
    DocumentHTML(Contents, f);
    return f.Text();
}

void DocumentHTML(THuxContents& Contents, THTMLWriter& F)
{
    // Has to be set before the objects write, since their font tags are worked out against it.
    F.BaseFont = Contents.DefaultFont;
    F.WriteLn("<HTML>");
    F.WriteLn("<HEAD>");
    F.WriteLn("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">");
    F.Write("<TITLE>");
    F.WriteEscaped(Contents.PrintTitle);
    F.WriteLn("</TITLE>");
    F.WriteLn("</HEAD>");
    F.WriteLn("<BODY>");
    for (THuxBrowseObject* object = Contents.First(); object; object = Contents.Next()) {
        object->WriteHTML(F);
    }
    // A font record's tags can stay open past the last object; they are closed here so that they
    // nest inside BODY.
    if (!F.FontTags.empty()) {
        F.CloseFontTags();
        F.WriteLn();
    }
    F.WriteLn("</BODY>");
    F.WriteLn("</HTML>");
}

} // namespace orna
