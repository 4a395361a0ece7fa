/*
 * Builds the reference report over generated rows, and the floor that draws the same cells
 * straight to a PDF. cell derives every value from the row index alone, so the report, the floor
 * and any later check can recompute a cell without storing it, and cellText formats it the same
 * way for each of them. floorSeconds walks an identical pipeline at fixed positions and returns
 * CPU seconds.
 */
#include "ReferenceReport.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/Units.h"

#include <QDate>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace zarno::report::bench {

const QStringList kColumns{"PEDIDO", "LINHA",      "CODIGO", "DESCRICAO",
                           "PESO",   "PESO_BRUTO", "QTDE",   "PRODUCAO"};

namespace {
const QString kWeight = QStringLiteral("#,0.000;-#,0.000");
// Column left edges and widths are in millimetres and are shared by both sides; the floor scales
// them by 1200 / kMmPerInch.
const double kColumnLeft[] = {0, 14, 30, 46, 96, 118, 140, 160};
const double kColumnWidth[] = {13, 15, 15, 48, 20, 20, 18, 25};
} // namespace

// For row 850 the values are PEDIDO 100002 (850 / 400), "Linha 14" ((850 / 60) % 17), CODIGO 850,
// "Produto 0000850", QTDE 11 and the start date plus one day (850 / 500). PEDIDO changes every 400
// rows and LINHA every 60, which drives the group breaks.
QVariant cell(int row, int column)
{
    switch (column) {
    case 0:
        return QVariant(qint64(100000 + row / 400));
    case 1:
        return QStringLiteral("Linha %1").arg((row / 60) % 17);
    case 2:
        return QVariant(qint64(row % 977));
    case 3:
        return QStringLiteral("Produto %1").arg(row, 7, 10, QLatin1Char('0'));
    case 4:
        return QVariant(row * 0.731 + 1.5);
    case 5:
        return QVariant(row * 0.757 + 2.25);
    case 6:
        return QVariant(qint64(row % 40 + 1));
    default:
        return QVariant(QDate(2025, 1, 1).addDays(row / 500));
    }
}

// Only the two weight columns get the thousands format; every other column is formatted with an
// empty format string.
QString cellText(const QVariant& value, int column)
{
    return DisplayFormat::formatValue(value, column == 4 || column == 5 ? kWeight : QString());
}

// rows is declared before report, so it is built first and destroyed last, outliving the pointer
// handed to setPipeline.
ReferenceReport::ReferenceReport(int pages) : rows(kColumns, pages * kRowsPerPage, cell)
{
    report.setPipeline(&rows);
    report.pageHeader().setHeight(8);
    report.pageHeader()
        .add(ReportControl::label("titulo", "Conferência de Expedição - Analítico", 100, 1, 97))
        .setFont(12, true)
        .setAlignment(Qt::AlignRight);
    ReportGroup& order = report.addGroup("gPedido", "PEDIDO");
    order.header().setHeight(4).add(ReportControl::dataText("p", "PEDIDO", 0, 0.3, 30)).setFont(7, true);
    order.footer().setHeight(4);
    order.footer().add(ReportControl::label("tp", "Total do Pedido:", 60, 0.3, 30)).setFont(7, true);
    order.footer()
        .add(ReportControl::sum("sp", "PESO", "gPedido", 96, 0.3, 20))
        .setFont(7, true)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    ReportGroup& line = report.addGroup("gLinha", "LINHA");
    line.header()
        .setHeight(3.2)
        .add(ReportControl::dataText("l", "LINHA", 4, 0.2, 40))
        .setFont(7, false, true);
    line.footer().setHeight(3.2);
    line.footer()
        .add(ReportControl::sum("sl", "PESO", "gLinha", 96, 0.2, 20))
        .setFont(7)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    ReportBand& detail = report.detail();
    detail.setHeight(2.9);
    for (int c = 0; c < kColumns.size(); ++c) {
        ReportControl& text = detail.add(ReportControl::dataText(QStringLiteral("d%1").arg(c), kColumns[c],
                                                                 kColumnLeft[c], 0.1, kColumnWidth[c]));
        text.setFont(7);
        // The weight columns take the weight format and right alignment, while CODIGO and QTDE are
        // only right-aligned.
        if (c == 4 || c == 5) {
            text.setDisplayFormat(kWeight).setAlignment(Qt::AlignRight);
        } else if (c == 2 || c == 6) {
            text.setAlignment(Qt::AlignRight);
        }
    }
    report.summary().setHeight(5);
    report.summary()
        .add(ReportControl::sum("sg", "PESO", QString(), 96, 0.5, 20))
        .setFont(7, true)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    report.pageFooter().setHeight(6);
    report.pageFooter()
        .add(ReportControl::systemVariable("dh", SystemVariable::PrintDateTime, 150, 1, 26))
        .setFont(8);
    report.pageFooter()
        .add(ReportControl::systemVariable("pg", SystemVariable::PageNoDesc, 177, 1, 20))
        .setFont(8);
}

// The floor: the same rows read and the same detail strings drawn, positions fixed in advance.
double floorSeconds(int pages, const QString& path)
{
    // The clock starts before the pipeline and writer are made, so their set-up counts toward the
    // floor.
    CpuClock clock;
    clock.start();
    MemoryPipeline rows(kColumns, pages * kRowsPerPage, cell);
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    painter.setFont(font);
    // k converts millimetres to 1200 dpi device units. Row r of a page sits 10 + 3r mm down, so r
    // = 2 is at 16 mm, and its x is 6.35 mm plus the column's left edge.
    const double k = 1200 / kMmPerInch;
    int row = 0;
    for (int page = 0; page < pages; ++page) {
        // QPdfWriter begins with one page, so a new page is started only from the second page on.
        if (page > 0)
            writer.newPage();
        for (int r = 0; r < kRowsPerPage && rows.rowExists(row); ++r, ++row) {
            const double y = (10 + r * 3.0) * k;
            for (int c = 0; c < kColumns.size(); ++c)
                painter.drawText(QPointF((6.35 + kColumnLeft[c]) * k, y), cellText(rows.value(row, c), c));
        }
        painter.drawText(QPointF(180 * k, 290 * k), QStringLiteral("Pág. %1 de %2").arg(page + 1).arg(pages));
    }
    painter.end();
    return clock.elapsed() / 1000.0;
}

// Returns -1 when /proc/self/status cannot be opened or has no VmHWM line. The kB figure is
// divided by 1024, so "VmHWM:  204800 kB" gives 200.
double peakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0; // kB
    return -1;
}

} // namespace zarno::report::bench
