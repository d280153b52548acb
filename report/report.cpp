#include "report/report.h"

#include "browse/contents.h"
#include "browse/table.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/textcache.h"

#include <QCoreApplication>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orna
{

namespace
{

TCanvas* gMeasuring = nullptr;

/// Widths of texts in pixels, and the lines titles are wrapped into (a title that recurs
/// in later options is not shaped again).
struct TWidthCache {
    TTextCache<int> Widths;
    TTextCache<TStringList> Lines;
    void clear()
    {
        Widths.clear();
        Lines.clear();
    }
};

TWidthCache& WidthCache()
{
    static TWidthCache widths;
    return widths;
}

std::string FontKey(const TFont& Font)
{
    std::string key = Font.Name;
    key += '\0';
    key += std::to_string(Font.Size) + (Font.Bold ? "b" : "") + (Font.Italic ? "i" : "") + '\0';
    return key;
}

double PixelsToCm(double Pixels)
{
    return std::max(0.0, Pixels / (ScreenPixelsPerInch() / 2.54)) * 1.1;
}

/// The canvas text is measured on when no window is at hand. It goes with the
/// application object, since Qt fonts must not outlive it.
TCanvas& MeasuringCanvas()
{
    if (!gMeasuring) {
        gMeasuring = new TCanvas;
        qAddPostRoutine([] {
            delete gMeasuring;
            gMeasuring = nullptr;
            // Widths belong to the canvas they were measured on.
            WidthCache().clear();
        });
    }
    return *gMeasuring;
}

} // namespace

void ClearTextWidthCache()
{
    WidthCache().clear();
}

double TextWidthCm(const std::string& Text, const TFont& Font)
{
    // Shaping text is by far the dearest step of building a report, and the same titles
    // come back in every option, so widths are remembered.
    auto& widths = WidthCache().Widths;
    std::string key = FontKey(Font);
    key += Text;
    const int* known = widths.Find(key);
    int pixels = known ? *known : 0;
    if (!known) {
        // The canvas is ours alone, so it keeps the last font instead of restoring the
        // one before: setting a font costs more than measuring with it.
        TCanvas& canvas = MeasuringCanvas();
        canvas.SetFont(Font);
        pixels = canvas.TextWidth(Text);
        widths.Add(std::move(key), pixels);
    }
    return PixelsToCm(pixels);
}

TStringList WrapText(const std::string& Text, const TFont& Font, double Limit)
{
    std::string key = FontKey(Font);
    key.append(reinterpret_cast<const char*>(&Limit), sizeof Limit);
    key += Text;
    if (const TStringList* known = WidthCache().Lines.Find(key)) {
        return *known;
    }
    TStringList lines;
    std::string text = Text;
    for (;;) {
        // Where each prefix ends within one shaping of the text answers how it stands to
        // the limit, unless it ends nearer the limit than a prefix measured alone can
        // differ from it (a line's height); only those few are measured alone, so the
        // lines are those of measuring every prefix alone.
        TCanvas& canvas = MeasuringCanvas();
        canvas.SetFont(Font);
        const std::vector<double> ends = canvas.TextPositions(text);
        const double margin = PixelsToCm(canvas.TextHeight(text) + 1);
        // Whether the first n characters are wider than the limit, or (Reach) reach it.
        auto beyond = [&](std::size_t n, bool Reach) {
            if (!ends.empty()) {
                const double cm = PixelsToCm(ends[n]);
                if (cm >= Limit + margin) {
                    return true;
                }
                if (cm < Limit - margin) {
                    return false;
                }
            }
            const double width = TextWidthCm(text.substr(0, n), Font);
            return Reach ? width >= Limit : width > Limit;
        };
        if (!beyond(text.size(), false)) {
            break;
        }
        auto reaches = [&](std::size_t n) { return beyond(n, true); };
        // The smallest prefix reaching the limit. Prefix widths grow with their length,
        // so it is found by bisection and then checked against the prefix before it.
        std::size_t lo = 1;
        std::size_t hi = text.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (reaches(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        std::size_t n = lo;
        while (n > 1 && reaches(n - 1)) {
            --n;
        }
        // A space at 1-based positions n-1 down to 1.
        std::size_t space = std::string::npos;
        for (std::size_t pos = n - 1; pos >= 1; --pos) {
            if (text[pos - 1] == ' ') {
                space = pos;
                break;
            }
        }
        if (space != std::string::npos) {
            lines.push_back(text.substr(0, space - 1));
            text.erase(0, space);
        } else {
            // At least one character per line, so a very narrow limit still ends.
            const std::size_t take = std::max<std::size_t>(n - 1, 1);
            lines.push_back(text.substr(0, take) + "-");
            text.erase(0, take);
        }
    }
    if (!text.empty()) {
        lines.push_back(text);
    }
    WidthCache().Lines.Add(std::move(key), lines);
    return lines;
}

void FrameCells(THuxBaseTable& Table, int FirstRow, int FirstCol, int LastCol, int LastRow)
{
    if (LastRow < FirstRow || LastCol < FirstCol) {
        return;
    }
    auto cell = [&](int r, int c) { return Table.ReadCell(r, c); };
    for (int r = FirstRow; r <= LastRow; ++r) {
        for (int c = FirstCol; c <= LastCol; ++c) {
            if (THuxCell* x = cell(r, c)) {
                x->Borders = 0;
            }
        }
    }
    for (int r = FirstRow; r <= LastRow; ++r) {
        if (THuxCell* x = cell(r, FirstCol)) {
            x->Borders |= bdLeft;
        }
        if (THuxCell* x = cell(r, LastCol)) {
            x->Borders |= bdRight;
        }
    }
    for (int c = FirstCol; c <= LastCol; ++c) {
        if (THuxCell* x = cell(FirstRow, c)) {
            x->Borders |= bdTop;
        }
        if (THuxCell* x = cell(LastRow, c)) {
            x->Borders |= bdBottom;
        }
    }
}

void TOptionReport::AddTables(THuxContents& Document)
{
    const TFont heading("TimesNewRoman", 14, true);
    Document.FontSet(heading);
    Document.AddLines(WrapText(Option.Title.str(), heading, 17.0));
    Document.FontSet(Document.DefaultFont);
    for (int type = ctPC; type <= ctEO; ++type) {
        AddTypeTable(Document, type);
    }
}

void TOptionReport::AddTypeTable(THuxContents& Document, int Type)
{
    auto table = std::make_unique<THuxTable>(0, 9);
    std::string caption;
    CompTypeName(Type, caption);
    table->CaptionLines.push_back(caption);
    const char* const headings[9] = {"Components", "", "ES", "RB", "A1", "A2", "B1", "B2", "B3"};
    for (int col = 0; col < 9; ++col) {
        if (*headings[col]) {
            table->HeadingCell(col)->AppendLine(headings[col]);
        }
    }
    const TCompList& list = Option.Components;
    for (int i = 0; i < list.Count(); ++i) {
        const TComponent& c = *list.Items(i);
        if (c.CompType != Type) {
            continue;
        }
        const int row = table->RowCount();
        table->SetRowCount(row + 1);
        // Codes and titles show as typed ("Flora & fauna"), not as markup.
        table->ReadCell(row, 0)->SetPlainLines({c.Code.str()});
        const TStringList title = WrapText(c.Title.str(), Document.DefaultFont, 7.8);
        table->ReadCell(row, 1)->SetPlainLines(title);
        // An empty title still takes one line.
        table->SetRowHeightCm(row,
                              static_cast<double>(std::max<std::size_t>(title.size(), 1)) * 0.6);
        for (int k = 1; k <= TScores::Count; ++k) {
            THuxCell* cell = table->ReadCell(row, 3 + k);
            if (c.Scores[k] == NotFilled) {
                cell->AppendLine("N/A");
            } else {
                cell->SetValue(c.Scores[k]);
            }
        }
        const int es = ComponentES(c);
        if (es == NotFilled) {
            table->ReadCell(row, 2)->AppendLine("N/A");
            table->ReadCell(row, 3)->AppendLine("N/A");
        } else {
            table->ReadCell(row, 2)->SetValue(es);
            table->ReadCell(row, 3)->AppendLine(RangeBand(es));
        }
    }
    table->SetAutoSize(false);
    table->SetHeadingHeightCm(0.6);
    for (int col = 0; col < 9; ++col) {
        table->SetColDecimals(col, 0);
        table->SetColWidthCm(col, 1.0);
        table->SetColAlignment(col, caRight);
        table->HeadingCell(col)->Alignment = caCenter;
    }
    table->SetColWidthCm(0, 1.6);
    table->SetColWidthCm(1, 8.0);
    table->SetColAlignment(0, caLeft);
    table->SetColAlignment(1, caLeft);
    table->SetColAlignment(3, caCenter);
    table->HeadingCell(0)->SetWidthCm(9.59);
    table->HeadingCell(1)->SetWidthCm(0);
    table->HeadingCell(0)->Alignment = caCenter;
    if (table->RowCount() == 0) {
        return;
    }
    THuxBaseTable& head = table->HeadingTable();
    FrameCells(head, 0, 0, 1, 0);
    FrameCells(head, 0, 2, 3, 0);
    FrameCells(head, 0, 4, 8, 0);
    const int last = table->RowCount() - 1;
    FrameCells(*table, 0, 0, 1, last);
    FrameCells(*table, 0, 2, 3, last);
    FrameCells(*table, 0, 4, 8, last);
    Document.BlockBegin();
    Document.AddObject(std::move(table));
    Document.AddText(" ");
    Document.BlockEnd();
}

void TOptionReport::CountScores()
{
    for (auto& row : ScoreCounts) {
        row.fill(0);
    }
    const TCompList& list = Option.Components;
    for (int i = 0; i < list.Count(); ++i) {
        const TComponent& c = *list.Items(i);
        const int band = BandIndex(ComponentES(c));
        // The reader refuses other types; the total is the sum of the four rows.
        if (band == 0 || c.CompType > ctEO) {
            continue;
        }
        ++ScoreCounts[c.CompType + 1][band];
        ++ScoreCounts[5][band];
    }
}

void TOptionReport::AddSummary(THuxContents& Document)
{
    CountScores();
    auto table = std::make_unique<THuxTable>(6, 12);
    table->CaptionLines.push_back("Summary of scores");
    table->SetColAlignment(0, caLeft);
    for (int col = 1; col <= BandCount; ++col) {
        table->SetColAlignment(col, caCenter);
    }
    table->HeadingCell(0)->AppendLine("Range");
    for (int col = 1; col <= BandCount; ++col) {
        const TRangeBand& band = RangeBands[static_cast<std::size_t>(col)];
        table->HeadingCell(col)->AppendLine(std::to_string(band.Low));
        table->HeadingCell(col)->AppendLine(std::to_string(band.High));
    }
    table->ReadCell(0, 0)->AppendLine("Class");
    for (int col = 1; col <= BandCount; ++col) {
        table->ReadCell(0, col)->AppendLine(BandText(col));
    }
    const char* const rows[6] = {"", "PC", "BE", "SC", "EO", "Total"};
    for (int row = 1; row <= 5; ++row) {
        table->ReadCell(row, 0)->AppendLine(rows[row]);
        for (int col = 1; col <= BandCount; ++col) {
            THuxCell* cell = table->ReadCell(row, col);
            cell->SetValue(
                ScoreCounts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
            cell->Decimals = 0;
            cell->Alignment = caRight;
        }
    }
    FrameCells(*table, 1, 0, 0, 4);
    FrameCells(*table, 1, 1, BandCount, 4);
    FrameCells(*table, 5, 1, BandCount, 5);
    FrameCells(*table, 0, 1, BandCount, 0);
    table->HeadingCell(0)->Borders = bdAll;
    table->HeadingCell(1)->Borders = bdTop | bdBottom | bdLeft;
    for (int col = 2; col < BandCount; ++col) {
        table->HeadingCell(col)->Borders = bdTop | bdBottom;
    }
    table->HeadingCell(BandCount)->Borders = bdTop | bdBottom | bdRight;
    table->SetAutoSize(false);
    table->SetHeadingHeightCm(1.4);
    for (int row = 0; row < 6; ++row) {
        table->SetRowHeightCm(row, 0.6);
    }
    table->SetColWidthCm(0, 2.0);
    for (int col = 1; col <= BandCount; ++col) {
        table->SetColWidthCm(col, 1.2);
    }
    Document.BlockBegin();
    Document.AddObject(std::move(table));
    Document.BlockEnd();
}

void SetupReportPage(THuxContents& Document, const std::string& FileName)
{
    Document.MarginLeft(2.0);
    Document.DefaultFont = TFont("TimesNewRoman", 10);
    Document.PageFooterFont = TFont("TimesNewRoman", 6);
    Document.PageHeaderFont = TFont("TimesNewRoman", 6);
    Document.PageHeader.push_back("ORNA - Orna Scoring Method");
    // From here on every date the program shows is day-month-year.
    FormatSettings().ShortDateFormat = "d-m-yyyy";
    Document.PageFooter.push_back(TodayShortDate() + "   " + FileName);
}

void AddOptionReports(const TEIA& Eia, THuxContents& Document,
                      std::vector<std::unique_ptr<TOptionReport>>& Reports, bool StepProgress)
{
    const int n = Eia.Options.Count();
    for (int i = 0; i < n; ++i) {
        auto report = std::make_unique<TOptionReport>(*Eia.Options.Items(i));
        report->AddTables(Document);
        report->AddSummary(Document);
        if (i + 1 < n) {
            Document.PageBreak();
        }
        Reports.push_back(std::move(report));
        if (StepProgress) {
            ProgressStep();
        }
    }
}

TDocumentBuilds& DocumentBuilds()
{
    static TDocumentBuilds builds;
    return builds;
}

std::unique_ptr<THuxContents> BuildReportDocument(const TEIA& Eia, const std::string& FileName)
{
    ++DocumentBuilds().Report;
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);
    std::vector<std::unique_ptr<TOptionReport>> reports;
    AddOptionReports(Eia, *document, reports);
    return document;
}

} // namespace orna
