// Running a report: devices by name, one run at a time, progress and cancelling, pages
// available while the run goes on.
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace zarno::report;

namespace {

// 2000 numbered rows at 4 mm a line give many pages (the tests expect more than 20), enough that
// the progress handler runs several times during a run. No device or output file is set; each test
// chooses its own.
struct ManyPages
{
    MemoryPipeline rows{{"N"}, 2000, [](int row, int) { return QVariant(row + 1); }};
    Report report;
    ManyPages()
    {
        report.setPipeline(&rows);
        report.detail().setHeight(4).add(ReportControl::dataText("t", "N", 0, 0, 20)).setFont(8);
        report.pageFooter().setHeight(5).add(
            ReportControl::systemVariable("v", SystemVariable::PageNoDesc, 0, 0, 40));
    }
};

} // namespace

class TestReportRun : public QObject
{
    Q_OBJECT
private slots:
    void devicesByName_data();
    void devicesByName();
    void secondRunWhileOneRunsIsRefused();
    void cancelledRunLeavesNoFile();
    void pagesAreAvailableWhileTheRunGoesOn();
    void documentKeepsFinishedPagesOutOfMemory();
};

// Each row is a device, an output file name and the message print() must throw; every case fails
// before any output is made.
void TestReportRun::devicesByName_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown device") << "Plotter"
                                    << "x.pdf"
                                    << "Dispositivo de impressão desconhecido: Plotter";
    QTest::newRow("screen without a viewer") << "Screen"
                                             << ""
                                             << "Nenhuma visualização está ligada ao relatório.";
    QTest::newRow("PDF without a file name") << "PDFFile"
                                             << ""
                                             << "Informe o nome do arquivo PDF do relatório.";
}

void TestReportRun::devicesByName()
{
    QFETCH(QString, device);
    QFETCH(QString, file);
    QFETCH(QString, error);
    ManyPages f;
    f.report.setDeviceType(device);
    f.report.setOutputFileName(file);
    try {
        f.report.print();
        QFAIL("no error");
    } catch (const ReportError& e) {
        QCOMPARE(e.message(), error);
    }
    // A failed print() must not leave the report marked as running.
    QVERIFY(!f.report.isRunning());
}

void TestReportRun::secondRunWhileOneRunsIsRefused()
{
    QTemporaryDir dir;
    ManyPages f;
    f.report.setDeviceType("PDFFile");
    f.report.setOutputFileName(dir.filePath("a.pdf"));
    QString refused;
    // Called as pages are produced; at the second page it calls print() again from inside the run.
    // That call must throw while the first run continues, and returning true lets the first run
    // finish and write a.pdf.
    f.report.setProgressHandler([&](const ReportDocument& document) {
        if (document.pageCount() == 2) {
            try {
                f.report.print();
            } catch (const ReportError& e) {
                refused = e.message();
            }
        }
        return true;
    });
    f.report.print();
    QCOMPARE(refused, QStringLiteral("O relatório já está sendo gerado."));
    QVERIFY(QFile::exists(dir.filePath("a.pdf")));
    QVERIFY(!f.report.isRunning());
}

void TestReportRun::cancelledRunLeavesNoFile()
{
    QTemporaryDir dir;
    ManyPages f;
    f.report.setDeviceType("PDFFile");
    f.report.setOutputFileName(dir.filePath("b.pdf"));
    // Returns false once three pages exist, which cancels the run: print() throws ReportCancelled
    // and the partial file must not remain.
    f.report.setProgressHandler([](const ReportDocument& document) { return document.pageCount() < 3; });
    QVERIFY_THROWS_EXCEPTION(ReportCancelled, f.report.print());
    QVERIFY(!QFile::exists(dir.filePath("b.pdf")));
    QVERIFY(!f.report.isRunning());
    // With no handler the second run goes to the end, showing that the cancelled run left no state
    // behind.
    f.report.setProgressHandler(nullptr);
    f.report.print(); // the report can run again
    QVERIFY(QFile::exists(dir.filePath("b.pdf")));
}

void TestReportRun::pagesAreAvailableWhileTheRunGoesOn()
{
    ManyPages f;
    ReportDocument document;
    QStringList firstPageFooter;
    // Generates into a document it owns; at one page, the first text and the footer's page-number
    // text are read while the total is not yet known.
    f.report.generate(document, [&](const ReportDocument& d) {
        if (d.pageCount() == 1) {
            const auto page = d.page(0);
            QString text = page->text(page->texts().front());
            firstPageFooter << text << d.pageNumberText(page->texts().back().kind, 0);
        }
        return true;
    });
    // "1" is row 1's value; the footer shows "?" for the total until the run ends.
    QCOMPARE(firstPageFooter, (QStringList{"1", "Pág. 1 de ?"}));
    QVERIFY(document.isComplete());
    const int pages = document.pageCount();
    QVERIFY(pages > 20);
    const auto last = document.page(pages - 1);
    QCOMPARE(document.pageNumberText(last->texts().back().kind, pages - 1),
             QStringLiteral("Pág. %1 de %1").arg(pages));
    // On the last page, the last text is the footer and the one before it is row 2000's value.
    QCOMPARE(last->text(last->texts()[last->texts().size() - 2]), QStringLiteral("2000"));
}

void TestReportRun::documentKeepsFinishedPagesOutOfMemory()
{
    ManyPages f;
    ReportDocument document;
    f.report.generate(document);
    const int pages = document.pageCount();
    QVERIFY(pages > 20);
    // The finished pages are in the spool file, a few bytes each at least.
    QVERIFY(document.spoolBytes() > 16 * pages);
    // Reading every page back leaves only the few recent ones held in memory by the document.
    std::vector<std::weak_ptr<const PageDisplayList>> read;
    // The first page's text is kept before the others are read, to compare after reading in
    // reverse order.
    const QString first = document.page(0)->textBuffer();
    // Reads from the last page to the first; each shared pointer is dropped at the end of its
    // iteration, and the weak pointers keep no page alive, so counting the unexpired ones shows
    // how many pages the document still holds.
    for (int i = pages - 1; i >= 0; --i) {
        const auto page = document.page(i);
        QVERIFY(!page->texts().empty());
        read.push_back(page);
    }
    const auto held =
        std::count_if(read.begin(), read.end(), [](const auto& page) { return !page.expired(); });
    QVERIFY2(held <= 8, qPrintable(QStringLiteral("%1 of %2 pages still in memory").arg(held).arg(pages)));
    // pages read back in any order give the same lists
    QCOMPARE(document.page(0)->textBuffer(), first);
    QCOMPARE(document.fontCount(), 2); // Arial 8 and the default Arial 10, stored once each
}

QTEST_MAIN(TestReportRun)
#include "tst_ReportRun.moc"
