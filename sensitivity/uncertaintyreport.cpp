/*
 * Turns the uncertainty of an assessment's scores into pages of tables and one chart.
 * AddUncertaintyPages drives it: the exact figures of each option come first, the odds of the
 * ranks are drawn from them, and the Add... helpers then append their blocks to the document in
 * reading order. Options, components and ranks are matched by position, so the rank figures must
 * come from the same option list, in the same order, as the one passed beside them. The pages can
 * form a document of their own or be appended to another through a callback.
 */
#include "sensitivity/uncertaintyreport.h"

#include "browse/contents.h"
#include "browse/picture.h"
#include "browse/table.h"
#include "model/eiadef.h"
#include "report/report.h"
#include "sensitivity/pagetables.h"
#include "sensitivity/panel.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace orna
{

const char* const UncertaintyCaption = "ORNA uncertainty";

namespace
{

using pages::AddBlock;
using pages::AddHeading;
using pages::SetSizes;

// Both the width running text is wrapped to and the width the rank table's columns have to share.
constexpr double kPageWidthCm = 16.6;
// The most rows in the table of least certain components and in the table of disputed ones.
constexpr std::size_t kLeastCertain = 20;

// Rounds rather than cuts: 2.46 with one decimal gives 2.5.
std::string Fixed(double Value, int Decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
    return text;
}

// The lines are broken here, against the default font the document has at the time of the call, so
// that font must be set beforehand.
void AddWrapped(THuxContents& Document, const std::string& Text)
{
    Document.AddLines(WrapText(Text, Document.DefaultFont, kPageWidthCm));
}

// Runs is the count the simulation reports back, while the spread and the seed are taken from
// Settings.
void AddIntroduction(THuxContents& Document, std::size_t Assessors,
                     const TUncertaintySettings& Settings, int Runs)
{
    const std::string spread = std::to_string(Settings.Spread);
    if (Assessors <= 1) {
        AddWrapped(Document, "Each score may be any whole value within " + spread +
                                 " of the one entered, within its criterion's range, each "
                                 "equally likely and independently of the others.");
    } else {
        // With a spread of 0 the clause about widening drops out, as each score is then only what
        // some assessor gave.
        AddWrapped(Document,
                   "A panel of " + std::to_string(Assessors) +
                       " assessors: each score may be any one of their values for it, each "
                       "assessor equally likely (one who left it empty abstains)" +
                       (Settings.Spread > 0 ? ", widened by " + spread + " within its range"
                                            : std::string()) +
                       ". ES and RB are those of the panel's median scores.");
    }
    AddWrapped(Document, LeastHarmRule);
    AddWrapped(Document, "The band figures are exact; the odds of each rank come from " +
                             std::to_string(Runs) + " runs with seed " +
                             std::to_string(Settings.Rank.Seed) + ".");
    Document.AddText(" ");
}

/// A title wrapped to its column, the row as high as its lines.
void SetTitle(THuxTable& Table, int Row, int Col, const std::string& Title, const TFont& Font,
              double Width = 5.0)
{
    TStringList lines = WrapText(Title, Font, Width);
    // A title without lines still gets one empty line, or the row height below would come to 0.
    if (lines.empty()) {
        lines.push_back("");
    }
    // Worked out before the lines are moved into the cell; three lines give 1.8 cm.
    const double height = static_cast<double>(lines.size()) * 0.6;
    Table.ReadCell(Row, Col)->SetPlainLines(std::move(lines));
    Table.SetRowHeightCm(Row, height);
}

/// "Component" heads the code and the title column together, as in the report.
void MergeTitleHeading(THuxTable& Table)
{
    // Just under 1.6 + 5.2 = 6.8 cm, the widths both callers give columns 1 and 2 through SetSizes
    // before calling this. If those widths change, this one has to follow.
    Table.HeadingCell(1)->SetWidthCm(6.79);
    Table.HeadingCell(2)->SetWidthCm(0);
}

// Takes a fraction and leaves the sign to the caller: 0.1234 with one decimal gives 12.3.
std::string Percent(double P, int Decimals)
{
    return Fixed(100.0 * P, Decimals);
}

// One row per option and one column per rank, so Ranks must hold an n by n table for these very
// options.
void AddRankTable(THuxContents& Document, const std::vector<TOptionUncertainty>& Options,
                  const TRankAcceptability& Ranks)
{
    const int n = static_cast<int>(Options.size());
    // Titles take 4.6 cm, which the rank columns can spare only while there are few of them.
    // Without titles the rank columns start at column 1 instead of 2.
    const bool titles = n <= 6;
    const int first = titles ? 2 : 1;
    auto table = std::make_unique<THuxTable>(n, first + n);
    table->CaptionLines.push_back("Rank acceptability (% of runs)");
    table->HeadingCell(0)->AppendLine("Option");
    if (titles) {
        table->HeadingCell(1)->AppendLine("Title");
    }
    // Above eight options the columns get narrow, so whole percentages are shown.
    const int decimals = n > 8 ? 0 : 1;
    // The largest standard error of all cells, gathered while the rows are filled, so that one
    // bound under the table covers every figure.
    double worst = 0;
    for (int r = 0; r < n; ++r) {
        table->HeadingCell(first + r)->AppendLine(std::to_string(r + 1));
    }
    const double titleWidth = titles ? 4.6 : 0;
    // The ranks share what the code and title columns leave, up to 1.6 cm each: six options with
    // titles have 10.4 / 6 = 1.73 and get 1.6, twelve without titles get 15 / 12 = 1.25. The inner
    // max keeps the division from meeting zero.
    const double rankWidth = std::min(1.6, (kPageWidthCm - 1.6 - titleWidth) / std::max(1, n));
    for (int o = 0; o < n; ++o) {
        const TOption& option = *Options[static_cast<std::size_t>(o)].Option;
        table->ReadCell(o, 0)->SetPlainLines({option.Code.str()});
        if (titles) {
            // Wrapped 0.2 cm narrower than the column, so the lines do not fill it to the edge.
            SetTitle(*table, o, 1, option.Title.str(), Document.DefaultFont, titleWidth - 0.2);
        }
        for (int r = 0; r < n; ++r) {
            const auto o_ = static_cast<std::size_t>(o);
            const auto r_ = static_cast<std::size_t>(r);
            table->ReadCell(o, first + r)
                ->SetPlainLines({Percent(Ranks.Probability[o_][r_], decimals)});
            worst = std::max(worst, Ranks.StdError[o_][r_]);
        }
    }
    table->SetAutoSize(false);
    table->SetHeadingHeightCm(0.6);
    table->SetColWidthCm(0, 1.6);
    table->SetColAlignment(0, caLeft);
    if (titles) {
        table->SetColWidthCm(1, titleWidth);
        table->SetColAlignment(1, caLeft);
    }
    for (int col = 0; col < first + n; ++col) {
        table->HeadingCell(col)->Alignment = caCenter;
        if (col >= first) {
            table->SetColWidthCm(col, rankWidth);
            table->SetColAlignment(col, caRight);
        }
    }
    AddBlock(Document, std::move(table));
    AddWrapped(Document, "Each row gives the odds of the option taking each rank; the standard "
                         "error of any figure is at most " +
                             Percent(worst, 2) + " %.");
    Document.AddText(" ");
}

// Column b holds band b: index 0 of the band arrays is unused, and column 0 is free for the
// option's code.
void AddBandTable(THuxContents& Document, const std::vector<TOptionUncertainty>& Options)
{
    const int n = static_cast<int>(Options.size());
    auto table = std::make_unique<THuxTable>(n, BandCount + 1);
    table->CaptionLines.push_back("Expected count of every band, and its 5 % to 95 % range");
    table->HeadingCell(0)->AppendLine("Option");
    for (int b = 1; b <= BandCount; ++b) {
        table->HeadingCell(b)->AppendLine(BandText(b));
    }
    for (int o = 0; o < n; ++o) {
        const TOptionUncertainty& option = Options[static_cast<std::size_t>(o)];
        table->ReadCell(o, 0)->SetPlainLines({option.Option->Code.str()});
        for (std::size_t b = 1; b <= BandCount; ++b) {
            // A range that closes on one count is written once: 3 and 3 give "3", 2 and 5 give
            // "2-5".
            const std::string range =
                option.P5[b] == option.P95[b]
                    ? std::to_string(option.P5[b])
                    : std::to_string(option.P5[b]) + "-" + std::to_string(option.P95[b]);
            table->ReadCell(o, static_cast<int>(b))
                ->SetPlainLines({Fixed(option.Expected[b], 1), range});
        }
        // Room for the two lines of each cell, the mean above and the range below.
        table->SetRowHeightCm(o, 1.1);
    }
    // Only the code column gets its width here; the eleven band columns follow at 1.3 cm, 15.9 cm
    // in all, which stays within the page width.
    SetSizes(*table, {1.6});
    table->SetColAlignment(0, caLeft);
    for (int b = 1; b <= BandCount; ++b) {
        table->SetColWidthCm(b, 1.3);
        table->SetColAlignment(b, caRight);
        table->HeadingCell(b)->Alignment = caCenter;
    }
    AddBlock(Document, std::move(table));
}

// Takes band indices from 1 to 11, the lower first; equal ends give a single band name.
std::string BandSpan(int Low, int High)
{
    return Low == High ? BandText(Low) : BandText(Low) + " to " + BandText(High);
}

void AddLeastCertainTable(THuxContents& Document, const std::vector<TOptionUncertainty>& Options)
{
    // Points into Options, which outlives the list built here; nothing is copied.
    struct TEntry {
        const TOptionUncertainty* Option;
        const TComponentUncertainty* Component;
    };
    std::vector<TEntry> all;
    for (const TOptionUncertainty& option : Options) {
        for (const TComponentUncertainty& c : option.Components) {
            // A component whose whole probability lies in one band has nothing to report and is
            // left out.
            if (c.Certainty() < 1.0) {
                all.push_back({&option, &c});
            }
        }
    }
    // Stable, so components of equal certainty stay in report order and the same input gives the
    // same table.
    std::stable_sort(all.begin(), all.end(), [](const TEntry& a, const TEntry& b) {
        return a.Component->Certainty() < b.Component->Certainty();
    });
    // The smaller of the two sizes means this can only shorten the list, never pad it with empty
    // entries.
    all.resize(std::min(all.size(), kLeastCertain));
    if (all.empty()) {
        Document.AddText("Every component's band is certain.");
        Document.AddText(" ");
        return;
    }
    auto table = std::make_unique<THuxTable>(static_cast<int>(all.size()), 7);
    table->CaptionLines.push_back("The least certain components");
    const char* const headings[7] = {"Option", "Component", "", "ES", "RB", "Bands", "Likeliest"};
    for (int col = 0; col < 7; ++col) {
        if (*headings[col]) {
            table->HeadingCell(col)->AppendLine(headings[col]);
        }
    }
    for (int row = 0; row < static_cast<int>(all.size()); ++row) {
        const TComponentUncertainty& c = *all[static_cast<std::size_t>(row)].Component;
        // Starts at band 1 to pass over the unused index 0. Of equal probabilities the first wins:
        // 0.5 in both band 4 and band 5 gives 4.
        const auto best = std::max_element(c.BandP.begin() + 1, c.BandP.end());
        // Counted from the start of the array, not from where the search began, so the offset is
        // the band index itself.
        const int bestBand = static_cast<int>(best - c.BandP.begin());
        table->ReadCell(row, 0)->SetPlainLines(
            {all[static_cast<std::size_t>(row)].Option->Option->Code.str()});
        table->ReadCell(row, 1)->SetPlainLines({c.Component->Code.str()});
        SetTitle(*table, row, 2, c.Component->Title.str(), Document.DefaultFont);
        table->ReadCell(row, 3)->SetValue(c.ES);
        table->ReadCell(row, 4)->SetPlainLines({c.Band()});
        table->ReadCell(row, 5)->SetPlainLines({BandSpan(c.BandMin, c.BandMax)});
        table->ReadCell(row, 6)->SetPlainLines(
            {BandText(bestBand) + " " + Percent(*best, 1) + " %"});
    }
    SetSizes(*table, {1.6, 1.6, 5.2, 1.0, 1.0, 2.6, 2.6});
    MergeTitleHeading(*table);
    for (int col = 0; col < 7; ++col) {
        table->SetColAlignment(col, col == 3 ? caRight : col >= 4 ? caCenter : caLeft);
    }
    AddBlock(Document, std::move(table));
}

// Works on the files' own scores and takes no settings, so the spread does not enter into these
// figures.
void AddDisputedTable(THuxContents& Document, const std::vector<const TEIA*>& Panel)
{
    // Kept in a named local while the rows are written, because the disputed entries reach their
    // figures through pointers.
    const std::vector<TOptionAgreement> agreement = PanelAgreement(Panel);
    const std::vector<TDisputed> disputed = MostDisputed(agreement, kLeastCertain);
    if (disputed.empty()) {
        Document.AddText("The assessors put every component in one band.");
        Document.AddText(" ");
        return;
    }
    auto table = std::make_unique<THuxTable>(static_cast<int>(disputed.size()), 7);
    table->CaptionLines.push_back("The judgements the panel disagrees on most");
    const char* const headings[7] = {"Option",    "Component", "",     "Assessors",
                                     "Same band", "Bands",     "Spans"};
    for (int col = 0; col < 7; ++col) {
        if (*headings[col]) {
            table->HeadingCell(col)->AppendLine(headings[col]);
        }
    }
    for (int row = 0; row < static_cast<int>(disputed.size()); ++row) {
        const TDisputed& d = disputed[static_cast<std::size_t>(row)];
        table->ReadCell(row, 0)->SetPlainLines({d.Option->Code.str()});
        table->ReadCell(row, 1)->SetPlainLines({d.Agreement->Component->Code.str()});
        SetTitle(*table, row, 2, d.Agreement->Component->Title.str(), Document.DefaultFont);
        table->ReadCell(row, 3)->SetValue(d.Agreement->Assessors);
        table->ReadCell(row, 4)->SetValue(d.Agreement->SameBand);
        table->ReadCell(row, 5)->SetPlainLines(
            {BandSpan(d.Agreement->BandMin, d.Agreement->BandMax)});
        table->ReadCell(row, 6)->SetPlainLines({std::to_string(d.Agreement->Span()) + " bands"});
    }
    SetSizes(*table, {1.6, 1.6, 5.2, 1.8, 1.8, 2.4, 1.6});
    MergeTitleHeading(*table);
    for (int col = 0; col < 7; ++col) {
        table->SetColAlignment(col, col == 3 || col == 4 ? caRight : col >= 5 ? caCenter : caLeft);
    }
    AddBlock(Document, std::move(table));
}

} // namespace

// Draws one stacked bar per option, its segments in rank order. Painting text on an image needs a
// running QGuiApplication.
QImage RankChart(const std::vector<TOptionUncertainty>& Options, const TRankAcceptability& Ranks)
{
    // 16 cm at the screen's 96 pixels to the inch, as the window and HTML show it.
    constexpr int kWidth = 605;
    constexpr int kLabel = 64;
    constexpr int kBar = 20;
    constexpr int kGap = 6;
    const int n = static_cast<int>(Options.size());
    // The caption is part of the picture, so the text forms, which carry no pictures,
    // name no chart.
    constexpr int kCaption = 22;
    // Five options give 22 + 5 * 26 + 6 = 158 pixels; with none, the space of one bar is kept.
    const int height = kCaption + std::max(1, n) * (kBar + kGap) + kGap;
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    // 605 - 64 - 10 = 531 pixels stand for a probability of 1, with 10 left free at the right.
    const int barWidth = kWidth - kLabel - 10;
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, kWidth, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Rank chart: each bar is split by the odds of ranks 1, 2, ... "
                                    "from the left."));
    for (int o = 0; o < n; ++o) {
        const int y = kCaption + kGap + o * (kBar + kGap);
        painter.setPen(Qt::black);
        painter.drawText(
            QRect(0, y, kLabel - 6, kBar), Qt::AlignRight | Qt::AlignVCenter,
            QString::fromLatin1(Options[static_cast<std::size_t>(o)].Option->Code.str()));
        // The running sum of the odds already drawn, from 0 to 1 along the bar.
        double left = 0;
        for (int r = 0; r < n; ++r) {
            const double p =
                Ranks.Probability[static_cast<std::size_t>(o)][static_cast<std::size_t>(r)];
            // Skipped because the minimum width below would otherwise paint a one-pixel sliver for
            // a rank that was never taken.
            if (p <= 0) {
                continue;
            }
            // Both edges are rounded from the running sum, not from the segment's own width, so
            // neighbours meet exactly and rounding errors do not add up. Odds of 0.25 and 0.75
            // give 64 to 197 and 197 to 595.
            const int x0 = kLabel + static_cast<int>(left * barWidth + 0.5);
            left += p;
            const int x1 = kLabel + static_cast<int>(left * barWidth + 0.5);
            // From green for the best rank to red for the worst.
            const double t = n > 1 ? static_cast<double>(r) / (n - 1) : 0.0;
            const QColor colour = QColor::fromHsvF(0.33 * (1.0 - t), 0.65, 0.85);
            painter.fillRect(QRect(x0, y, std::max(1, x1 - x0), kBar), colour);
            painter.setPen(QColor(60, 60, 60));
            // A one-pixel outline covers one pixel more than the rectangle's size, hence the 1
            // taken off to keep it inside the fill.
            painter.drawRect(QRect(x0, y, std::max(1, x1 - x0) - 1, kBar - 1));
            // A rank number is written only where it has room, from about 4 % of the bar upwards.
            if (x1 - x0 >= 22) {
                painter.setPen(Qt::black);
                painter.drawText(QRect(x0, y, x1 - x0, kBar), Qt::AlignCenter,
                                 QString::number(r + 1));
            }
        }
    }
    // Painting has to be finished before the image is handed out.
    painter.end();
    return image;
}

void AddUncertaintyPages(const std::vector<const TEIA*>& Panel,
                         const TUncertaintySettings& Settings, THuxContents& Document,
                         bool BreakFirst)
{
    if (BreakFirst) {
        Document.PageBreak();
    }
    // Needs a value from at least one file for every score, which is not checked here; PanelScored
    // tells whether that holds.
    const std::vector<TOptionUncertainty> options = AssessmentUncertainty(Panel, Settings.Spread);
    const TRankAcceptability ranks = RankAcceptability(options, Settings.Rank);
    AddHeading(Document, "Uncertainty of the scores");
    AddIntroduction(Document, Panel.size(), Settings, ranks.Runs);
    // The heading and introduction are already in place; the tables and the chart would have no
    // rows to show.
    if (options.empty()) {
        Document.AddText("The assessment has no options.");
        return;
    }
    AddRankTable(Document, options, ranks);
    const QImage chart = RankChart(options, ranks);
    const double widthCm = 16.0;
    // Keeps the picture's proportions: 605 by 158 pixels become 16 by about 4.18 cm.
    const double heightCm = widthCm * chart.height() / chart.width();
    Document.BlockBegin();
    Document.AddObject(std::make_unique<THuxPicture>(chart, widthCm, heightCm));
    Document.AddText(" ");
    Document.BlockEnd();
    AddBandTable(Document, options);
    Document.PageBreak();
    AddHeading(Document, "Uncertainty of the components");
    AddLeastCertainTable(Document, options);
    // A single file has nobody to disagree with.
    if (Panel.size() > 1) {
        AddHeading(Document, "Where the panel disagrees");
        AddDisputedTable(Document, Panel);
    }
}

std::unique_ptr<THuxContents> BuildUncertaintyDocument(const std::vector<const TEIA*>& Panel,
                                                       const TUncertaintySettings& Settings,
                                                       const std::string& FileName)
{
    auto document = std::make_unique<THuxContents>();
    // Set up before any page is added, since text is wrapped as it is added; the print title
    // follows so that the one given here stands.
    SetupReportPage(*document, FileName);
    document->PrintTitle = UncertaintyCaption;
    AddUncertaintyPages(Panel, Settings, *document, false);
    return document;
}

// The callback owns its list of pointers but not the assessments behind them, which must live
// until it has run. The figures are computed when it is called, not when it is made, and its pages
// start with a page break.
TAddPages UncertaintyPagesAfterReport(std::vector<const TEIA*> Panel, TUncertaintySettings Settings)
{
    return [Panel = std::move(Panel), Settings](THuxContents& Document) {
        AddUncertaintyPages(Panel, Settings, Document, true);
    };
}

} // namespace orna
