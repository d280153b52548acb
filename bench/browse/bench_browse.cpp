// Painting a long table and printing report documents to PDF.
//
// Targets: drawing the visible part at the end of a 5,000-row table costs at most
// 1.5 x drawing it at the top; printing 20 options x 5,000 components to PDF costs at
// most 12 x printing 20 x 500.

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/table.h"
#include "platform/canvas.h"
#include "platform/metrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace orna;

namespace
{

// DrawAt uses this size for the image and the screen alike, and the height also to place the end
// of the table.
constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;

// A component table as the option report makes it: code, title, ES, RB, five scores.
std::unique_ptr<THuxTable> ComponentTable(int Rows)
{
    auto t = std::make_unique<THuxTable>(0, 9);
    t->CaptionLines = {"Physical and chemical components (PC)"};
    const char* headings[] = {"Components", "", "ES", "RB", "A1", "A2", "B1", "B2", "B3"};
    for (int c = 0; c < 9; ++c) {
        if (*headings[c]) {
            t->HeadingCell(c)->AppendLine(headings[c]);
        }
    }
    for (int r = 0; r < Rows; ++r) {
        // The table grows by one row at a time, so row r exists before its cells are filled. Both
        // users of this function build their tables before the timed loop, so this growth is not
        // measured.
        t->SetRowCount(r + 1);
        t->ReadCell(r, 0)->AppendLine("PC" + std::to_string(r + 1));
        t->ReadCell(r, 1)->AppendLine("Component " + std::to_string(r % 50) +
                                      ": water quality at the intake");
        t->SetRowHeightCm(r, 0.6);
        // The values run through -6 to 6 and start again every 13 rows: row 0 gives -6, row 12
        // gives 6 and row 13 gives -6.
        t->ReadCell(r, 2)->SetValue((r % 13) - 6);
        t->ReadCell(r, 3)->AppendLine("-A");
        for (int k = 4; k < 9; ++k) {
            // Scores stay within 1 to 3; row 0 gets 2, 3, 1, 2, 3 in columns 4 to 8.
            t->ReadCell(r, k)->SetValue(1 + (r + k) % 3);
        }
    }
    t->SetAutoSize(false);
    t->SetHeadingHeightCm(0.6);
    for (int c = 0; c < 9; ++c) {
        t->SetColDecimals(c, 0);
        t->SetColWidthCm(c, c == 1 ? 8.0 : (c == 0 ? 1.6 : 1.0));
        t->SetColAlignment(c, c < 2 ? caLeft : caRight);
    }
    return t;
}

// Each option gets four tables of Components / 4 rows, so 20 options of 500 components make 80
// tables of 125 rows, and 5000 components make the same 80 tables with 1250 rows. The division
// drops a remainder.
std::unique_ptr<THuxContents> ReportDocument(int Options, int Components)
{
    auto doc = std::make_unique<THuxContents>();
    doc->MarginLeft(2.0);
    doc->DefaultFont = TFont("TimesNewRoman", 10);
    doc->PageHeader = {"ORNA - Orna Scoring Method"};
    doc->PageFooter = {"1-1-2024   /data/bench.orn"};
    doc->PageHeaderFont = doc->PageFooterFont = TFont("TimesNewRoman", 6);
    for (int o = 0; o < Options; ++o) {
        doc->FontSet(TFont("TimesNewRoman", 14, true));
        doc->AddText("Option " + std::to_string(o + 1));
        doc->FontSet(doc->DefaultFont);
        for (int type = 0; type < 4; ++type) {
            doc->BlockBegin();
            doc->AddObject(ComponentTable(Components / 4));
            doc->AddText(" ");
            doc->BlockEnd();
        }
        // Breaks go between options only, so the document does not end with one.
        if (o + 1 < Options) {
            doc->PageBreak();
        }
    }
    return doc;
}

// Canvas is constructed on Image, and members are initialised in the order of their declaration,
// so Image has to stay first.
struct TView {
    TView() : Image(kViewWidth, kViewHeight, QImage::Format_RGB32), Canvas(Image)
    {
        Canvas.SetFont(TFont("TimesNewRoman", 10));
    }
    QImage Image;
    TCanvas Canvas;
};

void DrawAt(benchmark::State& state, bool AtEnd)
{
    SetScreenSize(kViewWidth, kViewHeight);
    TView view;
    auto table = ComponentTable(5000);
    const int height = table->GetHeight(view.Canvas);
    // A negative y moves the table up until its last row ends at the bottom of the view: a height
    // of 120000 gives y = -119200. Both cases draw the same table, so only the position differs.
    const int y = AtEnd ? kViewHeight - height : 0;
    for (auto _ : state) {
        table->Draw(5, y, view.Canvas);
    }
}

void BM_DrawTableTop(benchmark::State& state)
{
    DrawAt(state, false);
}
void BM_DrawTableEnd(benchmark::State& state)
{
    DrawAt(state, true);
}

void BM_PrintPdf(benchmark::State& state)
{
    // The document is built once, outside the timing, and stays owned here; each iteration lends
    // it to a new printer and writes to the same path.
    auto doc = ReportDocument(20, static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state) {
        // As orna-cli writes it: A4 at 600 dpi through a temporary file and rename.
        THuxPrinter printer;
        printer.Document = doc.get();
        if (!printer.WritePdf(path)) {
            state.SkipWithError("the PDF could not be written");
        }
        state.counters["pages"] = printer.PrintedPages();
    }
}

BENCHMARK(BM_DrawTableTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTableEnd)->Unit(benchmark::kMicrosecond);
// Two iterations are fixed because a print of the large document is long. The setting also becomes
// part of the run's name, as in BM_PrintPdf/500/iterations:2, which is why main looks names up by
// prefix.
BENCHMARK(BM_PrintPdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Prints each target's ratio from the runs' mean times.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& r : Runs) {
            // Plain runs and medians are kept under their own names, and a repeated run replaces
            // the earlier time of the same name. Times are in each benchmark's own unit, so a
            // ratio needs both sides to use the same one.
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    std::map<std::string, double> times;
};

// Returns the first match in the map's sorted order, or 0 when there is none. The order matters
// for BM_PrintPdf/500, which is also a prefix of the 5000 run: the "/" after 500 sorts before "0",
// so the 500 run is found first.
double Find(const std::map<std::string, double>& T, const std::string& Prefix)
{
    for (const auto& [name, time] : T) {
        if (name.rfind(Prefix, 0) == 0) {
            return time;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when the application object is constructed, so this has to come
    // before it; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double top = Find(reporter.times, "BM_DrawTableTop");
    const double end = Find(reporter.times, "BM_DrawTableEnd");
    const double small = Find(reporter.times, "BM_PrintPdf/500");
    const double large = Find(reporter.times, "BM_PrintPdf/5000");
    // A time of 0 means the benchmark did not run, for example because a filter left it out; its
    // ratio is then skipped, which also avoids dividing by zero. With 40 at the top and 50 at the
    // end the ratio is 1.25, which meets the target.
    if (top > 0 && end > 0) {
        std::printf("draw at the end / at the top: %.2f (target <= 1.5) %s\n", end / top,
                    end / top <= 1.5 ? "met" : "NOT MET");
    }
    if (small > 0 && large > 0) {
        std::printf("print 20 x 5000 / 20 x 500: %.2f (target <= 12) %s\n", large / small,
                    large / small <= 12 ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
