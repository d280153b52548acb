#pragma once

#include "browse/browseobj.h"
#include "model/barcolors.h"
#include "model/eiadef.h"
#include "platform/graphics.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orna
{

class THuxContents;
class THuxBaseTable;

/**
 * The tables of one option, appended to a report document, and the counts of its
 * components by type and range band that the histograms draw.
 */
class TOptionReport
{
public:
    explicit TOptionReport(const TOption& Opt) : Option(Opt) {}

    /// The option heading and one table per component type present.
    void AddTables(THuxContents& Document);
    /// CountScores, then the "Summary of scores" table.
    void AddSummary(THuxContents& Document);
    void CountScores();

    const TOption& Option;
    /// [1..5][1..11]: rows PC, BE, SC, EO and the totals; index 0 unused.
    std::array<std::array<int, BandCount + 1>, 6> ScoreCounts{};
    TGraphType GraphType = gtColor;
    int MaxTypeCount = 1;
    int MaxTotalCount = 1;

private:
    void AddTypeTable(THuxContents& Document, int Type);
};

/// Width of Text in Font in cm on the screen canvas, times 1.1.
double TextWidthCm(const std::string& Text, const TFont& Font);
/// Forgets the widths TextWidthCm remembers (after the screen's resolution changed).
void ClearTextWidthCache();
/// Text broken into lines no wider than Limit cm (by TextWidthCm).
TStringList WrapText(const std::string& Text, const TFont& Font, double Limit);
/// One outer frame around the cells of the rectangle, no lines inside it.
void FrameCells(THuxBaseTable& Table, int FirstRow, int FirstCol, int LastCol, int LastRow);

/// Margin, fonts, header and footer of a report document; the footer names FileName.
void SetupReportPage(THuxContents& Document, const std::string& FileName);

/**
 * Appends every option's tables and summary to Document (set up already), with a page
 * break between options, and keeps each option's report in Reports for the graphs.
 * Calls ProgressStep once per option when StepProgress is set.
 */
void AddOptionReports(const TEIA& Eia, THuxContents& Document,
                      std::vector<std::unique_ptr<TOptionReport>>& Reports,
                      bool StepProgress = false);

/// A set-up document holding the whole report of Eia; the footer names FileName.
std::unique_ptr<THuxContents> BuildReportDocument(const TEIA& Eia, const std::string& FileName);

/// How many report documents this process has built, of each form; a run that writes a
/// few forms of the report shows here which documents it needed.
struct TDocumentBuilds {
    int Report = 0;         ///< BuildReportDocument: the text and RTF forms
    int ExportDrawings = 0; ///< BuildExportDocument with drawings: paper and PDF
    int ExportPictures = 0; ///< BuildExportDocument with pictures: HTML
};
TDocumentBuilds& DocumentBuilds();

} // namespace orna
