/*
 * Implements the "Printer" device and replaces "PDFFile" with a PDF device that shows a progress
 * window. Both devices first lay the report out into a ReportDocument, with a ReportProgress
 * handler unless the report brings its own handler. The printer path then goes through
 * printDocument(). It picks the named or default printer, sizes the page from the document's
 * millimetres, and may show the print dialog. It then narrows the pages to the chosen range and
 * paints each one with PageRenderer. DialogScope is a plain counter shared by every scope on the
 * UI thread; the dialog is forced whenever the counter is above zero.
 */
#include "PrinterDevice.h"

#include "ReportProgress.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace zarno::report {
namespace {

Report::ProgressHandler progressFor(const Report& report, ReportProgress& progress)
{
    // Passes an empty handler when the report already has its own, so the progress window is only
    // offered to reports without one.
    return report.progressHandler() ? Report::ProgressHandler() : progress.handler();
}

// "PDFFile" with the progress window of long runs.
class PdfFileDevice : public ReportDevice
{
public:
    void print(Report& report) override
    {
        // Checks the file name before generating, so a missing name fails without a layout run.
        if (report.outputFileName().isEmpty())
            throw ReportError(QStringLiteral("Informe o nome do arquivo PDF do relatório."));
        ReportDocument document;
        ReportProgress progress(QApplication::activeWindow());
        report.generate(document, progressFor(report, progress));
        PdfDevice::write(document, report.outputFileName());
    }
};

} // namespace

namespace {
// Nested scopes add up; printing asks for the dialog until the last of them is destroyed.
int s_dialogScopes = 0; // UI thread only
}

PrinterDevice::DialogScope::DialogScope()
{
    ++s_dialogScopes;
}

PrinterDevice::DialogScope::~DialogScope()
{
    --s_dialogScopes;
}

bool PrinterDevice::DialogScope::active()
{
    return s_dialogScopes > 0;
}

void PrinterDevice::print(Report& report)
{
    ReportDocument document;
    ReportProgress progress(QApplication::activeWindow());
    report.generate(document, progressFor(report, progress));
    printDocument(document, report.printerName(), report.showPrintDialog(), QApplication::activeWindow());
}

void PrinterDevice::printDocument(const ReportDocument& document, const QString& printerName, bool showDialog,
                                  QWidget* dialogParent)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw ReportError(printerName.isEmpty()
                              ? QStringLiteral("Nenhuma impressora disponível para imprimir o relatório.")
                              : QStringLiteral("A impressora %1 não foi encontrada.").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    // Without a usable queue Qt would quietly write a PDF file instead; that is not printing.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
        throw ReportError(QStringLiteral("A impressora %1 não está disponível.").arg(info.printerName()));
    // Full page with zero margins, so the document's millimetres are measured from the paper's
    // corner and no printer margin shifts them.
    printer.setFullPage(true);
    printer.setDocName(document.title().isEmpty() ? QStringLiteral("Relatório") : document.title());
    const QSizeF mm = document.pageSize();
    // QPageSize is given in its portrait form and the orientation is set apart. For example, a 297
    // × 210 mm document becomes a 210 × 297 page printed Landscape.
    const bool landscape = mm.width() > mm.height();
    printer.setPageLayout(QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Clears any preset range; the dialog then offers pages 1 to pageCount, and fromPage() stays 0
    // when no range is chosen.
    printer.setFromTo(0, 0);
    if (showDialog || DialogScope::active()) {
        QPrintDialog dialog(&printer, dialogParent);
        dialog.setMinMax(1, document.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    int first = 0;
    int last = document.pageCount() - 1;
    // The printer's page numbers are 1-based and the document's indices are 0-based. For example,
    // a range of 3 to 99 on a 10-page document gives first 2 and last 9. A "to" page below the
    // "from" page prints the "from" page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, std::max(first, printer.toPage() - 1));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(printer.printerName()));
    PageRenderer renderer(document);
    // Printer dots per inch turned into dots per millimetre; 600 dpi gives about 23.6.
    const double pixelsPerMm = printer.resolution() / kMmPerInch;
    for (int i = first; i <= last; ++i) {
        // begin() already opened the first page, so a new page is started only between pages.
        if (i > first)
            printer.newPage();
        renderer.paint(painter, i, pixelsPerMm);
    }
    // end() returning false means the job failed after painting, so it is reported rather than
    // ignored.
    if (!painter.end())
        throw ReportError(QStringLiteral("A impressão em %1 falhou.").arg(printer.printerName()));
}

void installReportDevices()
{
    ReportDevice::install(QStringLiteral("Printer"), std::make_unique<PrinterDevice>());
    ReportDevice::install(QStringLiteral("PDFFile"), std::make_unique<PdfFileDevice>());
}

} // namespace zarno::report
