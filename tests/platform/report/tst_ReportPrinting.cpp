// Printing through a real CUPS queue: the PDF virtual printer that scripts/start-cups.sh starts.
// The printed file's text is not extractable (the queue rasterises fonts), so content is checked
// on the PDF device and here that the job arrives with the same pages, page size and scale: the
// box around the ink of each printed page matches the exported one.
#include "PdfText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/report/widgets/ReportViewer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>

using namespace zarno::report;

namespace {

// Queue name used both to route every job through setPrinterName and, in main, to check that the
// queue exists before any test runs.
const QString kQueue = QStringLiteral("PDF");
constexpr int kSkipped = 77; // SKIP_RETURN_CODE in CMakeLists.txt

// A report of 150 rows, one 5 mm detail line each, with a page-number footer, so that it spans at
// least three pages, which the print tests check on the export. The pipeline is declared before
// the report, so it is built first and destroyed after it, and the pointer given to setPipeline
// stays valid for the report's whole life.
struct ThreePages
{
    // One column "N"; row r gives "Linha r+1", and the column index is ignored.
    MemoryPipeline rows{
        {"N"}, 150, [](int row, int) { return QVariant(QStringLiteral("Linha %1").arg(row + 1)); }};
    Report report;
    explicit ThreePages(const QString& title)
    {
        // The title ends up in the file name the queue writes, which is how printedFile finds the
        // job.
        report.setDocumentTitle(title);
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(ReportControl::dataText("t", "N", 0, 0, 40)).setFont(9);
        report.pageFooter().setHeight(5).add(
            ReportControl::systemVariable("v", SystemVariable::PageNoDesc, 0, 0, 40));
        report.setPrinterName(kQueue);
        // With the dialog off, print() goes straight to the queue; printDialogComesFirst turns it
        // back on.
        report.setShowPrintDialog(false);
    }
};

QString uniqueTitle(const char* what)
{
    // The random number keeps files from earlier runs or other tests in the output folder from
    // matching this job's pattern.
    return QStringLiteral("zarno%1%2").arg(QLatin1String(what)).arg(QRandomGenerator::global()->generate());
}

// The file the queue wrote for a job titled `title`, once it is complete.
QString printedFile(const QString& title)
{
    const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
    // Glob "*title*.pdf"; the first match is taken.
    const QStringList found = out.entryList({QStringLiteral("*%1*.pdf").arg(title)}, QDir::Files);
    if (found.isEmpty())
        return QString();
    const QString path = out.filePath(found.first());
    PdfText pdf(path);
    // An empty result until the file opens as a PDF with at least one page, so a file the queue is
    // still writing counts as not yet there; the QTRY loops keep polling until then.
    return pdf.isValid() && pdf.pageCount() > 0 ? path : QString();
}

// Exports the report to export.pdf in dir as the reference for compareWithExport and returns its
// page count. It leaves the device set to PDFFile, so callers set the device they want afterwards
// on the same report.
int exportedPages(Report& report, const QTemporaryDir& dir)
{
    report.setDeviceType("PDFFile");
    report.setOutputFileName(dir.filePath("export.pdf"));
    report.print();
    return PdfText(dir.filePath("export.pdf")).pageCount();
}

// The printed job has the exported file's pages, at the same paper size and the same scale.
void compareWithExport(const QString& printedPath, const QTemporaryDir& dir)
{
    const PdfText exported(dir.filePath("export.pdf"));
    const PdfText printed(printedPath);
    QCOMPARE(printed.pageCount(), exported.pageCount());
    for (int page = 0; page < exported.pageCount(); ++page) {
        const QSizeF want = exported.pageSizeMm(page);
        const QSizeF got = printed.pageSizeMm(page);
        // Paper size must match within 1 mm on both sides.
        QVERIFY2(qAbs(got.width() - want.width()) < 1 && qAbs(got.height() - want.height()) < 1,
                 qPrintable(QStringLiteral("page %1: %2 x %3 mm printed, %4 x %5 mm exported")
                                .arg(page + 1)
                                .arg(got.width())
                                .arg(got.height())
                                .arg(want.width())
                                .arg(want.height())));
        const QRectF inkWant = exported.inkBoxMm(page);
        const QRectF inkGot = printed.inkBoxMm(page);
        // An empty reference box would make the edge comparison below meaningless.
        QVERIFY(!inkWant.isEmpty());
        // Largest of the four edge differences; e.g. printed left 10.4 against 10.0 exported,
        // other edges within 0.2, gives 0.4, which passes the 1.5 mm limit.
        const double worst =
            std::max({qAbs(inkGot.left() - inkWant.left()), qAbs(inkGot.top() - inkWant.top()),
                      qAbs(inkGot.right() - inkWant.right()), qAbs(inkGot.bottom() - inkWant.bottom())});
        QVERIFY2(worst < 1.5, qPrintable(QStringLiteral("page %1: ink at (%2, %3)-(%4, %5) mm printed, "
                                                        "(%6, %7)-(%8, %9) mm exported")
                                             .arg(page + 1)
                                             .arg(inkGot.left())
                                             .arg(inkGot.top())
                                             .arg(inkGot.right())
                                             .arg(inkGot.bottom())
                                             .arg(inkWant.left())
                                             .arg(inkWant.top())
                                             .arg(inkWant.right())
                                             .arg(inkWant.bottom())));
    }
}

} // namespace

class TestReportPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printerDeviceJobReachesTheQueue();
    void viewerPrintsTheSamePages();
    void printDialogComesFirst();
    void unknownPrinterIsAnError();
};

void TestReportPrinting::initTestCase()
{
    // Runs once before the tests, so device names given to setDeviceType can be resolved.
    installReportDevices();
}

void TestReportPrinting::printerDeviceJobReachesTheQueue()
{
    QTemporaryDir dir;
    const QString title = uniqueTitle("device");
    ThreePages f(title);
    // The same Report object is exported first and then printed, so both runs share the layout and
    // data.
    const int pages = exportedPages(f.report, dir);
    QVERIFY(pages >= 3);
    f.report.setDeviceType("Printer");
    f.report.print();
    QString printed;
    // The assignment inside the condition keeps the found path; CUPS writes the job
    // asynchronously, so this polls for up to 60 s.
    QTRY_VERIFY_WITH_TIMEOUT(!(printed = printedFile(title)).isEmpty(), 60000);
    QCOMPARE(PdfText(printed).pageCount(), pages);
    compareWithExport(printed, dir);
    // QCOMPARE and QVERIFY return early on failure, so the printed file is removed only when all
    // checks pass.
    QFile::remove(printed);
}

void TestReportPrinting::viewerPrintsTheSamePages()
{
    QTemporaryDir dir;
    const QString title = uniqueTitle("viewer");
    ThreePages f(title);
    const int pages = exportedPages(f.report, dir);
    ReportViewer viewer;
    viewer.setReport(&f.report);
    // The Screen device renders into the viewer attached above; the viewer's page count must equal
    // the export's before its own print is sent to the queue.
    f.report.setDeviceType("Screen");
    f.report.print();
    QCOMPARE(viewer.pageCount(), pages);
    viewer.printDocument();
    QString printed;
    QTRY_VERIFY_WITH_TIMEOUT(!(printed = printedFile(title)).isEmpty(), 60000);
    QCOMPARE(PdfText(printed).pageCount(), pages);
    compareWithExport(printed, dir);
    QFile::remove(printed);
}

void TestReportPrinting::printDialogComesFirst()
{
    QTemporaryDir dir;
    const QString title = uniqueTitle("dialog");
    ThreePages f(title);
    const int pages = exportedPages(f.report, dir);
    f.report.setShowPrintDialog(true);
    f.report.setDeviceType("Printer");
    QString dialogClass;
    // print() blocks inside the modal dialog's event loop, so only a timer can act meanwhile:
    // every 50 ms it looks for the active modal dialog, records its class and accepts it.
    QTimer accept;
    accept.setInterval(50);
    connect(&accept, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogClass = QString::fromLatin1(dialog->metaObject()->className());
            dialog->accept();
        }
    });
    accept.start();
    f.report.print();
    accept.stop();
    // dialogClass stays empty if no dialog ever appeared, so this also checks that one did.
    QCOMPARE(dialogClass, QStringLiteral("QPrintDialog"));
    QString printed;
    QTRY_VERIFY_WITH_TIMEOUT(!(printed = printedFile(title)).isEmpty(), 60000);
    QCOMPARE(PdfText(printed).pageCount(), pages);
    compareWithExport(printed, dir);
    QFile::remove(printed);
}

void TestReportPrinting::unknownPrinterIsAnError()
{
    ThreePages f(uniqueTitle("none"));
    // A queue name that must not exist; reaching QFAIL would mean print() returned without
    // throwing.
    f.report.setPrinterName("FilaQueNaoExiste");
    f.report.setDeviceType("Printer");
    try {
        f.report.print();
        QFAIL("printing to a missing queue succeeded");
    } catch (const ReportError& e) {
        QCOMPARE(e.message(), QStringLiteral("A impressora FilaQueNaoExiste não foi encontrada."));
    }
}

// Without the queue the program says why and exits with CTest's skip code, so the run shows the
// test as skipped rather than passed; under CI (CI=true) a missing queue is a failure.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (QPrinterInfo::printerInfo(kQueue).isNull()) {
        // Compared case-insensitively, so "TRUE" counts too; any other value, or none, means skip.
        const bool underCi =
            qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        std::fprintf(stderr,
                     "%s: no CUPS queue named \"PDF\"; run scripts/start-cups.sh (as root or "
                     "with sudo) before the tests.\n",
                     underCi ? "FAILED" : "SKIPPED");
        return underCi ? 1 : kSkipped;
    }
    // Built only after the check, so no slot runs without the queue.
    TestReportPrinting test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ReportPrinting.moc"
