// Figures of the report engine on the reference report: a dense A4 table of 7 pt lines (about 90
// rows of 8 columns a page), two group levels with running sums and "page n of m" in the footer.
//
//   BM_PdfReport/N        whole PDF of N pages against the floor (the same rows walked and the
//                         same detail strings drawn by QPdfWriter with no layout), and for 10,000
//                         pages the last 1,000 pages against the first 1,000. Both are warmed up
//                         first, then run in turns (5 rounds, 3 at 10,000 pages; the side going
//                         first changes each round); the figures are the medians, the ratio the
//                         median of the rounds' ratios (with its lowest and highest). Also the
//                         size of the page spool a page.
//   BM_FirstPreviewPage   time until the first page is drawn, at 1,000 and 10,000 pages
//   BM_PeakMemory         peak resident memory of a whole PDF run of 1,000 and of 10,000 pages,
//                         each in a child process of its own, beside the size its page spool
//                         reached on disk
//   BM_PdfTextAndFonts    the PDF of 1,000 pages read back: every detail string in order with
//                         pdftotext, every font embedded according to pdffonts
//
// The two sides can also be run alone, for a profiler or an instruction count (callgrind; the
// difference between two page counts leaves out the start-up):
//   bench_report --child-pdf-pages=N --child-pdf-out=F      the engine's PDF device path
//   bench_report --child-floor-pages=N --child-pdf-out=F    the floor
//
// Every figure is a ratio of two measures taken in the same run. Times are the process's CPU
// time, so that other work on a shared machine does not blur the ratios. Run:
//   build/bin/bench_report --benchmark_counters_tabular=true
#include "ReferenceReport.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace zarno::report;
using namespace zarno::report::bench;

namespace {

struct EngineTimes
{
    double total = 0;
    double firstThousand = 0;
    double lastThousand = 0;
    int pages = 0;
    qint64 spoolBytes = 0;
};

// The whole PDF device path, timed per page range: pagination, then the pages drawn.
EngineTimes enginePdf(int pages, const QString& path)
{
    EngineTimes times;
    CpuClock clock;
    clock.start();
    ReferenceReport reference(pages);
    ReportDocument document;
    std::vector<qint64> produced; // ms at each page
    reference.report.generate(document, [&](const ReportDocument&) {
        produced.push_back(clock.elapsed());
        return true;
    });
    const qint64 generated = clock.elapsed();
    std::vector<qint64> drawn;
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        PageRenderer renderer(document);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            renderer.paint(painter, i, 1200 / kMmPerInch);
            drawn.push_back(clock.elapsed());
        }
        painter.end();
    }
    times.total = clock.elapsed() / 1000.0;
    times.pages = document.pageCount();
    times.spoolBytes = document.spoolBytes();
    const int n = times.pages;
    if (n >= 2000) {
        auto span = [](const std::vector<qint64>& at, int from, int to, qint64 start) {
            return (at[to - 1] - (from == 0 ? start : at[from - 1])) / 1000.0;
        };
        times.firstThousand = span(produced, 0, 1000, 0) + span(drawn, 0, 1000, generated);
        times.lastThousand = span(produced, n - 1000, n, 0) + span(drawn, n - 1000, n, generated);
    }
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_PdfReport(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const int rounds = pages >= 10000 ? 3 : 5;
    QTemporaryDir dir;
    // Warm-up: fonts, caches and the allocator primed for both before anything is measured.
    floorSeconds(50, dir.filePath("warm-floor.pdf"));
    enginePdf(50, dir.filePath("warm-engine.pdf"));
    for (auto _ : state) {
        std::vector<double> floors, engines, ratios;
        std::vector<EngineTimes> runs;
        for (int round = 0; round < rounds; ++round) {
            // the side that goes first changes each round, so neither inherits the other's heap
            double f = 0;
            EngineTimes e;
            if (round % 2 == 0) {
                f = floorSeconds(pages, dir.filePath("floor.pdf"));
                e = enginePdf(pages, dir.filePath("engine.pdf"));
            } else {
                e = enginePdf(pages, dir.filePath("engine.pdf"));
                f = floorSeconds(pages, dir.filePath("floor.pdf"));
            }
            floors.push_back(f);
            engines.push_back(e.total);
            ratios.push_back(e.total / f);
            runs.push_back(e);
        }
        std::sort(runs.begin(), runs.end(),
                  [](const EngineTimes& a, const EngineTimes& b) { return a.total < b.total; });
        const EngineTimes& engine = runs[runs.size() / 2];
        state.counters["pages"] = engine.pages;
        state.counters["spool_KB_per_page"] = engine.spoolBytes / 1024.0 / std::max(1, engine.pages);
        state.counters["floor_s"] = median(floors);
        state.counters["engine_s"] = median(engines);
        state.counters["engine_to_floor"] = median(ratios);
        state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
        if (engine.firstThousand > 0) {
            state.counters["first1000_s"] = engine.firstThousand;
            state.counters["last1000_s"] = engine.lastThousand;
            state.counters["last_to_first"] = engine.lastThousand / engine.firstThousand;
        }
    }
}
BENCHMARK(BM_PdfReport)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

// Generation until the first page exists, then that page drawn as the viewer draws it.
double firstPageMs(int pages)
{
    CpuClock clock;
    clock.start();
    ReferenceReport reference(pages);
    ReportDocument document;
    QImage screen(816, 1100, QImage::Format_RGB32);
    try {
        reference.report.generate(document, [&](const ReportDocument& d) {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            PageRenderer(d).paint(painter, 0, 96 / kMmPerInch * 1.0);
            return false; // the figure ends with the first page on screen
        });
    } catch (const ReportCancelled&) {
    }
    return clock.nsecsElapsed() / 1e6;
}

void BM_FirstPreviewPage(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> small, large;
        for (int i = 0; i < 7; ++i) {
            small.push_back(firstPageMs(1000));
            large.push_back(firstPageMs(10000));
        }
        state.counters["at1000_ms"] = median(small);
        state.counters["at10000_ms"] = median(large);
        state.counters["10000_to_1000"] = median(large) / median(small);
    }
}
BENCHMARK(BM_FirstPreviewPage)->Iterations(1)->Unit(benchmark::kMillisecond);

QString g_self;

// Peak resident memory (MB) of this program run as a child that writes the PDF of `pages` pages;
// the size its page spool reached (MB) in `spoolMb`.
double childPeakMb(int pages, const QString& path, double* spoolMb)
{
    const QByteArray self = g_self.toLocal8Bit();
    const QByteArray pagesArg = QByteArray("--child-pdf-pages=") + QByteArray::number(pages);
    const QByteArray outArg = QByteArray("--child-pdf-out=") + path.toLocal8Bit();
    char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(pagesArg.constData()),
                    const_cast<char*>(outArg.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    QFile spool(path + QStringLiteral(".spool"));
    *spoolMb = spool.open(QIODevice::ReadOnly) ? spool.readAll().toDouble() / 1e6 : -1;
    QFile peak(path + QStringLiteral(".peak"));
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().toDouble() : -1;
}

void BM_PeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        double spoolSmall = 0, spoolLarge = 0;
        const double small = childPeakMb(1000, dir.filePath("m1.pdf"), &spoolSmall);
        const double large = childPeakMb(10000, dir.filePath("m2.pdf"), &spoolLarge);
        state.counters["peak1000_MB"] = small;
        state.counters["peak10000_MB"] = large;
        state.counters["spool1000_MB"] = spoolSmall;
        state.counters["spool10000_MB"] = spoolLarge;
        state.counters["10000_to_1000"] = large / small;
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(600000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void BM_PdfTextAndFonts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.pdf");
    for (auto _ : state) {
        const int pages = 1000;
        ReferenceReport reference(pages);
        reference.report.setDeviceType("PDFFile");
        reference.report.setOutputFileName(path);
        reference.report.print();
        // every detail string of the description column, in order, in the extracted text
        const QString text = run("pdftotext", {"-raw", path, "-"});
        qsizetype at = 0;
        int inOrder = 0;
        const int rows = pages * kRowsPerPage;
        for (int row = 0; row < rows; ++row) {
            const qsizetype found = text.indexOf(cellText(cell(row, 3), 3), at);
            if (found < 0)
                break;
            at = found;
            ++inOrder;
        }
        const QStringList fonts = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
        int embedded = 0;
        for (const QString& line : fonts) {
            const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
            embedded += cols.size() >= 5 && cols.at(cols.size() - 5) == "yes";
        }
        state.counters["rows"] = rows;
        state.counters["rows_in_order"] = inOrder;
        state.counters["fonts"] = fonts.size();
        state.counters["fonts_embedded"] = embedded;
    }
}
BENCHMARK(BM_PdfTextAndFonts)->Iterations(1)->Unit(benchmark::kSecond);

// The PDF device's path (generate, then write), keeping the document to learn its spool size.
int childPdf(int pages, const QString& path)
{
    ReferenceReport reference(pages);
    ReportDocument document;
    reference.report.generate(document);
    PdfDevice::write(document, path);
    QFile spool(path + QStringLiteral(".spool"));
    if (!spool.open(QIODevice::WriteOnly))
        return 1;
    spool.write(QByteArray::number(document.spoolBytes()));
    QFile peak(path + QStringLiteral(".peak"));
    if (!peak.open(QIODevice::WriteOnly))
        return 1;
    peak.write(QByteArray::number(peakResidentMb()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    int childPages = 0;
    int floorPages = 0;
    QString childOut;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child-pdf-pages=", 18) == 0)
            childPages = std::atoi(argv[i] + 18);
        else if (std::strncmp(argv[i], "--child-floor-pages=", 20) == 0)
            floorPages = std::atoi(argv[i] + 20);
        else if (std::strncmp(argv[i], "--child-pdf-out=", 16) == 0)
            childOut = QString::fromLocal8Bit(argv[i] + 16);
    }
    if (childPages > 0)
        return childPdf(childPages, childOut);
    if (floorPages > 0)
        return floorSeconds(floorPages, childOut) >= 0 ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
