#include "interchange/xlsx.h"

#include "model/barcolors.h"
#include "model/cp1252.h"
#include "model/eiadef.h"
#include "model/filer.h"
#include "model/safesave.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <set>
#include <span>

#include <sys/mman.h>
#include <unistd.h>

namespace orna
{

namespace
{

const char* const kAssessmentSheet = "Assessment";
const char* const kBandSheet = "Bands";

/// Excel keeps at most this many characters in a cell.
constexpr std::size_t kCellLimit = 32767;

// The option sheets' layout: the option above the table of its components, the summary
// of scores to the right of the table, and the histogram below the summary.
constexpr lxw_row_t kHeadingRow = 4;
constexpr lxw_row_t kFirstComponentRow = kHeadingRow + 1;
enum : lxw_col_t { colCode, colTitle, colType, colA1, colB3 = colA1 + 4, colES, colRB };
constexpr lxw_col_t kSummaryLabelCol = colRB + 2;
constexpr lxw_col_t kSummaryFirstBandCol = kSummaryLabelCol + 1;
// Summary rows: the title, the two rows of limits, the classes, PC..EO, the total.
constexpr lxw_row_t kSummaryTitleRow = kHeadingRow;
constexpr lxw_row_t kSummaryFromRow = kSummaryTitleRow + 1;
constexpr lxw_row_t kSummaryClassRow = kSummaryFromRow + 2;
constexpr lxw_row_t kSummaryTotalRow = kSummaryClassRow + 5;
constexpr lxw_row_t kChartRow = kSummaryTotalRow + 2;

class TXlsxCategory final : public std::error_category
{
public:
    const char* name() const noexcept override { return "xlsx"; }
    std::string message(int Code) const override
    {
        return lxw_strerror(static_cast<lxw_error>(Code));
    }
};

std::error_code XlsxError(lxw_error Error)
{
    static const TXlsxCategory category;
    return {static_cast<int>(Error), category};
}

/// The range bands, lowest first.
std::span<const TRangeBand> Bands()
{
    return std::span<const TRangeBand>(RangeBands).subspan(1);
}

/// The library's colour: 0 means none given, so black has a value of its own.
lxw_color_t Color(TRgb Rgb)
{
    return Rgb.Value() == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : Rgb.Value();
}

/// "A1"-style reference; Absolute gives "$A$1".
std::string Cell(lxw_row_t Row, lxw_col_t Col, bool Absolute = false)
{
    char buffer[LXW_MAX_CELL_NAME_LENGTH];
    if (Absolute) {
        lxw_rowcol_to_cell_abs(buffer, Row, Col, 1, 1);
    } else {
        lxw_rowcol_to_cell(buffer, Row, Col);
    }
    return buffer;
}

/// A sheet name as formulas write it: always quoted, quotes doubled.
std::string QuotedSheet(const std::string& Name)
{
    std::string out = "'";
    for (char c : Name) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

/// Folds the letters of Windows-1252 to one case, as sheet names are compared.
std::string FoldCase(std::string_view Text)
{
    std::string out;
    for (char ch : Text) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
            c = static_cast<unsigned char>(c + 0x20);
        } else if (c == 0x8A || c == 0x8C || c == 0x8E) {
            c = static_cast<unsigned char>(c + 0x10);
        } else if (c == 0x9F) {
            c = 0xFF;
        }
        out += static_cast<char>(c);
    }
    return out;
}

/// Model text as cell text: Unicode, without the NUL bytes that a C string and XML
/// cannot hold, cut to the characters a cell holds once its runs are escaped.
std::string CellText(std::string_view Text)
{
    std::string model;
    model.reserve(std::min(Text.size(), kCellLimit));
    for (const char c : Text) {
        if (c != '\0') {
            model += c;
        }
    }
    const std::string utf8 = Cp1252ToUtf8(model);
    // The library writes a control character as "_x0007_", and a reader turns any such
    // run back into its character; a text that holds one itself keeps it by escaping
    // its "_" in the same way. The library counts the characters of what it is given,
    // escapes and all, so the cut comes after them, and never inside a character.
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size() && chars < kCellLimit;) {
        const bool escape = utf8.compare(i, 2, "_x") == 0 && i + 6 < utf8.size() &&
                            utf8[i + 6] == '_' &&
                            std::all_of(utf8.begin() + static_cast<std::ptrdiff_t>(i + 2),
                                        utf8.begin() + static_cast<std::ptrdiff_t>(i + 6),
                                        [](unsigned char c) { return std::isxdigit(c); });
        if (escape) {
            if (chars + 7 > kCellLimit) {
                break;
            }
            out += "_x005F_";
            chars += 7;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            ++end;
        }
        out.append(utf8, i, end - i);
        ++chars;
        i = end;
    }
    return out;
}

std::string JoinLines(const TStrings& Lines)
{
    std::string out;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        out += (i ? "\n" : "") + Lines[i];
        if (out.size() >= kCellLimit) {
            break;
        }
    }
    return out;
}

/// The components in the order the report shows them: by type, each type in list order.
std::vector<const TComponent*> ShownOrder(const TOption& Option)
{
    std::vector<const TComponent*> out;
    for (int type = ctPC; type <= ctEO; ++type) {
        for (int i = 0; i < Option.Components.Count(); ++i) {
            const TComponent* c = Option.Components.Items(i);
            if (c->CompType == type) {
                out.push_back(c);
            }
        }
    }
    return out;
}

/**
 * Writes one workbook to a path. The library's calls report errors one by one; the
 * first ends the work at once, since the library's state after a failed allocation is
 * not fit to be written on, and the workbook is then freed without being written.
 */
class TWorkbookWriter
{
public:
    TWorkbookWriter(const TEIA& Eia, TGraphType GraphType) : m_eia(Eia), m_graphType(GraphType) {}

    std::error_code Write(const std::string& Path)
    {
        lxw_workbook* book = workbook_new(Path.c_str());
        if (!book) {
            return TSaveError::NotEnoughMemory;
        }
        m_book = book;
        try {
            Formats();
            WriteAssessment();
            const std::vector<std::string> names = OptionSheetNames(m_eia);
            for (int i = 0; i < m_eia.Options.Count(); ++i) {
                WriteOption(*m_eia.Options.Items(i), names[static_cast<std::size_t>(i)]);
            }
            WriteBands();
        } catch (const EStop&) {
            lxw_workbook_free(book);
            return m_error == LXW_ERROR_MEMORY_MALLOC_FAILED ? TSaveError::NotEnoughMemory
                                                             : XlsxError(m_error);
        } catch (...) {
            lxw_workbook_free(book);
            throw;
        }
        // Closing writes the file and frees the workbook.
        const lxw_error closed = workbook_close(book);
        if (closed == LXW_ERROR_MEMORY_MALLOC_FAILED) {
            return TSaveError::NotEnoughMemory;
        }
        return closed != LXW_NO_ERROR ? XlsxError(closed) : std::error_code();
    }

private:
    /// Thrown by Check at the first error, which m_error keeps.
    struct EStop {
    };

    void Check(lxw_error Result)
    {
        if (Result != LXW_NO_ERROR) {
            m_error = Result;
            throw EStop();
        }
    }

    lxw_format* AddFormat()
    {
        lxw_format* format = workbook_add_format(m_book);
        if (!format) {
            Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        }
        return format;
    }

    void Formats()
    {
        m_bold = AddFormat();
        format_set_bold(m_bold);
        m_label = AddFormat();
        format_set_bold(m_label);
        format_set_align(m_label, LXW_ALIGN_VERTICAL_TOP);
        m_heading = AddFormat();
        format_set_bold(m_heading);
        format_set_bottom(m_heading, LXW_BORDER_THIN);
        format_set_text_wrap(m_heading);
        format_set_align(m_heading, LXW_ALIGN_CENTER);
        format_set_align(m_heading, LXW_ALIGN_VERTICAL_TOP);
        m_wrap = AddFormat();
        format_set_text_wrap(m_wrap);
        format_set_align(m_wrap, LXW_ALIGN_VERTICAL_TOP);
        m_centre = AddFormat();
        format_set_align(m_centre, LXW_ALIGN_CENTER);
        m_total = AddFormat();
        format_set_bold(m_total);
        format_set_align(m_total, LXW_ALIGN_CENTER);
    }

    lxw_worksheet* AddSheet(const std::string& Name)
    {
        Check(workbook_validate_sheet_name(m_book, Name.c_str()));
        lxw_worksheet* sheet = workbook_add_worksheet(m_book, Name.c_str());
        if (!sheet) {
            Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return nullptr;
        }
        // Printed on A4 across, one page wide.
        worksheet_set_paper(sheet, 9);
        worksheet_set_landscape(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
        return sheet;
    }

    void Text(lxw_worksheet* Sheet, lxw_row_t Row, lxw_col_t Col, std::string_view Model,
              lxw_format* Format = nullptr)
    {
        if (!Model.empty()) {
            Check(worksheet_write_string(Sheet, Row, Col, CellText(Model).c_str(), Format));
        }
    }

    /// Code, title and description rows; the description wraps over Width columns.
    void Heading(lxw_worksheet* Sheet, std::string_view Code, std::string_view Title,
                 const TStrings& Description, lxw_col_t Width, double CharsPerLine)
    {
        Check(worksheet_write_string(Sheet, 0, 0, "Code", m_label));
        Text(Sheet, 0, 1, Code);
        Check(worksheet_write_string(Sheet, 1, 0, "Title", m_label));
        Text(Sheet, 1, 1, Title);
        Check(worksheet_write_string(Sheet, 2, 0, "Description", m_label));
        const std::string text = CellText(JoinLines(Description));
        if (Width > 1) {
            Check(worksheet_merge_range(Sheet, 2, 1, 2, Width, text.c_str(), m_wrap));
        } else {
            Check(worksheet_write_string(Sheet, 2, 1, text.c_str(), m_wrap));
        }
        // Rows for the lines as they wrap, within a height that leaves the table in view.
        double lines = 0;
        for (const std::string& line : Description) {
            lines += std::max(1.0, static_cast<double>(line.size()) / CharsPerLine + 0.5);
        }
        Check(worksheet_set_row(Sheet, 2, 15 * std::clamp(lines, 1.0, 8.0), nullptr));
    }

    void WriteAssessment()
    {
        lxw_worksheet* sheet = AddSheet(kAssessmentSheet);
        if (!sheet) {
            return;
        }
        Check(worksheet_set_column(sheet, 0, 0, 12, nullptr));
        Check(worksheet_set_column(sheet, 1, 1, 90, nullptr));
        Heading(sheet, m_eia.Code, m_eia.Title, m_eia.Description, 1, 90);
    }

    void WriteOption(const TOption& Option, const std::string& Name)
    {
        lxw_worksheet* sheet = AddSheet(Name);
        if (!sheet) {
            return;
        }
        const std::vector<const TComponent*> components = ShownOrder(Option);
        std::size_t titleWidth = 10;
        for (const TComponent* c : components) {
            titleWidth = std::max(titleWidth, c->Title.size());
        }
        // Wide enough for the longest title, which is at most 150 characters.
        const double titleChars = static_cast<double>(titleWidth + 2);
        Check(worksheet_set_column(sheet, colCode, colCode, 12, nullptr));
        Check(worksheet_set_column(sheet, colTitle, colTitle, titleChars, nullptr));
        Check(worksheet_set_column(sheet, colType, colRB, 6, m_centre));
        Check(worksheet_set_column(sheet, kSummaryLabelCol, kSummaryLabelCol, 9, nullptr));
        Check(worksheet_set_column(
            sheet, kSummaryFirstBandCol,
            kSummaryFirstBandCol + static_cast<lxw_col_t>(Bands().size()) - 1, 6, m_centre));
        Heading(sheet, Option.Code, Option.Title, Option.Description, colRB,
                titleChars + 12 + 6 * 8);

        const char* const headings[] = {"Code", "Title", "Type", "A1", "A2",
                                        "B1",   "B2",    "B3",   "ES", "RB"};
        for (lxw_col_t col = colCode; col <= colRB; ++col) {
            Check(worksheet_write_string(sheet, kHeadingRow, col, headings[col], m_heading));
        }
        worksheet_freeze_panes(sheet, kFirstComponentRow, 0);
        Check(worksheet_repeat_rows(sheet, kHeadingRow, kHeadingRow));
        Check(worksheet_repeat_rows(sheet, kHeadingRow, kHeadingRow));

        lxw_row_t row = kFirstComponentRow;
        for (const TComponent* c : components) {
            WriteComponent(sheet, row++, *c);
        }
        // An option without components still gets ranges of one (empty) row.
        const lxw_row_t lastRow = std::max(kFirstComponentRow, row - 1);
        WriteSummary(sheet, components, lastRow);
        WriteChart(sheet, Name);
    }

    void WriteComponent(lxw_worksheet* Sheet, lxw_row_t Row, const TComponent& C)
    {
        Text(Sheet, Row, colCode, C.Code);
        Text(Sheet, Row, colTitle, C.Title);
        const std::string type = C.CompType < CompTypeCodes.size() ? CompTypeCodes[C.CompType] : "";
        Check(worksheet_write_string(Sheet, Row, colType, type.c_str(), nullptr));
        for (int k = 1; k <= TScores::Count; ++k) {
            if (C.Scores[k] != NotFilled) {
                Check(worksheet_write_number(Sheet, Row, colA1 + static_cast<lxw_col_t>(k - 1),
                                             C.Scores[k], nullptr));
            }
        }
        const std::string scores = Cell(Row, colA1) + ":" + Cell(Row, colB3);
        std::string product;
        for (lxw_col_t col = colA1 + 2; col <= colB3; ++col) {
            product += (col > colA1 + 2 ? "+" : "") + Cell(Row, col);
        }
        const std::string es = "=IF(COUNT(" + scores + ")=5," + Cell(Row, colA1) + "*" +
                               Cell(Row, colA1 + 1) + "*(" + product + "),\"\")";
        const int value = ComponentES(C);
        if (value == NotFilled) {
            Check(worksheet_write_formula_str(Sheet, Row, colES, es.c_str(), nullptr, ""));
        } else {
            Check(worksheet_write_formula_num(Sheet, Row, colES, es.c_str(), nullptr, value));
        }
        // Values beyond the table's ends, which only scores out of their ranges give,
        // belong to the end bands as RangeBand has them.
        const std::string ref = Cell(Row, colES);
        const std::string bands = std::string(kBandSheet) + "!";
        const std::string last = std::to_string(Bands().size() + 1);
        const std::string rb = "=IF(" + ref + "=\"\",\"\",IF(" + ref + "<=" + bands + "$B$2," +
                               bands + "$C$2,VLOOKUP(" + ref + "," + bands + "$A$2:$C$" + last +
                               ",3,TRUE)))";
        Check(worksheet_write_formula_str(Sheet, Row, colRB, rb.c_str(), nullptr,
                                          RangeBand(value).c_str()));
    }

    /// The "Summary of scores" of the report: counts by type and band, as formulas.
    void WriteSummary(lxw_worksheet* Sheet, const std::vector<const TComponent*>& Components,
                      lxw_row_t LastRow)
    {
        const std::span<const TRangeBand> bands = Bands();
        std::array<std::vector<int>, 4> counts;
        counts.fill(std::vector<int>(bands.size(), 0));
        for (const TComponent* c : Components) {
            if (const int band = BandIndex(ComponentES(*c)); band > 0) {
                ++counts[c->CompType][static_cast<std::size_t>(band - 1)];
            }
        }
        Check(worksheet_write_string(Sheet, kSummaryTitleRow, kSummaryLabelCol, "Summary of scores",
                                     m_bold));
        Check(worksheet_write_string(Sheet, kSummaryFromRow, kSummaryLabelCol, "Range", m_bold));
        Check(worksheet_write_string(Sheet, kSummaryClassRow, kSummaryLabelCol, "Class", m_bold));
        const char* const rows[] = {"PC", "BE", "SC", "EO", "Total"};
        for (lxw_row_t r = 0; r < 5; ++r) {
            Check(worksheet_write_string(Sheet, kSummaryClassRow + 1 + r, kSummaryLabelCol, rows[r],
                                         r == 4 ? m_bold : nullptr));
        }
        const std::string types =
            Cell(kFirstComponentRow, colType, true) + ":" + Cell(LastRow, colType, true);
        const std::string classes =
            Cell(kFirstComponentRow, colRB, true) + ":" + Cell(LastRow, colRB, true);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const lxw_col_t col = kSummaryFirstBandCol + static_cast<lxw_col_t>(b);
            Check(worksheet_write_number(Sheet, kSummaryFromRow, col, bands[b].Low, m_centre));
            Check(worksheet_write_number(Sheet, kSummaryFromRow + 1, col, bands[b].High, m_centre));
            Check(worksheet_write_string(Sheet, kSummaryClassRow, col, bands[b].Name, m_heading));
            int total = 0;
            for (lxw_row_t r = 0; r < 4; ++r) {
                const std::string count = "=COUNTIFS(" + types + "," +
                                          Cell(kSummaryClassRow + 1 + r, kSummaryLabelCol, true) +
                                          "," + classes + "," + Cell(kSummaryClassRow, col) + ")";
                Check(worksheet_write_formula_num(Sheet, kSummaryClassRow + 1 + r, col,
                                                  count.c_str(), nullptr, counts[r][b]));
                total += counts[r][b];
            }
            const std::string sum = "=SUM(" + Cell(kSummaryClassRow + 1, col) + ":" +
                                    Cell(kSummaryClassRow + 4, col) + ")";
            Check(worksheet_write_formula_num(Sheet, kSummaryTotalRow, col, sum.c_str(), m_total,
                                              total));
        }
    }

    /// The histogram: the counts per band, stacked by type as the totals panel draws them.
    void WriteChart(lxw_worksheet* Sheet, const std::string& Name)
    {
        lxw_chart* chart = workbook_add_chart(m_book, LXW_CHART_COLUMN_STACKED);
        if (!chart) {
            Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        const std::string sheet = "=" + QuotedSheet(Name) + "!";
        const lxw_col_t lastCol = kSummaryFirstBandCol + static_cast<lxw_col_t>(Bands().size()) - 1;
        auto range = [&](lxw_row_t Row) {
            return sheet + Cell(Row, kSummaryFirstBandCol, true) + ":" + Cell(Row, lastCol, true);
        };
        const std::string categories = range(kSummaryClassRow);
        // All black draws the totals alone; the other types one series per type row.
        const int first = m_graphType == gtAllBlack ? 5 : 1;
        const int last = m_graphType == gtAllBlack ? 5 : 4;
        for (int typeRow = first; typeRow <= last; ++typeRow) {
            const lxw_row_t row = kSummaryClassRow + static_cast<lxw_row_t>(typeRow);
            const std::string values = range(row);
            lxw_chart_series* series = chart_add_series(chart, categories.c_str(), values.c_str());
            if (!series) {
                Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
                return;
            }
            const std::string title = sheet + Cell(row, kSummaryLabelCol, true);
            chart_series_set_name(series, title.c_str());
            SetSeriesFill(series, typeRow);
        }
        chart_set_series_gap(chart, 50);
        chart_title_set_name(chart, "Histogram");
        chart_axis_set_name(chart->x_axis, "Class");
        chart_axis_set_name(chart->y_axis, "Components");
        chart_axis_set_min(chart->y_axis, 0);
        chart_axis_set_num_format(chart->y_axis, "0");
        chart_legend_set_position(chart, m_graphType == gtAllBlack ? LXW_CHART_LEGEND_NONE
                                                                   : LXW_CHART_LEGEND_RIGHT);
        lxw_chart_options options = {};
        options.x_scale = 1.6;
        options.y_scale = 1.3;
        Check(worksheet_insert_chart_opt(Sheet, kChartRow, kSummaryLabelCol, chart, &options));
    }

    void SetSeriesFill(lxw_chart_series* Series, int TypeRow)
    {
        lxw_chart_line outline = {};
        outline.color = Color({0, 0, 0});
        outline.width = 0.75;
        if (m_graphType == gtPatch && TypeRow >= 2 && TypeRow <= 4) {
            // The graph's hatchings, black on white, as near as a chart's patterns come.
            static const uint8_t patterns[5] = {0, 0, LXW_CHART_PATTERN_DARK_UPWARD_DIAGONAL,
                                                LXW_CHART_PATTERN_OUTLINED_DIAMOND,
                                                LXW_CHART_PATTERN_DARK_DOWNWARD_DIAGONAL};
            lxw_chart_pattern pattern = {};
            pattern.fg_color = Color({0, 0, 0});
            pattern.bg_color = Color({255, 255, 255});
            pattern.type = patterns[TypeRow];
            chart_series_set_pattern(Series, &pattern);
        } else {
            lxw_chart_fill fill = {};
            fill.color = Color(BarRgb(m_graphType, TypeRow));
            chart_series_set_fill(Series, &fill);
        }
        chart_series_set_line(Series, &outline);
    }

    /// The band table the range-band formulas look up, from the model's bands.
    void WriteBands()
    {
        lxw_worksheet* sheet = AddSheet(kBandSheet);
        if (!sheet) {
            return;
        }
        Check(worksheet_write_string(sheet, 0, 0, "From", m_heading));
        Check(worksheet_write_string(sheet, 0, 1, "To", m_heading));
        Check(worksheet_write_string(sheet, 0, 2, "Band", m_heading));
        lxw_row_t row = 1;
        for (const TRangeBand& band : Bands()) {
            Check(worksheet_write_number(sheet, row, 0, band.Low, nullptr));
            Check(worksheet_write_number(sheet, row, 1, band.High, nullptr));
            Check(worksheet_write_string(sheet, row, 2, band.Name, m_centre));
            ++row;
        }
        worksheet_freeze_panes(sheet, 1, 0);
    }

    const TEIA& m_eia;
    TGraphType m_graphType;
    lxw_workbook* m_book = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_label = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_wrap = nullptr;
    lxw_format* m_centre = nullptr;
    lxw_format* m_total = nullptr;
    lxw_error m_error = LXW_NO_ERROR;
};

} // namespace

std::vector<std::string> OptionSheetNames(const TEIA& Eia)
{
    std::set<std::string> taken = {FoldCase(kAssessmentSheet), FoldCase(kBandSheet),
                                   FoldCase("History")};
    std::vector<std::string> names;
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        std::string base(Eia.Options.Items(i)->Code.view());
        for (char& c : base) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F ||
                std::string_view("[]:*?/\\").find(c) != std::string_view::npos) {
                c = '_';
            }
        }
        // A name may not begin or end with a quote, nor be blank.
        if (!base.empty() && base.front() == '\'') {
            base.front() = '_';
        }
        if (!base.empty() && base.back() == '\'') {
            base.back() = '_';
        }
        if (base.find_first_not_of(' ') == std::string::npos) {
            base = "Option " + std::to_string(i + 1);
        }
        std::string name = base;
        for (int n = 2; !taken.insert(FoldCase(name)).second; ++n) {
            name = base + " (" + std::to_string(n) + ")";
        }
        names.push_back(Cp1252ToUtf8(name));
    }
    return names;
}

namespace
{

/**
 * Whether the address space has room for what the library will allocate. The library
 * does not survive an allocation that fails inside some of its calls (it writes through
 * the pointer it did not get), so it is not started without that room: 1.5 KB a
 * component (a little more than measured) and 16 MB for the rest.
 */
bool RoomForTheLibrary(const TEIA& Eia)
{
    std::size_t components = 0;
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        components += static_cast<std::size_t>(Eia.Options.Items(i)->Components.Count()) + 20;
    }
    const std::size_t need = (std::size_t{16} << 20) + 1536 * components;
    void* room = ::mmap(nullptr, need, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) {
        return false;
    }
    ::munmap(room, need);
    return true;
}

} // namespace

TResult SaveWorkbook(const TEIA& Eia, const std::string& Path, TGraphType GraphType)
{
    if (!RoomForTheLibrary(Eia)) {
        return TResult::Failure("Cannot write " + Path + ": " +
                                make_error_code(TSaveError::NotEnoughMemory).message());
    }
    // The library writes only to a path, and seeks in what it writes: it is given a file
    // in memory, whose bytes are then saved as every file of the program is, to a pipe
    // or a device as well.
    std::error_code ec;
    const int fd = ::memfd_create("orna-workbook", MFD_CLOEXEC);
    if (fd < 0) {
        ec = {errno, std::generic_category()};
    } else {
        const std::string scratch = "/proc/self/fd/" + std::to_string(fd);
        ec = TWorkbookWriter(Eia, GraphType).Write(scratch);
        std::string bytes;
        if (!ec && !ReadWholeFile(scratch, bytes)) {
            ec = std::make_error_code(std::errc::io_error);
        }
        ::close(fd);
        if (!ec) {
            ec = SaveFileAtomically(Path, bytes);
        }
    }
    if (ec) {
        return TResult::Failure("Cannot write " + Path + ": " + ec.message());
    }
    return {};
}

} // namespace orna
