/*
 * Lays out the sensitivity results as pages: an introduction, then for each option a list of its
 * sensitive components, their counts by type and the range of each band's count. One page writer
 * serves both a document of its own, shown in a browse window, and the pages an export appends to
 * the report through a callback. Each table is filled first and then handed over to the document.
 * The figures are computed afresh each time the pages are written.
 */
#include "sensitivity/sensitivityreport.h"

#include "browse/browser.h"
#include "browse/contents.h"
#include "browse/table.h"
#include "model/eiadef.h"
#include "report/export.h"
#include "report/report.h"
#include "sensitivity/pagetables.h"
#include "sensitivity/sensitivity.h"

#include <QWidget>

namespace orna
{

const char* const SensitivityCaption = "ORNA sensitivity";

namespace
{

using pages::AddBlock;
using pages::AddHeading;
using pages::SetSizes;

/// The changes as lines no wider than Limit cm, broken only between two changes.
TStringList ChangeLines(const TComponentSensitivity& Component, const TFont& Font, double Limit)
{
    TStringList lines;
    for (const std::string& change : Component.ChangeList()) {
        // Greedy filling: the line is measured with the next change already joined on. A change
        // that is wider than Limit by itself still gets a line of its own, since it is never
        // split.
        if (!lines.empty() && TextWidthCm(lines.back() + ", " + change, Font) <= Limit) {
            lines.back() += ", " + change;
        } else {
            if (!lines.empty()) {
                // The comma stays at the end of the broken line, so the lines read on as one list.
                lines.back() += ',';
            }
            lines.push_back(change);
        }
    }
    return lines;
}

/// Code, title, ES, RB and the moving steps of every sensitive component.
void AddSensitiveTable(THuxContents& Document, const TOptionSensitivity& Option)
{
    // Starts without rows, because the number of sensitive components is known only after the
    // loop.
    auto table = std::make_unique<THuxTable>(0, 5);
    table->CaptionLines.push_back("Sensitive components");
    const char* const headings[5] = {"Components", "", "ES", "RB", "One step and its band"};
    for (int col = 0; col < 5; ++col) {
        // The title column has no heading text of its own; the heading of column 0 is widened over
        // it further down.
        if (*headings[col]) {
            table->HeadingCell(col)->AppendLine(headings[col]);
        }
    }
    for (const TComponentSensitivity& c : Option.Components) {
        // Stable() is also true for an unscored component; the Scored test spells out that such a
        // component has no place here.
        if (!c.Scored || c.Stable()) {
            continue;
        }
        const int row = table->RowCount();
        table->SetRowCount(row + 1);
        table->ReadCell(row, 0)->SetPlainLines({c.Component->Code.str()});
        // Wrapped at 5.8 cm for a column of 6.0 cm, which leaves 0.2 cm of room; the changes get
        // the same margin, 6.8 cm in 7.0 cm.
        const TStringList title = WrapText(c.Component->Title.str(), Document.DefaultFont, 5.8);
        table->ReadCell(row, 1)->SetPlainLines(title);
        table->ReadCell(row, 2)->SetValue(c.ES);
        table->ReadCell(row, 3)->SetPlainLines({c.Band()});
        const TStringList changes = ChangeLines(c, Document.DefaultFont, 6.8);
        table->ReadCell(row, 4)->SetPlainLines(changes);
        // The taller of the two wrapped cells sets the row height, at 0.6 cm a line: a title of 2
        // lines beside 3 lines of changes gives 1.8 cm. The 1 keeps a row with an empty title from
        // collapsing.
        const std::size_t lines = std::max<std::size_t>({title.size(), changes.size(), 1});
        table->SetRowHeightCm(row, static_cast<double>(lines) * 0.6);
    }
    // The table is dropped unused here and a sentence takes its place, so the frames below can
    // count on at least one row.
    if (table->RowCount() == 0) {
        Document.AddText("No component changes its range band with one step of one score.");
        Document.AddText(" ");
        return;
    }
    SetSizes(*table, {1.6, 6.0, 1.0, 1.0, 7.0});
    for (int col = 0; col < 5; ++col) {
        table->SetColAlignment(col, col == 2 ? caRight : col == 3 ? caCenter : caLeft);
        table->HeadingCell(col)->Alignment = caCenter;
    }
    // One heading covers code and title: 7.59 cm is just under the 1.6 + 6.0 cm of the two
    // columns, and the second heading shrinks to nothing. This comes after SetSizes, which is
    // given the plain column widths.
    table->HeadingCell(0)->SetWidthCm(7.59);
    table->HeadingCell(1)->SetWidthCm(0);
    // Framed as the option report frames its columns: code and title, ES and RB, steps.
    const int last = table->RowCount() - 1;
    // Each pair is the first and last column of a frame, drawn once around the heading and once
    // around all rows.
    for (const auto& [first, end] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{4, 4}}) {
        FrameCells(table->HeadingTable(), 0, first, end, 0);
        FrameCells(*table, 0, first, end, last);
    }
    AddBlock(Document, std::move(table));
}

/// Scored and sensitive components per type and in all.
void AddTypeCountTable(THuxContents& Document, const TOptionSensitivity& Option)
{
    auto table = std::make_unique<THuxTable>(2, 6);
    table->CaptionLines.push_back("Sensitive components by type");
    const char* const headings[6] = {"Type", "PC", "BE", "SC", "EO", "Total"};
    for (int col = 0; col < 6; ++col) {
        table->HeadingCell(col)->AppendLine(headings[col]);
    }
    table->ReadCell(0, 0)->AppendLine("Scored");
    table->ReadCell(1, 0)->AppendLine("Sensitive");
    for (int col = 1; col < 6; ++col) {
        // Column 1 shows type 0 (PC) and column 5 shows index 4, the total, so the headings must
        // keep the order of the count arrays.
        const std::size_t type = static_cast<std::size_t>(col - 1);
        table->ReadCell(0, col)->SetValue(Option.ScoredCount[type]);
        table->ReadCell(1, col)->SetValue(Option.SensitiveCount[type]);
    }
    SetSizes(*table, {2.0, 1.2, 1.2, 1.2, 1.2, 1.2});
    table->SetColAlignment(0, caLeft);
    for (int col = 1; col < 6; ++col) {
        table->SetColAlignment(col, caRight);
        table->HeadingCell(col)->Alignment = caCenter;
    }
    table->HeadingCell(0)->Alignment = caCenter;
    AddBlock(Document, std::move(table));
}

/// Every band's count as scored and the lowest and highest one step can make it.
void AddBandCountTable(THuxContents& Document, const TOptionSensitivity& Option)
{
    // Column 0 holds the row names, so a band's number is also its column.
    auto table = std::make_unique<THuxTable>(3, BandCount + 1);
    table->CaptionLines.push_back("Count of every band under one step");
    table->HeadingCell(0)->AppendLine("Class");
    for (int band = 1; band <= BandCount; ++band) {
        table->HeadingCell(band)->AppendLine(BandText(band));
    }
    const char* const rows[3] = {"As scored", "Lowest", "Highest"};
    // Must stay in the order of the row names above, since one index reads both arrays.
    const TBandCounts* counts[3] = {&Option.BandCount, &Option.LowestCount, &Option.HighestCount};
    for (int row = 0; row < 3; ++row) {
        table->ReadCell(row, 0)->AppendLine(rows[row]);
        for (int band = 1; band <= BandCount; ++band) {
            table->ReadCell(row, band)->SetValue((*counts[row])[static_cast<std::size_t>(band)]);
        }
    }
    // Only the first width is given here; the loop sets the band columns, so their number can
    // follow BandCount.
    SetSizes(*table, {2.0});
    table->SetColAlignment(0, caLeft);
    for (int band = 1; band <= BandCount; ++band) {
        table->SetColDecimals(band, 0);
        table->SetColWidthCm(band, 1.2);
        table->SetColAlignment(band, caRight);
        table->HeadingCell(band)->Alignment = caCenter;
    }
    table->HeadingCell(0)->Alignment = caCenter;
    AddBlock(Document, std::move(table));
}

} // namespace

void AddSensitivityPages(const TEIA& Eia, THuxContents& Document, bool BreakFirst)
{
    if (BreakFirst) {
        Document.PageBreak();
    }
    AddHeading(Document, "Sensitivity of the scores");
    Document.AddText("A component is sensitive when one of its scores, moved one step down or up "
                     "within its range,");
    Document.AddText("changes its range band. Each step is named by its criterion and change "
                     "(A2+1 raises A2 by one).");
    bool first = true;
    // The results point into Eia, not into one another, so they need only last for this loop.
    for (const TOptionSensitivity& option : AssessmentSensitivity(Eia)) {
        if (!first) {
            // Breaks come between options only: the first follows the introduction on its page,
            // and no empty page trails the last.
            Document.PageBreak();
        }
        first = false;
        Document.AddText(" ");
        AddHeading(Document, option.Option->Title.str());
        AddSensitiveTable(Document, option);
        AddTypeCountTable(Document, option);
        AddBandCountTable(Document, option);
    }
}

std::unique_ptr<THuxContents> BuildSensitivityDocument(const TEIA& Eia, const std::string& FileName)
{
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);
    document->PrintTitle = SensitivityCaption;
    // No leading break, as this document holds nothing before these pages and would open with a
    // blank one.
    AddSensitivityPages(Eia, *document, false);
    return document;
}

TAddPages SensitivityPagesAfterReport(const TEIA& Eia)
{
    // The callback holds a reference to Eia, not a copy, so Eia must live until the callback has
    // run for the last time. The pages show its scores as they are at that moment.
    return [&Eia](THuxContents& Document) { AddSensitivityPages(Eia, Document, true); };
}

TResult ExportReportWithSensitivity(const TEIA& Eia, const std::string& FileName,
                                    const std::string& OutPath, TGraphType GraphType, bool Html)
{
    // The flag decides only how graphs are exported, as pictures for HTML or as drawings
    // otherwise; the added pages are the same for both.
    return ExportReport(Eia, FileName, OutPath, GraphType, Html ? egPictures : egDrawings,
                        SensitivityPagesAfterReport(Eia));
}

THuxBrowseForm* ShowSensitivity(const TEIA& Eia, const std::string& FileName, QWidget* Owner,
                                const QIcon& Icon)
{
    auto* browser = new THuxBrowser(Owner);
    browser->FormStyle = fsMDIChild;
    browser->OkButton = false;
    browser->PrintButton = false;
    browser->Caption = QString::fromLatin1(SensitivityCaption);
    browser->Icon = Icon;
    // The document is built first and its ownership passes to the browser.
    THuxBrowseForm* form = browser->ShowDocument(BuildSensitivityDocument(Eia, FileName));
    // The call names only the caption and not the form, so it has to follow ShowDocument, which
    // brings up the window.
    RegisterActiveChild(QString::fromLatin1(SensitivityCaption));
    return form;
}

} // namespace orna
