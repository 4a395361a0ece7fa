// Finding text in a report's pages, as the preview's find bar does it: the time to the first hit
// when the only one is on the last page, and the time to count every hit of a word printed on
// every line. Documents of 1,000 and 10,000 pages of 50 lines, built before the clock starts.
//
//   build/bench/bench_report_search --benchmark_counters_tabular=true
#include "platform/report/PageTextSearch.h"
#include "platform/report/ReportDocument.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace zarno::report;

namespace {

constexpr int kLinesPerPage = 50;

const ReportDocument& documentOf(int pages)
{
    static std::map<int, std::unique_ptr<ReportDocument>> built;
    auto& document = built[pages];
    if (!document) {
        document = std::make_unique<ReportDocument>();
        for (int p = 0; p < pages; ++p) {
            PageDisplayList page;
            for (int line = 0; line < kLinesPerPage; ++line) {
                DisplayText t{};
                t.x = t.textX = 10;
                t.y = 10 + 5.0f * line;
                t.width = 150;
                t.height = 4;
                t.kind = DisplayText::Plain;
                const bool last = p == pages - 1 && line == kLinesPerPage - 1;
                page.addText(t, last ? QStringLiteral("Frigorífico São Jorge, conferência final")
                                     : QStringLiteral("Linha %1 do romaneio, cliente comum")
                                           .arg(p * kLinesPerPage + line));
            }
            document->addPage(page);
        }
        document->setComplete(true);
    }
    return *document;
}

void BM_FirstHitOnTheLastPage(benchmark::State& state)
{
    const ReportDocument& document = documentOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PageTextSearch search(document, QStringLiteral("frigorifico sao jorge"));
        while (search.hits().empty() && !search.isFinished())
            search.searchMore(25); // the preview's slice
        benchmark::DoNotOptimize(search.hits().size());
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FirstHitOnTheLastPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CountEveryHit(benchmark::State& state)
{
    const ReportDocument& document = documentOf(static_cast<int>(state.range(0)));
    size_t hits = 0;
    for (auto _ : state) {
        PageTextSearch search(document, QStringLiteral("ROMANEIO"));
        while (!search.isFinished())
            search.searchMore(25);
        hits = search.hits().size();
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_CountEveryHit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts of the document
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
