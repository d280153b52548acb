// The text, RTF and HTML forms of tables, and their save and load.
#include "browse/markup.h"
#include "browse/objstream.h"
#include "browse/picture.h"
#include "browse/rtftables.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <algorithm>

namespace orna
{

namespace
{
// Writes tables as plain text, RTF and HTML, and saves and loads them through object streams. In
// the three text forms caption, heading grid, body grid and notes follow each other, and the grids
// go row by row and ask their cells for their own part. RTF needs CollectRTFTables before
// WriteRTF, because the rows refer to colours by their index. The saved form runs column by
// column, and its fields are known by their position alone, so saving and loading must change
// together. The constant is 1440 twips per inch divided by 2.54.
constexpr double kTwipsPerCm = 566.92913385826771655;
}

// ---- plain text ----

TStringList THuxCell::AsLines() const
{
    switch (CellType) {
    case ctcText:
    case ctcFormatted:
        return Lines ? *Lines : TStringList();
    // A number without a value gives one empty line rather than none. Thousands and UseExponent
    // play no part in this form, unlike in FormatValue.
    case ctcNumber:
        return {Value == NoValue ? std::string() : FloatToStrF(Value, ffFixed, 10, Decimals)};
    case ctcDate:
        return {Date == 0 ? std::string() : FormatShortDate(Date)};
    // Pictures give no lines at all, so a row made up of pictures adds nothing to the text.
    default:
        return {};
    }
}

void THuxBaseTable::AppendTextRows(TStringList& Out) const
{
    // Holds the lines of one row at a time and is filled anew for the next.
    std::vector<TStringList> cells(static_cast<std::size_t>(m_colCount));
    for (int r = 0; r < m_rowCount; ++r) {
        std::size_t tallest = 0;
        for (int c = 0; c < m_colCount; ++c) {
            cells[static_cast<std::size_t>(c)] =
                m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].AsLines();
            tallest = std::max(tallest, cells[static_cast<std::size_t>(c)].size());
        }
        // A row takes as many text lines as its tallest cell. Shorter cells still add their tab,
        // which keeps the columns in step: cells of "a", "b" and of "1" give a, tab, 1, tab and
        // then b, tab, tab.
        for (std::size_t j = 0; j < tallest; ++j) {
            std::string line;
            for (const TStringList& cell : cells) {
                if (j < cell.size()) {
                    line += PlainText(cell[j], true);
                }
                line += '\t';
            }
            Out.push_back(std::move(line));
        }
    }
}

void THuxTable::AppendText(TStringList& Out) const
{
    for (const std::string& line : CaptionLines) {
        Out.push_back(PlainText(line, false));
    }
    m_heading.AppendTextRows(Out);
    AppendTextRows(Out);
    for (const std::string& line : Notes) {
        Out.push_back(PlainText(line, false));
    }
}

// ---- RTF ----

void THuxCell::CollectRTF(TRTFState& Rtf) const
{
    if (Font) {
        Rtf.AddFont(*Font);
    }
    // The tests for Color and LineColor must match those in WriteRTFDefinition, which looks up the
    // index of just these colours. Black, being 0, is left to the reader's default.
    if (Color != NoFill) {
        Rtf.Colors.AddColor(Color);
    }
    if (LineColor != 0) {
        Rtf.Colors.AddColor(LineColor);
    }
    // Markup can switch fonts within a line, so those fonts have to be registered besides the
    // cell's own.
    if (CellType == ctcFormatted && Lines) {
        for (const std::string& line : *Lines) {
            RegisterMarkupFonts(line, Rtf);
        }
    }
}

void THuxCell::WriteRTFDefinition(TRTFState& Rtf, int& RightEdge) const
{
    // WriteRTF skips zero width cells as well. The two must agree, because a row needs as many
    // \cell marks as \cellx definitions.
    if (Width == 0) {
        return;
    }
    // A width alone draws no line in every reader: the style comes with it.
    std::string b = "\\brdrs";
    if (LineWidth > 0) {
        // Millimetres become centimetres and then twips: 0.5 mm is 0.05 cm, or 28 twips.
        b += "\\brdrw" + std::to_string(RoundHalfEven(LineWidth * 0.1 * kTwipsPerCm));
    }
    if (LineColor != 0) {
        b += " \\brdrcf" + std::to_string(Rtf.Colors.ColorIndex(LineColor));
    }
    std::string line;
    if (Borders & bdTop) {
        line += "\\clbrdrt" + b;
    }
    if (Borders & bdLeft) {
        line += "\\clbrdrl" + b;
    }
    if (Borders & bdRight) {
        line += "\\clbrdrr" + b;
    }
    if (Borders & bdBottom) {
        line += "\\clbrdrb" + b;
    }
    if (Color != NoFill) {
        line += "\\clcbpat" + std::to_string(Rtf.Colors.ColorIndex(Color));
    }
    // \cellx takes the distance from the row's left side, not the cell's width, so the widths are
    // summed. Two cells of 2 cm give 1134 and 2268.
    RightEdge += RoundHalfEven(WidthCm() * kTwipsPerCm);
    // \cellx ends a cell's definition, so the border and shading codes have to stand before it.
    line += "\\cellx" + std::to_string(RightEdge);
    Rtf.Lines.push_back(std::move(line));
}

void THuxCell::WriteRTF(TRTFState& Rtf)
{
    if (Width == 0) {
        return;
    }
    std::string line;
    if (Font) {
        line += RTFFontCode(*Font, false, Rtf) + " ";
    }
    switch (Alignment) {
    case caCenter:
        line += "\\qc ";
        break;
    case caLeft:
        line += "\\ql ";
        break;
    // Decimal cells go to the right as well, since their text is written whole and not split at
    // the separator.
    default:
        line += "\\qr ";
        break;
    }
    switch (CellType) {
    case ctcText:
    case ctcFormatted:
        if (Lines) {
            for (std::size_t i = 0; i < Lines->size(); ++i) {
                // \par stands between lines and not after the last one, where \cell already ends
                // the paragraph.
                if (i > 0) {
                    line += "\\par ";
                }
                // Plain text is only escaped, so markup signs in it show as typed; formatted text
                // is translated, starting from the cell's font if it has one.
                if (CellType == ctcText) {
                    AppendRTFEscaped(line, (*Lines)[i]);
                } else {
                    line +=
                        Font ? MarkupToRTF((*Lines)[i], Rtf, *Font) : MarkupToRTF((*Lines)[i], Rtf);
                }
            }
        }
        break;
    case ctcNumber:
    case ctcDate:
        AppendRTFEscaped(line, ShownText());
        break;
    // A picture leaves its cell empty, but \cell still follows, to match the definition already
    // written.
    default:
        break;
    }
    if (Font) {
        // Goes back to the document's current font, so that the next cell does not inherit this
        // one's.
        line += RTFFontCode(Rtf.CurrentFont, false, Rtf);
    }
    line += "\\cell";
    Rtf.Lines.push_back(std::move(line));
}

void THuxBaseTable::WriteRTFRows(TRTFState& Rtf)
{
    for (int r = 0; r < m_rowCount; ++r) {
        Rtf.Lines.emplace_back("\\trowd \\trgaph0");
        // Edges are measured anew in every row. All definitions of a row must come before its
        // first text, hence the two passes over the columns.
        int edge = 0;
        for (int c = 0; c < m_colCount; ++c) {
            m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].WriteRTFDefinition(
                Rtf, edge);
        }
        Rtf.Lines.emplace_back("\\intbl {");
        for (int c = 0; c < m_colCount; ++c) {
            m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].WriteRTF(Rtf);
        }
        Rtf.Lines.emplace_back("}\\row");
    }
}

void THuxBaseTable::CollectRTFTables(TRTFState& Rtf)
{
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_colCount; ++c) {
            const THuxCell& cell =
                m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            // Zero width cells are never written, so their fonts and colours are not needed in the
            // document.
            if (cell.Width != 0) {
                cell.CollectRTF(Rtf);
            }
        }
    }
}

void THuxTable::CollectRTFTables(TRTFState& Rtf)
{
    m_heading.CollectRTFTables(Rtf);
    THuxBaseTable::CollectRTFTables(Rtf);
}

void THuxTable::WriteRTF(TRTFState& Rtf)
{
    // Caption lines are escaped, not read as markup, and become paragraphs of their own above the
    // rows.
    for (const std::string& line : CaptionLines) {
        Rtf.Lines.push_back(RTFEscape(line) + "\\par");
    }
    Rtf.Lines.emplace_back("{");
    m_heading.WriteRTFRows(Rtf);
    WriteRTFRows(Rtf);
    Rtf.Lines.emplace_back("}");
    for (const std::string& line : Notes) {
        Rtf.Lines.push_back(RTFEscape(line) + "\\par");
    }
}

// ---- HTML ----

namespace
{
// Adds the quotes and nothing else. It is used here for numbers and colour codes; text that may
// hold a quote would have to be escaped first.
std::string Quoted(const std::string& Text)
{
    return "\"" + Text + "\"";
}

} // namespace

void THuxCell::WriteHTML(THTMLWriter& F, int ZeroWidthAfter)
{
    // The COLSPAN of the cell that starts the span already takes this cell's place, so a tag here
    // would push the rest of the row to the right.
    if (JoinState == jsCovered) {
        return;
    }
    F.Write("<TD");
    switch (Alignment) {
    case caLeft:
        // Nothing to write: left is what HTML gives a TD by default.
        break;
    case caCenter:
        F.Write(" ALIGN=CENTER");
        break;
    case caRight:
        F.Write(" ALIGN=RIGHT");
        break;
    default:
        F.Write(" ALIGN=LEFT");
        break;
    }
    if (Color != NoFill) {
        F.Write(" BGCOLOR=" + Quoted(HTMLColor(Color)));
    }
    F.Write(" HEIGHT = " + Quoted(std::to_string(Height)) +
            " WIDTH = " + Quoted(std::to_string(Width)));
    // SpanCount counts the further cells and not this one: 2 gives a COLSPAN of 3. A joined span
    // goes before one made by zero width neighbours.
    if (JoinState == jsSpanStart) {
        F.Write(" COLSPAN= " + Quoted(std::to_string(SpanCount + 1)));
    } else if (ZeroWidthAfter > 0) {
        F.Write(" COLSPAN= " + Quoted(std::to_string(ZeroWidthAfter + 1)));
    }
    F.Write(">");
    if (Font) {
        WriteFontStartTags(F, *Font, false);
        F.Write("  ");
    }
    switch (CellType) {
    case ctcText:
        if (Lines) {
            // Browsers may leave out the border of a cell with no content, so a blank cell gets a
            // space that counts as content.
            if (Lines->size() == 1 && Lines->front().empty()) {
                F.Write("&nbsp");
            }
            for (const std::string& line : *Lines) {
                F.WriteEscaped(line);
                F.Write(" <br>");
            }
        }
        break;
    case ctcNumber:
        // The number keeps its thousands and exponent format here, unlike in plain text.
        F.Write(Value == NoValue ? std::string("&nbsp") : HTMLEscape(FormatValue(Value)));
        break;
    case ctcDate:
        F.WriteEscaped(FormatShortDate(Date));
        break;
    case ctcFormatted:
        if (Lines) {
            for (const std::string& line : *Lines) {
                MarkupToHTML(F, line);
                F.Write(" ");
            }
        }
        break;
    case ctcPicture:
        if (Picture) {
            // Without a reference the cell simply stays empty. The reference comes without its
            // closing bracket, which is added here.
            if (const auto reference = GifImageReference(F, *Picture, Height, Width)) {
                F.Write(*reference + ">");
            }
        }
        break;
    default:
        break;
    }
    if (Font) {
        WriteFontEndTags(F, *Font);
        F.Write("  ");
    }
    F.WriteLn("</TD> ");
}

void THuxBaseTable::WriteHTML(THTMLWriter& F)
{
    for (int r = 0; r < m_rowCount; ++r) {
        F.WriteLn("<TR> ");
        auto cell = [&](int c) -> THuxCell& {
            return m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        };
        // A cell made wide over zero-width neighbours (a heading over two columns) spans
        // their columns, so a browser keeps the heading over the columns it names.
        for (int c = 0; c < m_colCount; ++c) {
            // A zero width cell was already counted by the wide cell before it. With widths 100, 0
            // and 60, column 0 is written with COLSPAN 2, column 1 is passed over and column 2
            // stands alone. Covered cells pass this test, but WriteHTML writes nothing for them.
            if (cell(c).Width == 0 && cell(c).JoinState != jsCovered) {
                continue;
            }
            int after = 0;
            while (c + 1 + after < m_colCount && cell(c + 1 + after).Width == 0 &&
                   cell(c + 1 + after).JoinState != jsCovered) {
                ++after;
            }
            cell(c).WriteHTML(F, after);
        }
        F.WriteLn("</TR> ");
        F.WriteLn();
    }
}

void THuxTable::WriteHTML(THTMLWriter& F)
{
    // The caption goes inside the table, where HTML allows it.
    F.WriteLn("<TABLE BORDER=1>");
    F.WriteLn("<CAPTION>");
    for (const std::string& line : CaptionLines) {
        F.WriteEscaped(line);
        F.Write(" <br>");
    }
    F.WriteLn("</CAPTION>");
    // Heading and body rows go into the same TABLE element, so the browser gives them common
    // column widths.
    m_heading.WriteHTML(F);
    // The class name keeps this from calling the present method again.
    THuxBaseTable::WriteHTML(F);
    F.WriteLn("</TABLE>");
    for (const std::string& line : Notes) {
        F.WriteEscaped(line);
        F.Write(" <br>");
    }
}

// ---- save and load ----

namespace
{
// Codes are stored one higher, which leaves 0 for those above 3: caRight (2) becomes 3, and
// ctcFormatted (4) becomes 0. LoadCell undoes this.
std::int32_t StoredCode(std::uint8_t Code)
{
    return Code <= 3 ? Code + 1 : 0;
}

// The count goes first, because ReadLines needs it to know where the list ends.
void WriteLines(TObjectWriter& W, const TStringList& Lines)
{
    W.WriteInteger(static_cast<std::int32_t>(Lines.size()));
    for (const std::string& line : Lines) {
        W.WriteString(line);
    }
}

TStringList ReadLines(TObjectReader& R)
{
    TStringList lines;
    const std::int32_t count = R.ReadInteger();
    // The count comes from the stream, so the loop also stops at its end or on a failed read. A
    // negative count gives an empty list.
    for (std::int32_t i = 0; i < count && R.Ok() && !R.AtEnd(); ++i) {
        lines.push_back(R.ReadString());
    }
    return lines;
}

// The order of fields here is the file format, and LoadCell must read the same one. Color,
// LineColor, Date, Picture, UseExponent, MaxLength and the join fields are not written.
void SaveCell(TObjectWriter& W, const THuxCell& Cell)
{
    W.WriteInteger(StoredCode(Cell.CellType));
    W.WriteFloat(Cell.Value);
    W.WriteInteger(Cell.Decimals);
    W.WriteInteger(StoredCode(Cell.Alignment));
    // A cell without lines is stored like one with an empty list, so the count is there for every
    // type of cell.
    WriteLines(W, Cell.Lines ? *Cell.Lines : TStringList());
    W.WriteBoolean(Cell.Borders & bdTop);
    W.WriteBoolean(Cell.Borders & bdBottom);
    W.WriteBoolean(Cell.Borders & bdLeft);
    W.WriteBoolean(Cell.Borders & bdRight);
    W.WriteFloat(Cell.LineWidth);
    // Tells the reader whether the seven font fields follow.
    W.WriteBoolean(Cell.Font.has_value());
    if (Cell.Font) {
        W.WriteString(Cell.Font->Name);
        W.WriteInteger(Cell.Font->Size);
        W.WriteInteger(static_cast<std::int32_t>(Cell.Font->Color));
        W.WriteBoolean(Cell.Font->Bold);
        W.WriteBoolean(Cell.Font->Underline);
        W.WriteBoolean(Cell.Font->Italic);
        W.WriteBoolean(Cell.Font->StrikeOut);
    }
    W.WriteInteger(Cell.Width);
    W.WriteInteger(Cell.Height);
    W.WriteInteger(Cell.DecimalWidth);
    W.WriteBoolean(Cell.Thousands);
}

// Fills an existing cell. Fields that SaveCell leaves out keep the values the cell already had.
void LoadCell(TObjectReader& R, THuxCell& Cell)
{
    const std::int32_t type = R.ReadInteger();
    // Code 0 stands for a code outside 0-3: the formatted text the builders make.
    Cell.CellType = type >= 1 && type <= 4 ? static_cast<std::uint8_t>(type - 1)
                                           : static_cast<std::uint8_t>(ctcFormatted);
    Cell.Value = R.ReadFloat();
    Cell.Decimals = R.ReadInteger();
    // A stored 0, or a code above 4, becomes right alignment, the default of a new cell.
    const std::int32_t alignment = R.ReadInteger();
    Cell.Alignment = alignment >= 1 && alignment <= 4 ? static_cast<std::uint8_t>(alignment - 1)
                                                      : static_cast<std::uint8_t>(caRight);
    // Read for every type, to get past the strings in the stream, but kept just for text cells.
    TStringList lines = ReadLines(R);
    if (Cell.IsTextType()) {
        Cell.Lines = std::move(lines);
    }
    std::uint8_t borders = 0;
    // The four flags must be read in the order they were saved: top, bottom, left, right.
    borders |= R.ReadBoolean() ? bdTop : 0;
    borders |= R.ReadBoolean() ? bdBottom : 0;
    borders |= R.ReadBoolean() ? bdLeft : 0;
    borders |= R.ReadBoolean() ? bdRight : 0;
    Cell.Borders = borders;
    Cell.LineWidth = R.ReadFloat();
    if (R.ReadBoolean()) {
        TFont f;
        f.Name = R.ReadString();
        f.Size = R.ReadInteger();
        f.Color = static_cast<TColor>(R.ReadInteger());
        f.Bold = R.ReadBoolean();
        f.Underline = R.ReadBoolean();
        f.Italic = R.ReadBoolean();
        f.StrikeOut = R.ReadBoolean();
        Cell.Font = f;
    } else {
        // The cell may have had a font before loading, which must not outlive a record without
        // one.
        Cell.Font.reset();
    }
    Cell.Width = R.ReadInteger();
    Cell.Height = R.ReadInteger();
    Cell.DecimalWidth = R.ReadInteger();
    Cell.Thousands = R.ReadBoolean();
}
} // namespace

void THuxTable::SaveToFile(TObjectWriter& Writer)
{
    // LoadFromFile does not read these first three integers. They must be taken from the stream
    // before it is called, on a table that already has the saved number of rows and columns.
    Writer.WriteInteger(3);
    Writer.WriteInteger(m_rowCount);
    Writer.WriteInteger(m_colCount);
    Writer.WriteBoolean(AutoSize);
    WriteLines(Writer, CaptionLines);
    WriteLines(Writer, Notes);
    WriteLines(Writer, ExtraLines1);
    WriteLines(Writer, ExtraLines2);
    for (int c = 0; c < m_colCount; ++c) {
        // Columns follow each other, heading cell first. Two columns of two rows are stored as
        // heading 0, its two cells, heading 1, its two cells. The heading grid must have as many
        // columns as the body.
        SaveCell(Writer, m_heading.m_columns[static_cast<std::size_t>(c)][0]);
        for (const THuxCell& cell : m_columns[static_cast<std::size_t>(c)]) {
            SaveCell(Writer, cell);
        }
    }
}

// Starts at AutoSize, after the sizes, and fills the cells the table has now; it neither adds nor
// removes rows or columns.
void THuxTable::LoadFromFile(TObjectReader& Reader)
{
    SetAutoSize(Reader.ReadBoolean());
    CaptionLines = ReadLines(Reader);
    Notes = ReadLines(Reader);
    ExtraLines1 = ReadLines(Reader);
    ExtraLines2 = ReadLines(Reader);
    // A failed stream ends the loop before the next column, and the columns not reached stay as
    // they were.
    for (int c = 0; c < m_colCount && Reader.Ok(); ++c) {
        LoadCell(Reader, m_heading.m_columns[static_cast<std::size_t>(c)][0]);
        for (THuxCell& cell : m_columns[static_cast<std::size_t>(c)]) {
            LoadCell(Reader, cell);
        }
    }
}

} // namespace orna
