/*
 * Writes a paginated report document to a PDF through an output file that is opened, filled,
 * completed and then committed, in that order. print() checks the file name, opens the file, runs
 * Report::generate into a fresh document, writes it and commits. printTo and the file overload of
 * write stop after completion, so a caller can commit several outputs together. write sets up a
 * QPdfWriter on the file, sizes its pages from the document's millimetres and paints each page
 * with a PageRenderer. File errors surface as ReportErrors.
 */
#include "PdfDevice.h"

#include "PageRenderer.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "Units.h"
#include "platform/file/FileError.h"
#include "platform/file/OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace zarno::report {
namespace {
// Dots per inch given to the writer; pixelsPerMm below is derived from it, so painter coordinates
// scale with this value.
constexpr int kPdfResolution = 1200;

// The output file as the report engine reports its errors.
template <typename Step>
void asReportError(Step step)
{
    try {
        step();
    } catch (const file::FileError& error) {
        // Only FileError is translated, keeping just its message; any other exception passes
        // through unchanged.
        throw ReportError(error.message());
    }
}

std::unique_ptr<file::OutputFile> openOutput(const QString& path)
{
    std::unique_ptr<file::OutputFile> file;
    // The constructor runs inside the wrapper so that a FileError raised while opening becomes a
    // ReportError.
    asReportError([&] { file = std::make_unique<file::OutputFile>(path); });
    return file;
}

} // namespace

void PdfDevice::print(Report& report)
{
    if (report.outputFileName().isEmpty())
        throw ReportError(QStringLiteral("Informe o nome do arquivo PDF do relatório."));
    const auto file = openOutput(report.outputFileName());
    printTo(report, *file);
    // Reached only when printTo returned normally, so a run that throws is never committed.
    asReportError([&] { file->commit(); });
}

void PdfDevice::printTo(Report& report, file::OutputFile& file)
{
    ReportDocument document;
    report.generate(document);
    write(document, file);
}

void PdfDevice::write(const ReportDocument& document, const QString& path)
{
    const auto file = openOutput(path);
    write(document, *file);
    asReportError([&] { file->commit(); });
}

void PdfDevice::write(const ReportDocument& document, file::OutputFile& file)
{
    // Stays false unless painter.end() succeeds, so a painter that could not begin also ends in
    // the error below.
    bool written = false;
    {
        // The inner scope destroys the painter and the writer before file.complete() runs, so the
        // writer is done with the file first.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Relatório de Expedição"));
        writer.setTitle(document.title());
        const QSizeF mm = document.pageSize();
        // A page wider than tall is passed portrait-shaped with Landscape orientation: a 297 x 210
        // mm page becomes a 210 x 297 size laid out landscape.
        const bool landscape = mm.width() > mm.height();
        const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (painter.begin(&writer)) {
            try {
                PageRenderer renderer(document);
                const double pixelsPerMm = kPdfResolution / kMmPerInch;
                // A write that failed (a full disk) ends the pages; complete() below says why.
                for (int i = 0; i < document.pageCount() && !file.hasFailed(); ++i) {
                    // The first page begins with painter.begin, so newPage is called only between
                    // pages.
                    if (i > 0)
                        writer.newPage();
                    renderer.paint(painter, i, pixelsPerMm);
                }
            } catch (...) {
                // Ends the painter before rethrowing, so the writer is not destroyed with a
                // painter still active on it.
                painter.end();
                throw;
            }
            written = painter.end();
        }
    }
    // Runs before the check of `written`, so an error from completing the file is the one
    // reported.
    asReportError([&] { file.complete(); });
    if (!written)
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(file.target()));
}

} // namespace zarno::report
