// Figures of the analytic Shipping Report printed at scale: the demo database built at scale
// 10,000 and 100,000 (build/bench/shipping-demo-<scale>.db, made once), logged in as ZARNO, and
// for each of the four companies the report statement the run builds for a movement range that
// covers every load list, printed through the real ppAnalitico layout, its print-time operations
// and the run's layout settings, as the window's run does without a display.
//
//   BM_AnalyticPdf       every company's report to PDF at scale 100,000: pages, rows, pages per
//                        CPU second, and its ratio to the engine's floor (bench/report's reference
//                        floor, pages per CPU second, run before and after in this process); with
//                        pdftotext installed, the words a page of both text layers and the ratio
//                        per printed word (pages per CPU second times words a page)
//   BM_PeakMemory        peak resident memory of a child process printing every company's report
//                        at scale 10,000 and at 100,000, beside a child that only opens the same
//                        statements and fetches every row (the query's own share of the peak)
//   BM_PeakMemoryMillion the same at scale 1,000,000 against 100,000: /print:0 fetching only,
//                        /print:1 printing (minutes of CPU; run it alone)
//   BM_FirstPreviewPage  from opening company 1's report statement to its first page drawn as
//                        the preview draws it, at scale 10,000 and 100,000 (median of 5 each,
//                        taken in turns; wall and CPU), and the engine's share: from the open
//                        statements to the page drawn
//
// Run: build-bench/bench/bench_shipping_report --benchmark_counters_tabular=true
// Instruction counts: the child modes "count" and "floor" at the end of this file.
#include "ReferenceReport.h"
#include "data/U_ZARNO.h"
#include "platform/db/Database.h"
#include "platform/db/ParamList.h"
#include "platform/db/Query.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"
#include "shipping/layouts/ShippingLayouts.h"
#include "shipping/request/ReportRequestBuilder.h"
#include "shipping/request/StatementTexts.h"
#include "standin/DemoDataGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace zarno;
using namespace zarno::shipping;
using report::bench::CpuClock;

namespace {

const int kCompanies[] = {1, 2, 3, 4};

QString demoFile(std::int64_t scale)
{
    const QString file = QStringLiteral(ZARNO_BINARY_DIR "/bench/shipping-demo-%1.db").arg(scale);
    if (!QFile::exists(file)) {
        standin::DemoOptions options;
        options.scale = scale;
        standin::DemoDataGenerator(options).generateFile(file.toStdString());
    }
    return file;
}

std::unique_ptr<db::Database> login(const QString& file)
{
    auto database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), file);
    params.setValue(QStringLiteral("USER NAME"), QStringLiteral("ZARNO"));
    params.setValue(QStringLiteral("PASSWORD"),
                    QString::fromLatin1(standin::DemoOptions::kDefaultUserPassword));
    database->setParams(params);
    return database;
}

// The company's order entry filter, as the window reads it: anything but "R" is team mode.
bool isTeamMode(int empresa)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.setSql(StatementTexts::window(QStringLiteral("FiltroDigitacaoPedido")));
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    query.open();
    return !query.isEmpty() &&
           query.fieldByName(QStringLiteral("filtro_digitacao_pedido")).asString() != QStringLiteral("R");
}

// The analytic run of one company over every movement the demo holds (two years at most).
ShippingCriteria everyLoadList(int empresa)
{
    ShippingCriteria criteria;
    criteria.empresa = empresa;
    criteria.teamMode = isTeamMode(empresa);
    criteria.dateTimes("movimento") = {true, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};
    return criteria;
}

// One company's report as the run prepares it: statements open, layout settings applied.
class CompanyReport
{
public:
    explicit CompanyReport(int empresa)
        : m_criteria(everyLoadList(empresa)),
          m_layouts([this] { return windowState(); }, {UsuarioAtual, [] { return std::optional<QImage>(); }})
    {
        const ReportRequest request = ReportRequestBuilder::build(m_criteria);
        request.report.applyTo(m_rows);
        m_rows.open();
        request.summary.applyTo(m_lots);
        m_lots.open();
        m_layouts.applySettings(request.layoutSettings);
        m_layouts.cxColunaPropertiesChange(QStringLiteral("Data Produção"));
        report::Report& layout = m_layouts.ppAnalitico();
        layout.setDocumentTitle(QStringLiteral("Conferência de Expedição - Analítico"));
        layout.setPipeline(&m_rowPipeline);
        layout.controlByName(QStringLiteral("ppSubReport1")).childReport()->setPipeline(&m_lotPipeline);
    }

    report::Report& layout() { return m_layouts.ppAnalitico(); }
    int rowsFetched() const { return m_rows.fetchedCount(); }
    int fetchEveryRow()
    {
        m_lots.recordCount();
        return m_rows.recordCount();
    }

private:
    ShippingLayouts::WindowState windowState() const
    {
        ShippingLayouts::WindowState state;
        state.teamMode = m_criteria.teamMode;
        state.reportTitle = QStringLiteral("Conferência de Expedição - Analítico");
        state.echo.empresa = QStringLiteral("(%1) Empresa de demonstração").arg(m_criteria.empresa);
        state.echo.dates("movimento") = {true, QStringLiteral("01/01/2000 00:00"),
                                         QStringLiteral("31/12/2099 23:59")};
        return state;
    }

    ShippingCriteria m_criteria;
    db::Query m_rows{QStringLiteral("Data_Base")};
    db::Query m_lots{QStringLiteral("Data_Base")};
    report::QueryPipeline m_rowPipeline{&m_rows};
    report::QueryPipeline m_lotPipeline{&m_lots};
    ShippingLayouts m_layouts;
};

struct PrintTotals
{
    int pages = 0;
    int rows = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// Every company's report to PDF, the PDF device's path (generate, then write).
// `pageLimit` > 0: each company's report ends after that many pages (the instruction counts of
// two limits, subtracted, give what the pages between them cost).
PrintTotals printCompanies(const QString& directory, const std::vector<int>& companies, int pageLimit = 0)
{
    PrintTotals totals;
    for (int empresa : companies) {
        CpuClock cpu;
        QElapsedTimer wall;
        cpu.start();
        wall.start();
        CompanyReport company(empresa);
        report::ReportDocument document;
        try {
            company.layout().generate(document, [pageLimit](const report::ReportDocument& d) {
                return pageLimit <= 0 || d.pageCount() < pageLimit;
            });
        } catch (const report::ReportCancelled&) {
        }
        report::PdfDevice::write(document, QStringLiteral("%1/empresa-%2.pdf").arg(directory).arg(empresa));
        totals.cpuSeconds += cpu.elapsed() / 1000.0;
        totals.wallSeconds += wall.nsecsElapsed() / 1e9;
        totals.pages += document.pageCount();
        totals.rows += company.rowsFetched();
    }
    return totals;
}

PrintTotals printEveryCompany(const QString& directory)
{
    return printCompanies(directory, std::vector<int>(std::begin(kCompanies), std::end(kCompanies)));
}

constexpr int kFloorPages = 1000;

double floorPagesPerSecond(const QString& directory)
{
    return kFloorPages / report::bench::floorSeconds(kFloorPages, directory + QStringLiteral("/floor.pdf"));
}

// Words of a PDF's text layer as pdftotext gives them (runs of non-blanks); -1 without pdftotext.
qint64 wordsOf(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForStarted() || !text.waitForFinished(-1) || text.exitCode() != 0)
        return -1;
    const QByteArray out = text.readAllStandardOutput();
    qint64 words = 0;
    bool inWord = false;
    for (char c : out) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
        words += !blank && !inWord;
        inWord = !blank;
    }
    return words;
}

qint64 everyCompanysWords(const QString& directory)
{
    qint64 words = 0;
    for (int empresa : kCompanies) {
        const qint64 company = wordsOf(QStringLiteral("%1/empresa-%2.pdf").arg(directory).arg(empresa));
        if (company < 0)
            return -1;
        words += company;
    }
    return words;
}

void BM_AnalyticPdf(benchmark::State& state)
{
    const QString file = demoFile(state.range(0));
    auto database = login(file);
    QTemporaryDir dir;
    // warm-up of fonts, statements and allocator for both sides
    report::bench::floorSeconds(50, dir.filePath("warm.pdf"));
    {
        CompanyReport warm(kCompanies[3]);
        report::ReportDocument document;
        warm.layout().generate(document);
    }
    for (auto _ : state) {
        const double floorBefore = floorPagesPerSecond(dir.path());
        const PrintTotals totals = printEveryCompany(dir.path());
        const double floorAfter = floorPagesPerSecond(dir.path());
        const double floor = (floorBefore + floorAfter) / 2;
        const double pagesPerSecond = totals.pages / totals.cpuSeconds;
        state.counters["pages"] = totals.pages;
        state.counters["rows"] = totals.rows;
        state.counters["cpu_s"] = totals.cpuSeconds;
        state.counters["wall_s"] = totals.wallSeconds;
        state.counters["pages_per_s"] = pagesPerSecond;
        state.counters["floor_pages_per_s"] = floor;
        state.counters["report_to_floor"] = pagesPerSecond / floor;
        // The pages are not equally dense: the same ratio per printed word (pages per CPU second
        // times words a page of the text layer).
        const qint64 words = everyCompanysWords(dir.path());
        const qint64 floorWords = wordsOf(dir.filePath("floor.pdf"));
        if (words > 0 && floorWords > 0) {
            const double wordsPerPage = double(words) / totals.pages;
            const double floorWordsPerPage = double(floorWords) / kFloorPages;
            state.counters["words_per_page"] = wordsPerPage;
            state.counters["floor_words_per_page"] = floorWordsPerPage;
            state.counters["per_word_to_floor"] = pagesPerSecond * wordsPerPage / (floor * floorWordsPerPage);
        }
    }
}
BENCHMARK(BM_AnalyticPdf)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

QString g_self;

// Peak resident memory (MB) of this program run as a child with the given mode and scale.
QString peakFile(const QString& directory, const QString& mode, std::int64_t scale)
{
    return QStringLiteral("%1/peak-%2-%3").arg(directory, mode).arg(scale);
}

double childPeakMb(const char* mode, std::int64_t scale, const QString& directory)
{
    const QByteArray self = g_self.toLocal8Bit();
    const QByteArray modeArg = QByteArray("--child=") + mode;
    const QByteArray scaleArg = QByteArray("--child-scale=") + QByteArray::number(qint64(scale));
    const QByteArray dirArg = QByteArray("--child-dir=") + directory.toLocal8Bit();
    char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(modeArg.constData()),
                    const_cast<char*>(scaleArg.constData()), const_cast<char*>(dirArg.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    QFile peak(peakFile(directory, QString::fromLatin1(mode), scale));
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().toDouble() : -1;
}

void BM_PeakMemory(benchmark::State& state)
{
    demoFile(10000);
    demoFile(100000);
    QTemporaryDir dir;
    for (auto _ : state) {
        const double print10k = childPeakMb("print", 10000, dir.path());
        const double print100k = childPeakMb("print", 100000, dir.path());
        const double fetch10k = childPeakMb("fetch", 10000, dir.path());
        const double fetch100k = childPeakMb("fetch", 100000, dir.path());
        state.counters["print10k_MB"] = print10k;
        state.counters["print100k_MB"] = print100k;
        state.counters["print_100k_to_10k"] = print100k / print10k;
        state.counters["fetch10k_MB"] = fetch10k;
        state.counters["fetch100k_MB"] = fetch100k;
        state.counters["print_less_fetch_10k_MB"] = print10k - fetch10k;
        state.counters["print_less_fetch_100k_MB"] = print100k - fetch100k;
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The same at scale 1,000,000 against 100,000 (the larger demo takes about a minute to build, once):
// /0 opening the statements and fetching every row, /1 printing every company's report.
void BM_PeakMemoryMillion(benchmark::State& state)
{
    demoFile(100000);
    demoFile(1000000);
    const char* mode = state.range(0) == 0 ? "fetch" : "print";
    QTemporaryDir dir;
    for (auto _ : state) {
        const double at100k = childPeakMb(mode, 100000, dir.path());
        const double at1m = childPeakMb(mode, 1000000, dir.path());
        state.counters["at100k_MB"] = at100k;
        state.counters["at1m_MB"] = at1m;
        state.counters["1m_to_100k"] = at1m / at100k;
    }
}
BENCHMARK(BM_PeakMemoryMillion)->ArgName("print")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

struct FirstPage
{
    double wallMs = 0;
    double cpuMs = 0;
    double openCpuMs = 0; // of which opening the statements (the database sorting the rows)
};

// From opening the statements to the first page drawn on a screen-sized image.
FirstPage firstPage(const QString& file)
{
    auto database = login(file);
    FirstPage time;
    CpuClock cpu;
    QElapsedTimer wall;
    cpu.start();
    wall.start();
    CompanyReport company(kCompanies[0]);
    time.openCpuMs = cpu.nsecsElapsed() / 1e6;
    report::ReportDocument document;
    QImage screen(816, 1100, QImage::Format_RGB32);
    try {
        company.layout().generate(document, [&](const report::ReportDocument& d) {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            report::PageRenderer(d).paint(painter, 0, 96 / report::kMmPerInch);
            time.wallMs = wall.nsecsElapsed() / 1e6;
            time.cpuMs = cpu.nsecsElapsed() / 1e6;
            return false; // the figure ends with the first page on screen
        });
    } catch (const report::ReportCancelled&) {
    }
    return time;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_FirstPreviewPage(benchmark::State& state)
{
    const QString small = demoFile(10000);
    const QString large = demoFile(100000);
    firstPage(small); // warm-up
    for (auto _ : state) {
        std::vector<double> smallWall, smallCpu, largeWall, largeCpu, smallEngine, largeEngine;
        for (int i = 0; i < 5; ++i) {
            const FirstPage s = firstPage(small);
            const FirstPage l = firstPage(large);
            smallWall.push_back(s.wallMs);
            smallCpu.push_back(s.cpuMs);
            smallEngine.push_back(s.cpuMs - s.openCpuMs);
            largeWall.push_back(l.wallMs);
            largeCpu.push_back(l.cpuMs);
            largeEngine.push_back(l.cpuMs - l.openCpuMs);
        }
        state.counters["at10k_wall_ms"] = median(smallWall);
        state.counters["at100k_wall_ms"] = median(largeWall);
        state.counters["at10k_cpu_ms"] = median(smallCpu);
        state.counters["at100k_cpu_ms"] = median(largeCpu);
        state.counters["cpu_100k_to_10k"] = median(largeCpu) / median(smallCpu);
        // from the open statements to the page on screen: the report engine's own share
        state.counters["engine10k_cpu_ms"] = median(smallEngine);
        state.counters["engine100k_cpu_ms"] = median(largeEngine);
        state.counters["engine_100k_to_10k"] = median(largeEngine) / median(smallEngine);
    }
}
BENCHMARK(BM_FirstPreviewPage)->Iterations(1)->Unit(benchmark::kMillisecond);

// The parts counted by instruction counts (callgrind --toggle-collect='*countedPrint*' or
// '*countedFloor*'), after the same warm-up as BM_AnalyticPdf.
__attribute__((noinline)) int countedPrint(const QString& directory, const std::vector<int>& companies,
                                           int pageLimit)
{
    return printCompanies(directory, companies, pageLimit).pages;
}

__attribute__((noinline)) double countedFloor(int pages, const QString& directory)
{
    return report::bench::floorSeconds(pages, directory + QStringLiteral("/floor.pdf"));
}

void warmUp(const QString& directory, bool report)
{
    report::bench::floorSeconds(50, directory + QStringLiteral("/warm.pdf"));
    if (report) {
        CompanyReport warm(kCompanies[3]);
        report::ReportDocument document;
        warm.layout().generate(document);
    }
}

// Child modes: "print" prints every company's report; "fetch" only opens the statements and
// fetches every row. For instruction counts: "count" warms up, then prints the companies of
// --child-companies (default all; "4" or "1,3"), each up to --child-pages when given; "floor"
// warms up, then writes `scale` pages of the engine's floor.
int runChild(const QString& mode, std::int64_t scale, const QString& directory, const QString& companies,
             int pageLimit)
{
    if (mode == QStringLiteral("floor")) {
        warmUp(directory, false);
        return countedFloor(int(scale), directory) > 0 ? 0 : 1;
    }
    auto database = login(demoFile(scale));
    if (mode == QStringLiteral("count")) {
        std::vector<int> chosen;
        for (const QString& company : companies.split(QLatin1Char(','), Qt::SkipEmptyParts))
            chosen.push_back(company.toInt());
        if (chosen.empty())
            chosen.assign(std::begin(kCompanies), std::end(kCompanies));
        warmUp(directory, true);
        return countedPrint(directory, chosen, pageLimit) > 0 ? 0 : 1;
    }
    bool done = false;
    if (mode == QStringLiteral("print")) {
        done = printEveryCompany(directory).pages > 0;
    } else {
        int rows = 0;
        for (int empresa : kCompanies) // one company at a time, as the print mode holds them
            rows += CompanyReport(empresa).fetchEveryRow();
        done = rows > 0;
    }
    QFile peak(peakFile(directory, mode, scale));
    if (!done || !peak.open(QIODevice::WriteOnly))
        return 1;
    peak.write(QByteArray::number(report::bench::peakResidentMb()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    QString childMode, childDir, childCompanies;
    int childPages = 0;
    std::int64_t childScale = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            childMode = QString::fromLatin1(argv[i] + 8);
        else if (std::strncmp(argv[i], "--child-scale=", 14) == 0)
            childScale = std::atoll(argv[i] + 14);
        else if (std::strncmp(argv[i], "--child-dir=", 12) == 0)
            childDir = QString::fromLocal8Bit(argv[i] + 12);
        else if (std::strncmp(argv[i], "--child-companies=", 18) == 0)
            childCompanies = QString::fromLatin1(argv[i] + 18);
        else if (std::strncmp(argv[i], "--child-pages=", 14) == 0)
            childPages = std::atoi(argv[i] + 14);
    }
    if (!childMode.isEmpty())
        return runChild(childMode, childScale, childDir, childCompanies, childPages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
