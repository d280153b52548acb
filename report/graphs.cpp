/*
 * Draws the bar charts of score counts: a histogram page for one option, and summary pages with up
 * to six options each. TGraphCounts first gathers an option's counts and their maxima, DrawPanel
 * then turns one row of them into axes, labels and bars, and the page functions decide where the
 * panels stand and which scale they share. Positions are in cm with y growing downwards, so a
 * bar's top is its baseline minus its height. The Make functions at the end create the windows
 * that the drawing functions fill.
 */
#include "report/graphs.h"

#include "draw/drawcomp.h"
#include "draw/grafcomp.h"
#include "model/eiadef.h"
#include "platform/text.h"
#include "report/report.h"

#include <algorithm>
#include <cmath>

namespace orna
{

namespace
{

const TFontDescriptor PanelFont("TimesNewRoman", 10);
const TFontDescriptor TitleFont("TimesNewRoman", 14, fsBold);
const TFontDescriptor LegendFont("TimesNewRoman", 8);

const char* const TypeCodes[5] = {"", "PC", "BE", "SC", "EO"};

void AddText(TDrawWindow& Window, const QString& Text, int HAlign, double X, double Y, int VAlign,
             const TFontDescriptor& Font)
{
    Window.AddFontLabel(Text, HAlign, X, Y, VAlign, true, Font);
}

void AddAxisLine(TDrawWindow& Window, double X1, double Y1, double X2, double Y2)
{
    Window.AddLine(psSolid, Qt::black, X1, Y1, X2, Y2, -1);
}

/// The graph child window's drawing: its design settings and the size it sets on creation.
std::unique_ptr<TGraphWindow> NewGraphWindow(const QString& Caption)
{
    auto window = std::make_unique<TGraphWindow>();
    window->setWindowTitle(Caption);
    window->SetPlotSize(0.5, 0.5);
    window->SetXinCm(26);
    window->SetYinCm(25);
    return window;
}

} // namespace

// Rows 1 to 4 hold the counts by component type and row 5 the totals; bands run from 1 to 11. The
// two maxima are kept apart so that the four type panels can share a scale that the larger totals
// do not flatten.
TGraphCounts::TGraphCounts(const TOption& Option, TGraphType GraphType)
    : Option(Option), GraphType(GraphType)
{
    // The counts the report's summary table shows.
    TOptionReport counted(Option);
    counted.CountScores();
    ScoreCounts = counted.ScoreCounts;
    for (int band = 1; band <= 11; ++band) {
        for (int row = 1; row <= 4; ++row) {
            MaxTypeCount = std::max(MaxTypeCount, ScoreCounts[row][band]);
        }
        MaxTotalCount = std::max(MaxTotalCount, ScoreCounts[5][band]);
    }
}

TBarStyle BarStyle(TGraphType GraphType, int TypeRow)
{
    const TRgb rgb = BarRgb(GraphType, TypeRow);
    const QColor color(rgb.R, rgb.G, rgb.B);
    if (GraphType == gtPatch) {
        // Slot 0 is the fallback for a row outside 1 to 4, such as the totals row, and gives a
        // solid bar.
        static const int brushes[5] = {bsSolid, bsSolid, bsBDiagonal, bsDiagCross, bsFDiagonal};
        return {color, brushes[TypeRow >= 1 && TypeRow <= 4 ? TypeRow : 0]};
    }
    return {color, bsSolid};
}

QString GraphBandText(int Band)
{
    return QString::fromLatin1(BandText(Band));
}

// Draws one panel with its origin at the lower left corner, OriginX and BaselineY. TypeRow 1 to 4
// gives plain bars for that type; row 5 gives the totals, stacked by type unless the graph is all
// black. ScaleMax is the count that reaches the full Height, so it must be above zero and no
// smaller than the counts drawn.
void DrawPanel(const TGraphCounts& Report, TDrawWindow& Window, double BarWidth,
               const QString& Label, double Height, double Width, double BaselineY, double OriginX,
               int TypeRow, int ScaleMax)
{
    const double bandW = Width / 11;
    const double perCount = Height / ScaleMax;

    AddAxisLine(Window, OriginX, BaselineY, OriginX + Width, BaselineY);
    AddAxisLine(Window, OriginX, BaselineY, OriginX, BaselineY - Height - 0.2);

    for (int i = 1; i <= 11; ++i) {
        // Band i is centred i band widths from the axis, so band 11 stands at the very end of the
        // baseline. With Width 6.5 a band takes about 0.59 cm, which leaves room between bars of
        // 0.45.
        const double x = OriginX + i * bandW;
        AddText(Window, GraphBandText(i), haCentre, x, BaselineY + 0.2, vaTop, PanelFont);
        AddAxisLine(Window, x, BaselineY, x, BaselineY + 0.15);
    }

    // Picks a whole step that keeps the scale marks more than 0.5 cm apart, so their numbers do
    // not run together. With ScaleMax 20 and Height 5.5, 20 / 5.5 * 0.5 is 1.8, cut to 1, plus 1
    // gives 2: marks at 2, 4 and so on to 20, 0.55 cm apart. The added 1 also keeps the step from
    // being zero, which would make the loop endless.
    const int step = static_cast<int>(std::trunc(static_cast<double>(ScaleMax) / Height * 0.5)) + 1;
    for (int j = step; j <= ScaleMax; j += step) {
        const double y = BaselineY - perCount * j;
        AddAxisLine(Window, OriginX, y, OriginX - 0.1, y);
        AddText(Window, QString::number(j), haRight, OriginX - 0.2, y, vaMiddle, PanelFont);
    }

    for (int i = 1; i <= 11; ++i) {
        const double left = OriginX + i * bandW - BarWidth / 2;
        // An all-black graph cannot tell the types apart, so its totals are drawn as one bar from
        // row 5 instead of a stack.
        if ((TypeRow >= 1 && TypeRow <= 4) || Report.GraphType == gtAllBlack) {
            const int c =
                Report.ScoreCounts[static_cast<std::size_t>(TypeRow)][static_cast<std::size_t>(i)];
            if (c > 0) {
                const TBarStyle style = BarStyle(Report.GraphType, TypeRow);
                Window.AddPatternRectangle(true, style.Color, left, BaselineY - perCount * c,
                                           BarWidth, perCount * c, style.BrushStyle);
            }
            continue;
        }
        // The totals stacked by type; each later segment reaches 0.05 cm down over the
        // one below, so no background shows between them.
        int sum = 0;
        double prevTop = BaselineY;
        double gap = 0;
        for (int j = 1; j <= 4; ++j) {
            const int c =
                Report.ScoreCounts[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
            if (c <= 0) {
                continue;
            }
            const double newTop = BaselineY - perCount * (sum + c);
            const TBarStyle style = BarStyle(Report.GraphType, j);
            Window.AddPatternRectangle(true, style.Color, left, newTop, BarWidth,
                                       prevTop - newTop + gap, style.BrushStyle);
            prevTop = newTop;
            sum += c;
            gap = 0.05;
        }
    }

    AddText(Window, Label, haLeft, OriginX + 0.2, BaselineY - Height - 0.2, vaBottom, PanelFont);
    Window.update();
}

// Writes a message in the panel when there is nothing to count and returns false then. The
// component test comes first, so an option without components gets that message rather than the
// one about its matrix.
bool ShowNoData(const TGraphCounts& Report, TDrawWindow& Window, int FontSize, double X, double Y)
{
    const TFontDescriptor font("TimesNewRoman", FontSize, fsBold);
    if (Report.Option.Components.Count() == 0) {
        AddText(Window, QStringLiteral("This option has no components"), haLeft, X, Y, vaTop, font);
        return false;
    }
    if (!Report.Option.MatrixFilled()) {
        AddText(Window, QStringLiteral("The component matrix is not filled"), haLeft, X, Y, vaTop,
                font);
        return false;
    }
    return true;
}

QString HistogramCaption(const TOption& Option)
{
    return ToQString(Option.Title.view()) + " (graph)";
}

QString HistogramWindowName(const TOption& Option)
{
    return ToQString(Option.Code.view()) + " (histogram)";
}

void DrawHistogram(const TOption& Option, TGraphType GraphType, TDrawWindow& Window)
{
    const TGraphCounts report(Option, GraphType);

    QStringList lines;
    for (const std::string& line :
         WrapText(Option.Title.str(), TFont("TimesNewRoman", 14, true), 17)) {
        lines << ToQString(line);
    }
    // Title lines are 0.5 cm apart and start at 1.3, above the top panel, whose bars reach up to
    // 3.0.
    for (qsizetype k = 0; k < lines.size(); ++k) {
        AddText(Window, lines[k], haLeft, 2.0, 1.3 + 0.5 * static_cast<double>(k), vaMiddle,
                TitleFont);
    }

    struct Panel {
        double BarWidth;
        const char* Label;
        double Height, Width, BaselineY, OriginX;
        int TypeRow;
    };
    // The wide totals panel is on top, with the four type panels in two rows of two below it. The
    // four share MaxTypeCount as their scale, so their bar heights can be compared with each other
    // but not with those of the totals.
    static const Panel panels[] = {
        {0.75, "", 5.0, 14.5, 8.0, 3.0, 5},    {0.45, "PC", 5.5, 6.5, 16.0, 3.0, 1},
        {0.45, "BE", 5.5, 6.5, 16.0, 11.0, 2}, {0.45, "SC", 5.5, 6.5, 24.0, 3.0, 3},
        {0.45, "EO", 5.5, 6.5, 24.0, 11.0, 4},
    };
    for (const Panel& p : panels) {
        DrawPanel(report, Window, p.BarWidth, QString::fromLatin1(p.Label), p.Height, p.Width,
                  p.BaselineY, p.OriginX, p.TypeRow,
                  p.TypeRow == 5 ? report.MaxTotalCount : report.MaxTypeCount);
    }
    ShowNoData(report, Window, 14, 4.0, 6.0);
}

int SummaryPageCount(const TEIA& EIA)
{
    // Rounds up to whole pages of six: 6 options give 1 page, 7 give 2, and none give 0.
    return (EIA.Options.Count() + 5) / 6;
}

QString SummaryCaption(int Page, int PageCount)
{
    if (PageCount <= 1) {
        return QStringLiteral("Option summary");
    }
    return QStringLiteral("Option summary [%1/%2]").arg(Page).arg(PageCount);
}

// Asks NewPage for a window at every sixth option and draws on it until the next page begins, so
// the reference NewPage returns must stay valid that long. Without options NewPage is not called.
void DrawOptionSummaries(
    const TEIA& EIA, TGraphType GraphType,
    const std::function<TDrawWindow&(int Page, const QString& Caption)>& NewPage)
{
    std::vector<TGraphCounts> reports;
    // All options are counted before anything is drawn, because every panel on every page uses the
    // one largest total as its scale. Starting at 2 keeps the scale above zero when no option has
    // scores.
    int scaleMax = 2;
    for (int k = 0; k < EIA.Options.Count(); ++k) {
        reports.emplace_back(*EIA.Options.Items(k), GraphType);
        scaleMax = std::max(scaleMax, reports.back().MaxTotalCount);
    }
    const int windowCount = SummaryPageCount(EIA);

    TDrawWindow* window = nullptr;
    double x = 0, y = 0;
    for (int k = 0; k < static_cast<int>(reports.size()); ++k) {
        if (k % 6 == 0) {
            const QString caption = SummaryCaption(k / 6 + 1, windowCount);
            window = &NewPage(k / 6 + 1, caption);
            y = 0;
            AddText(*window, caption, haLeft, 2.0, 1.3, vaMiddle, TitleFont);
            // The legend explains the colours and patterns of the types, which an all-black graph
            // does not have.
            if (GraphType != gtAllBlack) {
                for (int i = 1; i <= 4; ++i) {
                    const TBarStyle style = BarStyle(GraphType, i);
                    window->AddPatternRectangle(true, style.Color, 18.0, 1.0 + 0.8 * i, 0.5, 0.5,
                                                style.BrushStyle);
                    AddText(*window, QString::fromLatin1(TypeCodes[i]), haLeft, 18.6,
                            1.25 + 0.8 * i, vaMiddle, LegendFont);
                }
                window->AddRectangle(false, Qt::black, 17.8, 1.6, 1.4, 3.3);
            }
        }
        // Fills the page in rows of two: even positions start a new row 8 cm lower at the left,
        // odd ones go to its right. Option index 8 is third on page 2, where y was reset to 0, so
        // it lands at x 3.0, y 16.0.
        if (k % 2 == 0) {
            x = 3.0;
            y += 8.0;
        } else {
            x = 11.0;
        }
        const TGraphCounts& report = reports[static_cast<std::size_t>(k)];
        DrawPanel(report, *window, 0.45, ToQString(report.Option.Code.view()), 5.5, 6.5, y, x, 5,
                  scaleMax);
        // The message starts 3 cm above the baseline, inside the panel of 5.5 cm.
        ShowNoData(report, *window, 12, x + 0.2, y - 3.0);
    }
}

std::unique_ptr<TGraphWindow> MakeHistogramWindow(const TOption& Option, TGraphType GraphType)
{
    auto window = NewGraphWindow(HistogramCaption(Option));
    DrawHistogram(Option, GraphType, *window);
    return window;
}

std::vector<std::unique_ptr<TGraphWindow>> MakeSummaryWindows(const TEIA& EIA, TGraphType GraphType)
{
    std::vector<std::unique_ptr<TGraphWindow>> windows;
    DrawOptionSummaries(EIA, GraphType, [&windows](int, const QString& Caption) -> TDrawWindow& {
        windows.push_back(NewGraphWindow(Caption));
        // The vector holds pointers, so the window handed out stays where it is when later pages
        // make the vector grow.
        return *windows.back();
    });
    return windows;
}

} // namespace orna
