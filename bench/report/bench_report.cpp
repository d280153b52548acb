// Building the report document of an assessment and its RTF and plain text.
//
// Targets: the RTF costs at most 3 x building the document; 10 x the components cost at
// most 12 x the time (document and RTF).

#include "browse/contents.h"
#include "browse/writers.h"
#include "platform/metrics.h"
#include "report/report.h"

#include <QApplication>
#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace orna;

namespace {

std::unique_ptr<TEIA> Generate(int options, int components)
{
    static const char* const kinds[] = {"water quality at the northern intake of the canal",
                                        "breeding birds along the shore",
                                        "access to grazing land for the villages of the valley",
                                        "construction cost"};
    auto eia = std::make_unique<TEIA>();
    for (int o = 0; o < options; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o + 1);
        option->Title = "Option " + std::to_string(o + 1) + ": a dam with a diversion channel";
        for (int c = 0; c < components; ++c) {
            const auto type = static_cast<TCompType>(c % 4);
            auto* comp = new TComponent(type);
            comp->Code = std::string(CompTypeCodes[type]) + std::to_string(c / 4 + 1);
            // Every component its own title, of the same length at every size; the options
            // share them, as options of one project assess the same components.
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

const TEIA& Assessment(int components)
{
    static std::map<int, std::unique_ptr<TEIA>> made;
    auto& e = made[components];
    if (!e) {
        e = Generate(20, components);
    }
    return *e;
}

void BM_BuildDocument(benchmark::State& state)
{
    const TEIA& eia = Assessment(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each build starts as the first one of a session does, with no widths known.
        state.PauseTiming();
        ClearTextWidthCache();
        state.ResumeTiming();
        auto doc = BuildReportDocument(eia, "/data/bench.orn");
        benchmark::DoNotOptimize(doc->Count());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_DocumentRTF(benchmark::State& state)
{
    const TEIA& eia = Assessment(static_cast<int>(state.range(0)));
    auto doc = BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        const std::string rtf = RTFClipboardText(DocumentRTF(*doc));
        benchmark::DoNotOptimize(rtf.data());
    }
}

void BM_DocumentText(benchmark::State& state)
{
    const TEIA& eia = Assessment(static_cast<int>(state.range(0)));
    auto doc = BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        const std::string text = PlainClipboardText(DocumentText(*doc));
        benchmark::DoNotOptimize(text.data());
    }
}

BENCHMARK(BM_BuildDocument)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRTF)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentText)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    benchmark::Initialize(&argc, argv);
    orna::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool ok = true;
    auto check = [&](const char* what, const std::string& a, const std::string& b, double limit) {
        ok = reporter.Check(what, a, b, limit) && ok;
    };
    std::printf("\n");
    check("RTF / building the document, 20 x 500", "BM_DocumentRTF/500", "BM_BuildDocument/500", 3);
    check("document 20 x 500 / 20 x 50", "BM_BuildDocument/500", "BM_BuildDocument/50", 12);
    check("RTF 20 x 500 / 20 x 50", "BM_DocumentRTF/500", "BM_DocumentRTF/50", 12);
    return ok ? 0 : 1;
}
