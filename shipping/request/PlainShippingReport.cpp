/*
 * Builds a landscape tabular report from the fixed kColumns table. Each column adds a caption to
 * the page header and a data text to the detail band. A numeric column also adds a right-aligned
 * sum to the summary band. The report only declares controls bound to field names; the rows come
 * from whatever data the caller attaches.
 */
#include "PlainShippingReport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <array>

namespace zarno::shipping {

namespace {

using report::ReportControl;

// One printed column: the data field it shows, its heading, its position and width in millimetres,
// and a display format.
struct Column
{
    const char* field;
    const char* caption;
    double left;
    double width;
    const char* format; // empty: as text
};

// Millimetres on an A4 landscape page (285 mm printable).
constexpr std::array<Column, 10> kColumns = {{{"NUMERO_PEDIDO", "Pedido", 0, 18, ""},
                                              {"NUMERO_ROMANEIO", "Romaneio", 19, 18, ""},
                                              {"COD_PRODUTO", "Produto", 38, 16, ""},
                                              {"DESC_PRODUTO", "Descrição", 55, 80, ""},
                                              {"PRODUCAO", "Produção", 136, 20, ""},
                                              {"RASTREABILIDADE", "Rastreabilidade", 157, 40, ""},
                                              {"QTDE_LOTE", "Qtde", 198, 16, "0"},
                                              {"QUANTIDADE", "Nº Peças", 215, 18, "0"},
                                              {"PESO", "Peso", 234, 24, "0.000"},
                                              {"PESO_BRUTO", "Peso Bruto", 259, 26, "0.000"}}};

// A column counts as numeric only when it has a format, and that also makes it totalled in the
// summary band.
bool isNumeric(const Column& column)
{
    return column.format[0] != '\0';
}

} // namespace

std::unique_ptr<report::Report> PlainShippingReport::create(const QString& title)
{
    auto rep = std::make_unique<report::Report>(QStringLiteral("ppPlain"));
    rep->pageSetup().setOrientation(report::PageSetup::Orientation::Landscape);
    rep->setDocumentTitle(title);

    // A header height of 16 leaves the title at top 0 and the column captions at top 10.
    rep->pageHeader().setHeight(16);
    rep->pageHeader()
        .add(ReportControl::label(QStringLiteral("lblTitulo"), title, 0, 0, 200))
        .setFont(12, true);
    // The page number sits at 260 with width 25, so it ends at 285, the same edge as the last
    // column.
    rep->pageHeader()
        .add(ReportControl::systemVariable(QStringLiteral("svPagina"), report::SystemVariable::PageNumber,
                                           260, 0, 25))
        .setAlignment(Qt::AlignRight);
    rep->detail().setHeight(5);
    rep->summary().setHeight(8);
    // The total line spans the full printable width, from 0 to 285.
    rep->summary().add(ReportControl::line(QStringLiteral("lnTotal"), 0, 0.5, 285));
    rep->summary()
        .add(ReportControl::label(QStringLiteral("lblTotal"), QStringLiteral("Total"), 0, 2, 30))
        .setFont(8, true);

    for (const Column& column : kColumns) {
        const QString field = QString::fromLatin1(column.field);
        // Control names are "lbl", "db" or "sum" followed by the field name, so each name stays
        // unique within its band.
        auto& caption = rep->pageHeader().add(ReportControl::label(
            QStringLiteral("lbl") + field, QString::fromUtf8(column.caption), column.left, 10, column.width));
        caption.setFont(8, true);
        auto& text = rep->detail().add(
            ReportControl::dataText(QStringLiteral("db") + field, field, column.left, 0, column.width));
        text.setFont(8);
        // Text columns stop here: they stay left-aligned, with no format and no total.
        if (!isNumeric(column))
            continue;
        caption.setAlignment(Qt::AlignRight);
        text.setAlignment(Qt::AlignRight).setDisplayFormat(QString::fromLatin1(column.format));
        // The sum uses the column's field, position, width and format, so each total lines up
        // under its values; PESO, for example, is totalled with "0.000", three decimals.
        rep->summary()
            .add(ReportControl::sum(QStringLiteral("sum") + field, field, QString(), column.left, 2,
                                    column.width))
            .setFont(8, true)
            .setAlignment(Qt::AlignRight)
            .setDisplayFormat(QString::fromLatin1(column.format));
    }
    return rep;
}

} // namespace zarno::shipping
