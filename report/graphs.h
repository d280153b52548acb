#pragma once

#include "model/barcolors.h"

#include <QColor>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace orna
{

class TDrawWindow;
class TGraphWindow;
class TOption;
class TEIA;

/**
 * What the histograms of one option draw: the number of its scored components per
 * range band (1 "-E" .. 11 "E"), per type row (1 PC .. 4 EO) and in total (row 5).
 */
struct TGraphCounts {
    explicit TGraphCounts(const TOption& Option, TGraphType GraphType = gtColor);

    const TOption& Option;
    /// [row 1..5][band 1..11]; index 0 of either is unused.
    std::array<std::array<int, 12>, 6> ScoreCounts{};
    TGraphType GraphType;
    /// The largest count of rows 1..4, and of row 5; each at least 1.
    int MaxTypeCount = 1;
    int MaxTotalCount = 1;
};

/// Colour and brush style of a type row (1..4) under a graph type.
struct TBarStyle {
    QColor Color;
    int BrushStyle;
};
TBarStyle BarStyle(TGraphType GraphType, int TypeRow);

/// The text of band 1..11 ("-E" .. "E"); empty for any other index.
QString GraphBandText(int Band);

/// One histogram panel: axes, band labels and ticks, the scale, the bars and the label.
/// TypeRow 1..4 draws one type, 5 the totals.
void DrawPanel(const TGraphCounts& Report, TDrawWindow& Window, double BarWidth,
               const QString& Label, double Height, double Width, double BaselineY, double OriginX,
               int TypeRow, int ScaleMax);

/// Writes why the option cannot be drawn, if so; false when it wrote a notice.
bool ShowNoData(const TGraphCounts& Report, TDrawWindow& Window, int FontSize, double X, double Y);

/// The caption of an option's graph window and the name it is listed under.
QString HistogramCaption(const TOption& Option);
QString HistogramWindowName(const TOption& Option);

/// Draws the histogram graph of one option: its title and five panels.
void DrawHistogram(const TOption& Option, TGraphType GraphType, TDrawWindow& Window);

/// How many summary pages the options need (six options a page).
int SummaryPageCount(const TEIA& EIA);
/// "Option summary", or "Option summary [Page/PageCount]" when there are several (Page from 1).
QString SummaryCaption(int Page, int PageCount);

/**
 * Draws the option summaries: for each page, NewPage(page from 1, caption) supplies the
 * window, which gets the caption, the legend (unless all black) and up to six panels.
 */
void DrawOptionSummaries(
    const TEIA& EIA, TGraphType GraphType,
    const std::function<TDrawWindow&(int Page, const QString& Caption)>& NewPage);

/// The graph windows of an option's histogram and of all summary pages, for output
/// without a screen: not shown, sized as the graph child window sizes its drawing.
std::unique_ptr<TGraphWindow> MakeHistogramWindow(const TOption& Option, TGraphType GraphType);
std::vector<std::unique_ptr<TGraphWindow>> MakeSummaryWindows(const TEIA& EIA,
                                                              TGraphType GraphType);

} // namespace orna
