// Building the report document of an assessment and its RTF and plain text.
//
// Targets: the RTF costs at most 3 x building the document; 10 x the components cost at
// most 12 x the time (document and RTF).

#include "browse/contents.h"
#include "browse/writers.h"
#include "platform/metrics.h"
#include "report/report.h"

#include <QApplication>
#include "bench/generate.h"
#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace orna;

namespace {


void BM_BuildDocument(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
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
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
    auto doc = BuildReportDocument(eia, "/data/bench.orn");
    for (auto _ : state) {
        const std::string rtf = RTFClipboardText(DocumentRTF(*doc));
        benchmark::DoNotOptimize(rtf.data());
    }
}

void BM_DocumentText(benchmark::State& state)
{
    const TEIA& eia = orna::bench::TwentyOptions(static_cast<int>(state.range(0)));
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
