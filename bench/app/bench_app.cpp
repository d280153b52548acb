// The report window of a large assessment: opening it (measuring every object of the
// document) and painting a screen at the top and at the end.
//
// Targets: painting the last screen costs at most 1.5 x painting the first; opening the
// window on 10 x the components costs at most 12 x the time.

#include "bench/generate.h"
#include "bench/ratio.h"
#include "browse/bform.h"
#include "browse/contents.h"
#include "model/eiadef.h"
#include "platform/metrics.h"
#include "report/report.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace orna;

namespace
{

constexpr QSize WindowSize(1000, 800);

void BM_OpenReportWindow(benchmark::State& State)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        State.PauseTiming();
        auto document = BuildReportDocument(eia, "/data/bench.orn");
        auto form = std::make_unique<THuxBrowseForm>();
        form->resize(WindowSize);
        State.ResumeTiming();
        form->ShowContents(std::move(document), false);
        benchmark::DoNotOptimize(form->DocHeight);
        State.PauseTiming();
        form.reset();
        State.ResumeTiming();
    }
}

/// A shown report window of 20 x 500 components; main() closes it before Qt goes.
std::unique_ptr<THuxBrowseForm> form;

THuxBrowseForm& ReportWindow()
{
    if (!form) {
        form = std::make_unique<THuxBrowseForm>();
        form->resize(WindowSize);
        form->ShowContents(BuildReportDocument(orna::bench::TwentyOptions(500), "/data/bench.orn"),
                           false);
        QCoreApplication::processEvents();
    }
    return *form;
}

void PaintAt(benchmark::State& State, int Position)
{
    THuxBrowseForm& form = ReportWindow();
    form.ScrollBarV->setValue(Position);
    QImage image(form.PaintBox->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        image.fill(Qt::white);
        QPainter painter(&image);
        form.PaintBoxPaint(painter);
    }
    State.counters["first_object"] = form.FirstVisibleIndex;
}

void BM_PaintFirstScreen(benchmark::State& State)
{
    PaintAt(State, 0);
}
void BM_PaintLastScreen(benchmark::State& State)
{
    PaintAt(State, THuxBrowseForm::ScrollRange);
}

BENCHMARK(BM_OpenReportWindow)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLastScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    orna::bench::RatioReporter reporter;
    reporter.RunBenchmarks(argc, argv);
    form.reset();
    const bool ok = reporter.CheckAll({
        {"painting the last screen / the first, 20 x 500", "BM_PaintLastScreen/",
         "BM_PaintFirstScreen/", 1.5},
        {"opening the window, 20 x 500 / 20 x 50", "BM_OpenReportWindow/500",
         "BM_OpenReportWindow/50", 12},
    });
    return ok ? 0 : 1;
}
