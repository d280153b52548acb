/*
 * Measures table cells and lays out tables from them, on the screen in pixels and on paper in cm.
 * A cell turns its value or lines into text and measures it in its own font; the base table keeps
 * the cells column by column and gives a whole row one height and a whole column one width.
 * THuxTable adds a heading, a one-row table of its own whose columns are kept in step with the
 * body's. Sizes are stored in screen pixels for both media, so a paper layout overwrites a screen
 * layout. Decimal widths have to be set before column widths, and joins are applied last.
 */
#include "browse/table.h"

#include "browse/markup.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/report.h"

#include <algorithm>
#include <cmath>

namespace orna
{

namespace
{
// Only shows the message and returns, so each caller goes on to give back a neutral result such as
// 0, false or a null pointer.
void InternalError(const char* Operation)
{
    ShowErrorMessage(std::string("Internal Error: ") + Operation);
}

// Keeps a canvas font for the duration of a measurement.
class TCanvasFontScope
{
public:
    // Does nothing to the canvas when the cell has no font of its own, so the cell is then
    // measured in whatever font the canvas already has.
    TCanvasFontScope(TCanvas& Canvas, const std::optional<TFont>& Font)
        : m_canvas(Canvas), m_saved(Canvas.Font()), m_changed(Font.has_value())
    {
        if (m_changed) {
            Canvas.SetFont(*Font);
        }
    }
    ~TCanvasFontScope()
    {
        if (m_changed) {
            m_canvas.SetFont(m_saved);
        }
    }

private:
    TCanvas& m_canvas;
    TFont m_saved;
    bool m_changed;
};

// The report's counterpart works by a saved state instead of a copied font. SaveState and
// RestoreState have to stay paired, so both hang on the same flag, which is fixed at construction.
class TReportFontScope
{
public:
    TReportFontScope(TReport& Report, const std::optional<TFont>& Font)
        : m_report(Report), m_changed(Font.has_value())
    {
        if (m_changed) {
            Report.SaveState();
            SetReportFont(Report, *Font);
        }
    }
    ~TReportFontScope()
    {
        if (m_changed) {
            m_report.RestoreState();
        }
    }

private:
    TReport& m_report;
    bool m_changed;
};

// The same 8 pixels that the screen measures add around a cell's content, expressed in cm.
double MarginCm()
{
    return 8.0 / ScreenPixelsPerCm;
}
} // namespace

// ---- THuxCell ----

void THuxCell::AppendLine(std::string Line)
{
    // Appending turns any cell into formatted text. Lines already there are kept, so plain lines
    // set earlier are from then on read as markup.
    CellType = ctcFormatted;
    if (!Lines) {
        Lines.emplace();
    }
    Lines->push_back(std::move(Line));
}

void THuxCell::AppendLines(const TStringList& Strings)
{
    CellType = ctcFormatted;
    if (!Lines) {
        Lines.emplace();
    }
    Lines->insert(Lines->end(), Strings.begin(), Strings.end());
}

void THuxCell::SetPlainLines(TStringList NewLines)
{
    CellType = ctcText;
    Lines = std::move(NewLines);
}

void THuxCell::SetValue(double NewValue)
{
    CellType = ctcNumber;
    Value = NewValue;
}

void THuxCell::SetFont(const TFont& NewFont)
{
    Font = NewFont;
}

// Pixels are the stored unit; the cm accessors only convert, so setting a width in cm also changes
// what the screen code reads.
double THuxCell::WidthCm() const
{
    return Width / ScreenPixelsPerCm;
}
void THuxCell::SetWidthCm(double Cm)
{
    Width = CmToScreenPixels(Cm);
}
double THuxCell::HeightCm() const
{
    return Height / ScreenPixelsPerCm;
}
void THuxCell::SetHeightCm(double Cm)
{
    Height = CmToScreenPixels(Cm);
}

std::string THuxCell::FormatValue(double Number) const
{
    std::string s = FloatToStrF(Number, Thousands ? ffNumber : ffFixed, 15, Decimals);
    // The length is checked on the finished text, separators included. With a MaxLength of 8,
    // 1234567.89 at two decimals without thousands separators is 10 characters long and goes to
    // the exponent form.
    if (UseExponent && static_cast<int>(s.size()) > MaxLength) {
        s = FloatToStrF(Number, ffExponent, 1, 1);
    }
    return s;
}

std::string THuxCell::ShownText() const
{
    if (CellType == ctcNumber) {
        // A number cell that holds NoValue shows as blank, not as a number.
        return Value == NoValue ? std::string() : FormatValue(Value);
    }
    if (CellType == ctcDate) {
        return FormatShortDate(Date);
    }
    return {};
}

// Gives the text from the decimal separator on, separator included, and IntegerPart gives what
// stands before it. Put together, the two halves are the shown number again: "1,234.50" splits
// into "1,234" and ".50". Text cells are split in their first line, and a text without a separator
// counts wholly as integer part.
std::string THuxCell::DecimalPart() const
{
    const char sep = FormatSettings().DecimalSeparator;
    if (IsTextType()) {
        if (!Lines || Lines->empty()) {
            return {};
        }
        const std::string& first = Lines->front();
        const std::size_t p = first.find(sep);
        return p == std::string::npos ? std::string() : first.substr(p);
    }
    if (CellType != ctcNumber) {
        return {};
    }
    const std::string s = FormatValue(Value);
    if (s.find('E') == std::string::npos) {
        // The number text's own decimals: the fraction formatted apart can round the
        // other way (1.005 shows "1.01", its fraction 0.00499... "0.00").
        const std::size_t p = s.rfind(sep);
        return p == std::string::npos ? std::string() : s.substr(p);
    }
    // Scientific notation: from the first separator on, nothing when it has none.
    const std::size_t p = s.find_first_of(".,");
    // IntegerPart has to pick its cut by the same test for 'E' and the same search, or a character
    // would be lost or counted twice.
    return p == std::string::npos ? std::string() : s.substr(p);
}

std::string THuxCell::IntegerPart() const
{
    const char sep = FormatSettings().DecimalSeparator;
    if (IsTextType()) {
        if (!Lines || Lines->empty()) {
            return {};
        }
        const std::string& first = Lines->front();
        return first.substr(0, first.find(sep));
    }
    if (CellType != ctcNumber) {
        return {};
    }
    // The number text's own whole part: a value that rounds to -1 (-0.9996) shows "-1", one
    // that rounds to zero (-0.00001) shows "0", as the unaligned text does; -0.25 keeps "-0".
    std::string s = FormatValue(Value);
    // Cut at the decimal separator only, so thousands separators stay in the integer part.
    const std::size_t p = s.find('E') == std::string::npos ? s.rfind(sep) : s.find_first_of(".,");
    if (p != std::string::npos) {
        s.resize(p);
    }
    return s;
}

// Shared by both halves on the screen. Text must have exactly one line, since a decimal point
// can't be lined up over several; anything else, dates and pictures included, is reported as an
// internal error. Callers therefore check the cell type and line count first.
int THuxCell::MeasureHalf(TCanvas& Canvas, const std::string& Half, const char* Op)
{
    // A covered cell has given its place to the cell that spans it, so it takes no width and isn't
    // an error.
    if (JoinState == jsCovered) {
        return 0;
    }
    const bool oneLine = LineCount() == 1;
    if (CellType == ctcNumber || (CellType == ctcText && oneLine)) {
        TCanvasFontScope scope(Canvas, Font);
        return Canvas.TextWidth(Half);
    }
    if (CellType == ctcFormatted && oneLine) {
        TCanvasFontScope scope(Canvas, Font);
        return MarkupTextWidth(Canvas, Half);
    }
    InternalError(Op);
    return 0;
}

// The paper version reports only pictures and dates; text with no line or with several quietly
// measures 0.
double THuxCell::MeasureHalfCm(TReport& Report, const std::string& Half, const char* Op)
{
    if (JoinState == jsCovered) {
        return 0;
    }
    if (CellType == ctcPicture || CellType == ctcDate) {
        InternalError(Op);
        return 0;
    }
    if (IsTextType() && LineCount() != 1) {
        return 0;
    }
    TReportFontScope scope(Report, Font);
    // Formatted text is measured by the markup code, so that its markup isn't counted as printed
    // characters.
    return CellType == ctcFormatted ? MarkupPrintWidth(Report, Half) : Report.TextWidth(Half);
}

int THuxCell::SizeOfIntegerPart(TCanvas& Canvas)
{
    return MeasureHalf(Canvas, IntegerPart(), "THuxCell.SizeOfIntegerPart");
}

int THuxCell::SizeOfDecimalPart(TCanvas& Canvas)
{
    return MeasureHalf(Canvas, DecimalPart(), "THuxCell.SizeOfDecimalPart");
}

double THuxCell::SizeOfIntegerPartCm(TReport& Report)
{
    return MeasureHalfCm(Report, IntegerPart(), "THuxCell.SizeOfIntegerPartCm");
}

double THuxCell::SizeOfDecimalPartCm(TReport& Report)
{
    return MeasureHalfCm(Report, DecimalPart(), "THuxCell.SizeOfDecimalPartCm");
}

// Width the cell asks of its column, 8 pixels of margin included. A decimal aligned cell asks for
// its own integer part plus the decimal width of the whole column, so that the separators can line
// up: an integer part of 30 pixels with a DecimalWidth of 18 gives 56.
int THuxCell::ContentWidth(TCanvas& Canvas)
{
    if (JoinState == jsCovered) {
        return 0;
    }
    TCanvasFontScope scope(Canvas, Font);
    // DecimalWidth has to be set by CalcDecimalWidths beforehand. While it is 0 the cell is
    // measured like an unaligned one.
    const bool aligned = IsDecimalAligned() && DecimalWidth > 0;
    switch (CellType) {
    case ctcNumber:
        if (aligned) {
            return SizeOfIntegerPart(Canvas) + DecimalWidth + 8;
        }
        return Canvas.TextWidth(FormatValue(Value)) + 8;
    case ctcPicture:
        return (Picture ? Picture->width() : 0) + 8;
    case ctcDate:
        return Canvas.TextWidth(FormatShortDate(Date)) + 8;
    case ctcText:
    case ctcFormatted:
        if (aligned && LineCount() == 1) {
            return SizeOfIntegerPart(Canvas) + DecimalWidth + 8;
        }
        // Text that was never set still takes the margin.
        if (!Lines) {
            return 8;
        }
        return (CellType == ctcText ? LinesWidth(Canvas, *Lines)
                                    : MarkupLinesWidth(Canvas, *Lines)) +
               8;
    default:
        return 0;
    }
}

int THuxCell::ContentHeight(TCanvas& Canvas)
{
    TCanvasFontScope scope(Canvas, Font);
    switch (CellType) {
    case ctcNumber:
        return Canvas.TextHeight(FormatValue(Value)) + 8;
    case ctcPicture:
        return (Picture ? Picture->height() : 0) + 8;
    case ctcDate:
        return Canvas.TextHeight(FormatShortDate(Date)) + 8;
    case ctcText:
    case ctcFormatted:
        // Missing lines are measured as an empty list, and the height is left wholly to
        // LinesHeight, with no margin added here.
        return LinesHeight(Canvas, Lines ? *Lines : TStringList());
    default:
        return 0;
    }
}

double THuxCell::ContentWidthCm(TReport& Report)
{
    if (JoinState == jsCovered) {
        return 0;
    }
    // Pictures are answered before the font scope opens, as their size doesn't depend on a font
    // and the report state needn't be saved.
    if (CellType == ctcPicture) {
        return ((Picture ? Picture->width() : 0) + 8) / ScreenPixelsPerCm;
    }
    TReportFontScope scope(Report, Font);
    const bool aligned = IsDecimalAligned() && DecimalWidth > 0;
    // DecimalWidth is kept in pixels for paper as well, so it is converted before it is added to a
    // width in cm.
    const double decimals = DecimalWidth / ScreenPixelsPerCm;
    switch (CellType) {
    case ctcNumber:
        if (aligned) {
            return SizeOfIntegerPartCm(Report) + decimals + MarginCm();
        }
        return Report.TextWidth(FormatValue(Value)) + MarginCm();
    case ctcDate:
        return Report.TextWidth(FormatShortDate(Date)) + MarginCm();
    case ctcText:
    case ctcFormatted:
        if (aligned && LineCount() == 1) {
            return SizeOfIntegerPartCm(Report) + decimals + MarginCm();
        }
        if (!Lines) {
            return MarginCm();
        }
        return (CellType == ctcText ? LinesWidthCm(Report, *Lines)
                                    : MarkupLinesPrintWidth(Report, *Lines)) +
               MarginCm();
    default:
        return 0;
    }
}

double THuxCell::ContentHeightCm(TReport& Report)
{
    if (CellType == ctcPicture) {
        return (Picture ? Picture->height() : 0) / ScreenPixelsPerCm;
    }
    TReportFontScope scope(Report, Font);
    switch (CellType) {
    case ctcNumber:
    case ctcDate:
        return Report.LineHeight() + MarginCm();
    case ctcText:
    case ctcFormatted:
        // Each line is given the full line height of the cell's font, which the scope above has
        // made the report's current one.
        return static_cast<double>(LineCount()) * Report.LineHeight() + MarginCm();
    default:
        return 0;
    }
}

// ---- THuxBaseTable ----

namespace
{
// Cells added later by SetRowCount and SetColCount come through here too, so they start with the
// same line width as those made by the constructor.
THuxCell NewTableCell()
{
    THuxCell cell;
    cell.LineWidth = 0.0;
    return cell;
}

std::vector<THuxCell> NewColumn(int Rows)
{
    std::vector<THuxCell> column;
    column.reserve(static_cast<std::size_t>(Rows));
    for (int r = 0; r < Rows; ++r) {
        column.push_back(NewTableCell());
    }
    return column;
}
} // namespace

THuxBaseTable::THuxBaseTable(int Rows, int Cols)
{
    // A size out of range is reported and leaves the table without columns; the counts are set
    // only after all cells exist.
    if (Rows > MaxRows || Cols > MaxCols || Rows < 0 || Cols < 0) {
        InternalError("THuxBaseTable.Create");
        return;
    }
    m_columns.reserve(static_cast<std::size_t>(Cols));
    for (int c = 0; c < Cols; ++c) {
        m_columns.push_back(NewColumn(Rows));
    }
    m_rowCount = Rows;
    m_colCount = Cols;
}

// Row comes first in the call, but the storage is indexed by column first. The pointer leads into
// the column's vector, so don't hold it across a change of the row or column count.
THuxCell* THuxBaseTable::ReadCell(int Row, int Col)
{
    if (Row < 0 || Row >= m_rowCount || Col < 0 || Col >= m_colCount) {
        InternalError("THuxBaseTable.ReadCell");
        return nullptr;
    }
    return &m_columns[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)];
}

bool THuxBaseTable::SetColCount(int N)
{
    if (N < 0) {
        InternalError("THuxBaseTable.SetColCount");
        return false;
    }
    // New columns get as many cells as there are rows, because the code elsewhere indexes each
    // column up to m_rowCount without looking at its size.
    while (m_colCount < N) {
        m_columns.push_back(NewColumn(m_rowCount));
        ++m_colCount;
    }
    while (m_colCount > N) {
        m_columns.pop_back();
        --m_colCount;
    }
    return true;
}

bool THuxBaseTable::SetRowCount(int N)
{
    if (N < 0) {
        InternalError("THuxBaseTable.SetRowCount");
        return false;
    }
    for (std::vector<THuxCell>& column : m_columns) {
        // Growing goes through NewTableCell rather than resize, which would add cells without the
        // table's line width; the resize below is left only to shrink.
        while (static_cast<int>(column.size()) < N) {
            column.push_back(NewTableCell());
        }
        column.resize(static_cast<std::size_t>(N));
    }
    m_rowCount = N;
    return true;
}

bool THuxBaseTable::DelCol(int Col)
{
    if (Col < 0 || Col >= m_colCount) {
        InternalError("THuxBaseTable.DelCol");
        return false;
    }
    m_columns.erase(m_columns.begin() + Col);
    --m_colCount;
    return true;
}

bool THuxBaseTable::SetColWidth(int Col, int Pixels)
{
    // Widths of 0 are refused, so callers with a computed width test it first. The automatic
    // sizing writes the cells directly and may store 0.
    if (Col < 0 || Col >= m_colCount || Pixels <= 0) {
        InternalError("THuxBaseTable.SetColWidth");
        return false;
    }
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        cell.Width = Pixels;
    }
    return true;
}

bool THuxBaseTable::SetColWidthCm(int Col, double Cm)
{
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // widths.
    if (Col < 0 || Col >= m_colCount || !(Cm > 0)) {
        InternalError("THuxBaseTable.SetColWidthCm");
        return false;
    }
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        cell.SetWidthCm(Cm);
    }
    return true;
}

bool THuxBaseTable::SetRowHeightCm(int Row, double Cm)
{
    if (Row < 0 || Row >= m_rowCount || !(Cm > 0)) {
        InternalError("THuxBaseTable.SetRowHeightCm");
        return false;
    }
    for (std::vector<THuxCell>& column : m_columns) {
        column[static_cast<std::size_t>(Row)].SetHeightCm(Cm);
    }
    return true;
}

// The first column speaks for the row, as the setters and the automatic sizing write a height to
// every cell of it.
int THuxBaseTable::ReadRowHeight(int Row)
{
    if (m_rowCount == 0) {
        InternalError("THuxBaseTable.ReadRowHeight");
        return 0;
    }
    const THuxCell* cell = ReadCell(Row, 0);
    return cell ? cell->Height : 0;
}

double THuxBaseTable::ReadRowHeightCm(int Row)
{
    if (m_rowCount == 0) {
        return 0;
    }
    return ReadRowHeight(Row) / ScreenPixelsPerCm;
}

int THuxBaseTable::ReadColWidth(int Col)
{
    // A table without rows has no cell to hold a width, so this gives 0 without a message. Layout
    // relies on that for a table that has only a heading.
    if (Col < 0 || Col >= m_colCount || m_rowCount == 0) {
        return 0;
    }
    return m_columns[static_cast<std::size_t>(Col)][0].Width;
}

double THuxBaseTable::ReadColWidthCm(int Col)
{
    if (m_colCount == 0) {
        InternalError("THuxBaseTable.ReadColWidthCm");
        return 0;
    }
    const THuxCell* cell = ReadCell(0, Col);
    return cell ? cell->WidthCm() : 0;
}

double THuxBaseTable::TableHeightCm()
{
    // Without columns each ReadRowHeight would report an internal error, once per row.
    if (m_colCount == 0) {
        return 0;
    }
    double h = 0;
    for (int r = 0; r < m_rowCount; ++r) {
        h += ReadRowHeightCm(r);
    }
    return h;
}

double THuxBaseTable::TableWidthCm()
{
    double w = 0;
    for (int c = 0; c < m_colCount; ++c) {
        w += ReadColWidthCm(c);
    }
    return w;
}

// Row must be a valid index; it isn't checked here. A cell counts only when it is taller than the
// padded height so far: heights of 20, 21 and 30 take the result to 22, stay at 22 and end at 32.
// A row whose cells all measure 0 stays 0.
int THuxBaseTable::CalcRowHeight(int Row, TCanvas& Canvas)
{
    int running = 0;
    for (std::vector<THuxCell>& column : m_columns) {
        const int h = column[static_cast<std::size_t>(Row)].ContentHeight(Canvas);
        if (h > running) {
            running = h + 2;
        }
    }
    return running;
}

// Works like CalcRowHeight with 10 pixels of padding, so widths of 50, 58 and 70 give 60, 60 and
// 80. Covered cells measure 0 and don't widen the column.
int THuxBaseTable::CalcColWidth(int Col, TCanvas& Canvas)
{
    int running = 0;
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        const int w = cell.ContentWidth(Canvas);
        if (w > running) {
            running = w + 10;
        }
    }
    return running;
}

void THuxBaseTable::AutoRowHeights(TCanvas& Canvas)
{
    for (int r = 0; r < m_rowCount; ++r) {
        const int h = CalcRowHeight(r, Canvas);
        for (std::vector<THuxCell>& column : m_columns) {
            column[static_cast<std::size_t>(r)].Height = h;
        }
    }
}

// Writes the full column width to covered cells as well, which undoes an earlier JoinCells; that
// has to be run again afterwards.
void THuxBaseTable::AutoColWidths(TCanvas& Canvas)
{
    for (int c = 0; c < m_colCount; ++c) {
        const int w = CalcColWidth(c, Canvas);
        for (THuxCell& cell : m_columns[static_cast<std::size_t>(c)]) {
            cell.Width = w;
        }
    }
}

// The paper versions take the plain maximum. The extra padding that the screen versions add is
// absent here.
void THuxBaseTable::AutoRowHeightsCm(TReport& Report)
{
    for (int r = 0; r < m_rowCount; ++r) {
        double h = 0;
        for (std::vector<THuxCell>& column : m_columns) {
            h = std::max(h, column[static_cast<std::size_t>(r)].ContentHeightCm(Report));
        }
        for (std::vector<THuxCell>& column : m_columns) {
            column[static_cast<std::size_t>(r)].SetHeightCm(h);
        }
    }
}

void THuxBaseTable::AutoColWidthsCm(TReport& Report)
{
    for (std::vector<THuxCell>& column : m_columns) {
        double w = 0;
        for (THuxCell& cell : column) {
            w = std::max(w, cell.ContentWidthCm(Report));
        }
        for (THuxCell& cell : column) {
            cell.SetWidthCm(w);
        }
    }
}

namespace
{
// Decides whose decimals are measured. Text of several lines is left out because MeasureHalf would
// report it as an error.
bool TakesDecimalPart(const THuxCell& Cell)
{
    return Cell.IsDecimalAligned() &&
           (Cell.CellType == ctcNumber || (Cell.IsTextType() && Cell.LineCount() == 1));
}

// Decides who is given the column's decimal width. Text of several lines is included, although it
// isn't measured.
bool KeepsDecimalWidth(const THuxCell& Cell)
{
    return Cell.IsDecimalAligned() && (Cell.CellType == ctcNumber || Cell.IsTextType());
}
} // namespace

// Gives each column that has a decimal aligned cell one width for its decimals, the widest plus 4
// pixels: parts of 9 and 14 pixels give 18. Because of the 4 the result is above 0 even when no
// cell has decimals, and ContentWidth takes that as the sign to align.
void THuxBaseTable::CalcDecimalWidths(TCanvas& Canvas)
{
    for (std::vector<THuxCell>& column : m_columns) {
        int widest = 0;
        bool any = false;
        for (THuxCell& cell : column) {
            if (TakesDecimalPart(cell)) {
                widest = std::max(widest, cell.SizeOfDecimalPart(Canvas));
            }
            any = any || cell.IsDecimalAligned();
        }
        // Columns without decimal alignment keep the DecimalWidth they had.
        if (!any) {
            continue;
        }
        for (THuxCell& cell : column) {
            if (KeepsDecimalWidth(cell)) {
                cell.DecimalWidth = widest + 4;
            }
        }
    }
}

void THuxBaseTable::CalcDecimalWidthsCm(TReport& Report)
{
    for (std::vector<THuxCell>& column : m_columns) {
        double widest = 0;
        bool any = false;
        for (THuxCell& cell : column) {
            if (TakesDecimalPart(cell)) {
                widest = std::max(widest, cell.SizeOfDecimalPartCm(Report));
            }
            any = any || cell.IsDecimalAligned();
        }
        if (!any) {
            continue;
        }
        // The widest part is measured in the report's fonts, then rounded to pixels before the
        // same 4 are added, so DecimalWidth has one unit on both media.
        const int pixels = RoundHalfEven(widest * ScreenPixelsPerCm) + 4;
        for (THuxCell& cell : column) {
            if (cell.IsDecimalAligned()) {
                cell.DecimalWidth = pixels;
            }
        }
    }
}

// Gives a spanning cell the widths of the cells it covers and sets theirs to 0. Widths of 40, 30
// and 20 become 90, 0 and 0, so the sum over a row stays the same and the table width read from
// row 0 still holds. A second run adds only zeros and changes nothing.
void THuxBaseTable::JoinCells()
{
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_colCount; ++c) {
            THuxCell& start = m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            // A span start in the last column has nothing to its right to take in.
            if (start.JoinState != jsSpanStart || c + 1 >= m_colCount) {
                continue;
            }
            auto absorb = [&](int Col) {
                THuxCell& covered =
                    m_columns[static_cast<std::size_t>(Col)][static_cast<std::size_t>(r)];
                start.Width += covered.Width;
                covered.Width = 0;
            };
            // The right neighbour is taken in whatever its own state; further cells follow only as
            // long as they are marked covered.
            absorb(c + 1);
            for (int k = c + 2;
                 k < m_colCount &&
                 m_columns[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)].JoinState ==
                     jsCovered;
                 ++k) {
                absorb(k);
            }
        }
    }
}

int THuxBaseTable::RowsHeight(TCanvas& Canvas)
{
    // With AutoSize the rows are measured anew at each call, so the height follows changes of
    // content without a call of Layout.
    if (AutoSize) {
        AutoRowHeights(Canvas);
    }
    int h = 0;
    if (m_colCount > 0) {
        for (int r = 0; r < m_rowCount; ++r) {
            h += ReadRowHeight(r);
        }
    }
    return h;
}

int THuxBaseTable::GetHeight(TCanvas& Canvas)
{
    Height = RowsHeight(Canvas);
    return Height;
}

int THuxBaseTable::GetWidth(TCanvas&)
{
    int w = 0;
    for (int c = 0; c < m_colCount; ++c) {
        w += ReadColWidth(c);
    }
    return w;
}

// Reads the stored widths without measuring, so the paper layout has to be done beforehand.
double THuxBaseTable::GetPrintWidth(TReport&)
{
    return TableWidthCm();
}

double THuxBaseTable::GetPrintHeight(TReport&)
{
    return TableHeightCm();
}

bool THuxBaseTable::FitsOnPage(TReport&, THuxContents&)
{
    return true;
}

// ---- THuxTable ----

THuxTable::THuxTable(int Rows, int Cols) : THuxBaseTable(Rows, Cols), m_heading(1, m_colCount)
{
    // Also sets NeedsLayout, so the first Layout call does its work.
    SetAutoSize(true);
}

bool THuxTable::SetColCount(int N)
{
    // The heading is changed only after the body has accepted the value. Both must keep the same
    // number of columns, since the column setters below check an index against the body and then
    // use it on the heading unchecked.
    return THuxBaseTable::SetColCount(N) && m_heading.SetColCount(N);
}

bool THuxTable::SetColWidth(int Col, int Pixels)
{
    return THuxBaseTable::SetColWidth(Col, Pixels) && m_heading.SetColWidth(Col, Pixels);
}

bool THuxTable::SetColWidthCm(int Col, double Cm)
{
    return THuxBaseTable::SetColWidthCm(Col, Cm) && m_heading.SetColWidthCm(Col, Cm);
}

bool THuxTable::DelCol(int Col)
{
    return THuxBaseTable::DelCol(Col) && m_heading.DelCol(Col);
}

void THuxTable::SetHeadingHeightCm(double Cm)
{
    m_heading.SetRowHeightCm(0, Cm);
}

void THuxTable::SetColAlignment(int Col, std::uint8_t Code)
{
    if (Col < 0 || Col >= m_colCount) {
        InternalError("THuxTable.SetColAlignment");
        return;
    }
    // Index 0 is the heading's only row.
    m_heading.m_columns[static_cast<std::size_t>(Col)][0].Alignment = Code;
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        cell.Alignment = Code;
    }
}

void THuxTable::SetColFont(int Col, const TFont& Font)
{
    if (Col < 0 || Col >= m_colCount) {
        InternalError("THuxTable.SetColFont");
        return;
    }
    m_heading.m_columns[static_cast<std::size_t>(Col)][0].SetFont(Font);
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        cell.SetFont(Font);
    }
}

void THuxTable::SetColDecimals(int Col, int N)
{
    if (Col < 0 || Col >= m_colCount) {
        InternalError("THuxTable.SetColDecimals");
        return;
    }
    m_heading.m_columns[static_cast<std::size_t>(Col)][0].Decimals = N;
    for (THuxCell& cell : m_columns[static_cast<std::size_t>(Col)]) {
        cell.Decimals = N;
    }
}

void THuxTable::SetAutoSize(bool Flag)
{
    AutoSize = Flag;
    m_heading.AutoSize = Flag;
    // Layout runs when either table asks for it, so marking the body is enough.
    NeedsLayout = true;
}

namespace
{
// The heading and body run the same decimal measure; each column then takes the wider.
void MatchDecimalWidths(THuxBaseTable& Heading, THuxBaseTable& Body,
                        std::vector<std::vector<THuxCell>>& HeadingCols,
                        std::vector<std::vector<THuxCell>>& BodyCols)
{
    // The loop below reads the first cell of each column, which doesn't exist in a table without
    // rows.
    if (Body.RowCount() == 0 || Heading.RowCount() == 0) {
        return;
    }
    for (std::size_t c = 0; c < BodyCols.size() && c < HeadingCols.size(); ++c) {
        const int h = HeadingCols[c][0].DecimalWidth;
        const int b = BodyCols[c][0].DecimalWidth;
        // The first cell stands for its column. With 4 in the heading and 18 in the body, the
        // heading's aligned cells are raised to 18, so the separators of both can line up.
        std::vector<THuxCell>& smaller = h < b ? HeadingCols[c] : BodyCols[c];
        const int larger = std::max(h, b);
        if (h == b) {
            continue;
        }
        for (THuxCell& cell : smaller) {
            if (cell.IsDecimalAligned()) {
                cell.DecimalWidth = larger;
            }
        }
    }
}
} // namespace

void THuxTable::CalcDecimalWidths(TCanvas& Canvas)
{
    m_heading.CalcDecimalWidths(Canvas);
    THuxBaseTable::CalcDecimalWidths(Canvas);
    // Has to come last, as both measures overwrite the widths that it evens out.
    MatchDecimalWidths(m_heading, *this, m_heading.m_columns, m_columns);
}

void THuxTable::CalcDecimalWidthsCm(TReport& Report)
{
    m_heading.CalcDecimalWidthsCm(Report);
    THuxBaseTable::CalcDecimalWidthsCm(Report);
    MatchDecimalWidths(m_heading, *this, m_heading.m_columns, m_columns);
}

void THuxTable::Layout(TCanvas& Canvas)
{
    // Either flag starts a full layout of both tables, since their column widths depend on each
    // other.
    if (!NeedsLayout && !m_heading.NeedsLayout) {
        return;
    }
    // Comes before the column widths, because ContentWidth adds DecimalWidth for aligned cells and
    // would otherwise use an old value or none.
    CalcDecimalWidths(Canvas);
    m_heading.AutoColWidths(Canvas);
    m_heading.AutoRowHeights(Canvas);
    AutoRowHeights(Canvas);
    AutoColWidths(Canvas);
    for (int c = 0; c < m_colCount; ++c) {
        const int heading = m_heading.ReadColWidth(c);
        const int body = ReadColWidth(c);
        // The wider of the two wins: a heading of 80 over a body of 100 is widened to 100. The
        // tests for more than 0 keep SetColWidth from reporting an error for an empty column.
        if (body < heading) {
            if (heading > 0) {
                SetColWidth(c, heading);
            }
        } else if (body > 0) {
            m_heading.SetColWidth(c, body);
        }
    }
    // Neighbouring cells share one line: the later cell drops its copy.
    for (int r = 1; r < m_rowCount; ++r) {
        for (int c = 1; c < m_colCount; ++c) {
            THuxCell& cell = m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            const THuxCell& above =
                m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r - 1)];
            const THuxCell& left =
                m_columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)];
            if (above.Borders & bdBottom) {
                // The bit is cleared in the cell itself, so a later layout doesn't bring the line
                // back when the neighbour has lost its own.
                cell.Borders &= static_cast<std::uint8_t>(~bdTop);
            }
            if (left.Borders & bdRight) {
                cell.Borders &= static_cast<std::uint8_t>(~bdLeft);
            }
        }
    }
    // Joining has to follow the last SetColWidth, which would write a full width back into the
    // covered cells.
    JoinCells();
    m_heading.JoinCells();
    NeedsLayout = false;
    m_heading.NeedsLayout = false;
}

// Runs at every call, with no NeedsLayout test. The decimal widths are used as they stand, so
// CalcDecimalWidthsCm has to be called first. The widths written here also replace those of an
// earlier JoinCells, which isn't repeated in this method.
void THuxTable::LayoutCm(TReport& Report)
{
    m_heading.AutoColWidthsCm(Report);
    m_heading.AutoRowHeightsCm(Report);
    AutoRowHeightsCm(Report);
    AutoColWidthsCm(Report);
    for (int c = 0; c < m_colCount; ++c) {
        const double heading = m_heading.m_columns[static_cast<std::size_t>(c)][0].WidthCm();
        // A body without rows counts as 0 wide, so the heading's width is the one that is kept.
        const double body =
            m_rowCount > 0 ? m_columns[static_cast<std::size_t>(c)][0].WidthCm() : 0.0;
        if (heading > body) {
            SetColWidthCm(c, heading);
        } else if (body > 0) {
            m_heading.SetColWidthCm(c, body);
        }
    }
}

void THuxTable::ShowInfo()
{
    // Columns are shown first: 3 columns and 10 rows give "Table : (3,10)".
    ShowInfoMessage("Table : (" + std::to_string(m_colCount) + "," + std::to_string(m_rowCount) +
                    ")");
}

int THuxTable::GetHeight(TCanvas& Canvas)
{
    // The heading and the body each measure their own rows anew when AutoSize is set.
    Height = LinesHeight(Canvas, CaptionLines) + m_heading.GetHeight(Canvas) + RowsHeight(Canvas) +
             LinesHeight(Canvas, Notes) + 4;
    return Height;
}

int THuxTable::GetWidth(TCanvas& Canvas)
{
    // The column widths have to be current before they are added up; Layout returns at once when
    // nothing has changed.
    if (AutoSize) {
        Layout(Canvas);
    }
    // Captions and notes are not wrapped to the table here, so a long line of theirs can set the
    // width.
    return std::max({LinesWidth(Canvas, Notes), LinesWidth(Canvas, CaptionLines),
                     THuxBaseTable::GetWidth(Canvas), m_heading.GetWidth(Canvas)});
}

double THuxTable::GetPrintHeight(TReport& Report)
{
    // The row heights are read as stored, so LayoutCm has to come before this for automatic sizes.
    return LinesHeightCm(Report, CaptionLines) + m_heading.TableHeightCm() + TableHeightCm() +
           LinesHeightCm(Report, Notes);
}

double THuxTable::GetPrintWidth(TReport& Report)
{
    // The heading isn't measured separately, as LayoutCm has already matched its columns to the
    // body's.
    return std::max(
        {LinesWidthCm(Report, CaptionLines), LinesWidthCm(Report, Notes), TableWidthCm()});
}

bool THuxTable::FitsOnPage(TReport&, THuxContents&)
{
    return true;
}

} // namespace orna
