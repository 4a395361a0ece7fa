#include "PdfDevice.h"

#include "PageRenderer.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "Units.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace zarno::report {
namespace {
constexpr int kPdfResolution = 1200;
}

void PdfDevice::print(Report& report)
{
    if (report.outputFileName().isEmpty())
        throw ReportError(QStringLiteral("Informe o nome do arquivo PDF do relatório."));
    ReportDocument document;
    report.generate(document);
    write(document, report.outputFileName());
}

void PdfDevice::write(const ReportDocument& document, const QString& path)
{
    bool written = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Relatório de Expedição"));
        writer.setTitle(document.title());
        const QSizeF mm = document.pageSize();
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
                for (int i = 0; i < document.pageCount(); ++i) {
                    if (i > 0)
                        writer.newPage();
                    renderer.paint(painter, i, pixelsPerMm);
                }
            } catch (...) {
                painter.end();
                QFile::remove(path);
                throw;
            }
            written = painter.end();
        }
    }
    if (!written) {
        QFile::remove(path);
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path));
    }
}

} // namespace zarno::report
