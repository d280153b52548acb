// The report window of a large assessment: opening it (measuring every object of the
// document) and painting a screen at the top and at the end.
//
// Targets: painting the last screen costs at most 1.5 x painting the first; opening the
// window on 10 x the components costs at most 12 x the time.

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

namespace {

std::unique_ptr<TEIA> Generate(int Options, int Components)
{
    static const char* const kinds[] = {"water quality at the northern intake of the canal",
                                        "breeding birds along the shore",
                                        "access to grazing land for the villages of the valley",
                                        "construction cost"};
    auto eia = std::make_unique<TEIA>();
    for (int o = 0; o < Options; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Title = "Option " + std::to_string(o + 1) + ": a dam with a diversion channel";
        for (int c = 0; c < Components; ++c) {
            const auto type = static_cast<TCompType>(c % 4);
            auto* comp = new TComponent(type);
            comp->Code = std::string(CompTypeCodes[type]) + std::to_string(c / 4 + 1);
            comp->Title = "Component " + std::to_string(1000 + c) + ": " + kinds[type];
            for (int k = 1; k <= 5; ++k) {
                comp->Scores[k] = k == 2 ? (c % 7) - 3 : 1 + (c + k) % 3;
            }
            option->Components.AddSorted(comp);
        }
        eia->Options.Add(option);
    }
    return eia;
}

const TEIA& Assessment(int Components)
{
    static std::map<int, std::unique_ptr<TEIA>> made;
    auto& eia = made[Components];
    if (!eia) {
        eia = Generate(20, Components);
    }
    return *eia;
}

constexpr QSize WindowSize(1000, 800);

void BM_OpenReportWindow(benchmark::State& State)
{
    const TEIA& eia = Assessment(static_cast<int>(State.range(0)));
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
        form->ShowContents(BuildReportDocument(Assessment(500), "/data/bench.orn"), false);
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

void BM_PaintFirstScreen(benchmark::State& State) { PaintAt(State, 0); }
void BM_PaintLastScreen(benchmark::State& State) { PaintAt(State, THuxBrowseForm::ScrollRange); }

BENCHMARK(BM_OpenReportWindow)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLastScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    benchmark::Initialize(&argc, argv);
    orna::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    form.reset();
    bool ok = true;
    auto check = [&](const char* What, const std::string& A, const std::string& B, double Limit) {
        ok = reporter.Check(What, A, B, Limit) && ok;
    };
    std::printf("\n");
    check("painting the last screen / the first, 20 x 500", "BM_PaintLastScreen/", "BM_PaintFirstScreen/", 1.5);
    check("opening the window, 20 x 500 / 20 x 50", "BM_OpenReportWindow/500", "BM_OpenReportWindow/50", 12);
    return ok ? 0 : 1;
}
