// A printed report's data as a workbook: the detail rows typed, the group footers' totals equal
// to what the printed PDF shows (read back with pdftotext), the criteria; and the detail rows as CSV.
#include "ExportFixture.h"
#include "forms/ExportError.h"
#include "forms/ReportWorkbook.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"

#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <ctime>

using namespace zarno;
using forms::ReportWorkbook;
using report::ReportControl;

namespace {

// Display format with a positive and a negative section, each with a thousands separator and three
// decimals; the workbook is expected to carry it as "#,##0.000".
const QString kWeight = QStringLiteral("#,0.000;-#,0.000");

// Two orders; the first with two product lines. Weights chosen so that every total differs.
QStringList shipments()
{
    // Row by row: one date-only value, one with a time of day, a NULL date, a note that looks like
    // a formula ("=1+1"), and a note holding the CSV separator ("a;b").
    return {QStringLiteral("CREATE TABLE LOTE (PEDIDO INTEGER, LINHA VARCHAR(20), PRODUTO VARCHAR(30), "
                           "PESO REAL, QTDE INTEGER, PRODUCAO DATE, NOTA VARCHAR(20))"),
            QStringLiteral("INSERT INTO LOTE VALUES "
                           "(10, 'BOVINOS', 'PICANHA', 1234.5, 2, '2025-11-13', '=1+1'),"
                           "(10, 'BOVINOS', 'ALCATRA', 10.125, 1, '2025-11-13 06:15:00', NULL),"
                           "(10, 'SUINOS', 'LOMBO', 3.3, 4, '2025-11-14', 'a;b'),"
                           "(20, 'BOVINOS', 'MAMINHA', 0.001, 1, NULL, NULL),"
                           "(20, 'BOVINOS', 'CUPIM', -2, 3, '2025-11-15', NULL),"
                           "(30, 'AVES', 'PEITO', 7, 5, '2025-11-16', NULL)")};
}

// No ORDER BY: the groups rely on the rows coming back in insertion order, which already keeps
// each order's lines together.
const QString kRows = QStringLiteral("SELECT PEDIDO, LINHA, PRODUTO, PESO, QTDE, PRODUCAO, NOTA FROM LOTE");

// Orders, then lines; line footers sum the weight and count per line; order footers sum per
// order; a running weight that never resets; the summary holds the grand weight. `hideOrders`
// hides the order footer.
struct Layout
{
    // The report holds this pipeline's address through setPipeline, so the pipeline must live as
    // long as the report.
    report::QueryPipeline pipeline;
    report::Report report;

    // Groups nest in the order they are added: orders first, then lines within each order.
    Layout(db::Query* rows, bool hideOrders) : pipeline(rows)
    {
        report.setPipeline(&pipeline);
        report.detail().setHeight(4);
        report.detail().add(ReportControl::dataText("produto", "PRODUTO", 0, 0, 40));
        report.detail().add(ReportControl::dataText("peso", "PESO", 50, 0, 30)).setDisplayFormat(kWeight);
        report::ReportGroup& orders = report.addGroup("ppGroup1", "PEDIDO");
        report::ReportGroup& lines = report.addGroup("ppGroup2", "LINHA");
        lines.footer().setHeight(5);
        lines.footer().add(ReportControl::label("rotuloLinha", "Total da Linha:", 0, 0, 30));
        // A sum bound to "ppGroup2" restarts at each new line key; for order 10, BOVINOS gives
        // 1234.5 + 10.125 = 1244.625.
        lines.footer()
            .add(ReportControl::sum("pesoLinha", "PESO", "ppGroup2", 50, 0, 30))
            .setDisplayFormat(kWeight);
        lines.footer().add(ReportControl::sum("qtdeLinha", "QTDE", "ppGroup2", 90, 0, 20));
        // An empty group name makes this sum run across the whole report: 1244.625 after BOVINOS
        // of order 10, then 1247.925 after SUINOS.
        lines.footer().add(ReportControl::sum("acumulado", "PESO", "", 120, 0, 30)).setDisplayFormat(kWeight);
        // Only the footer's visibility changes; its sums stay bound to ppGroup1.
        orders.footer().setHeight(5).setVisible(!hideOrders);
        orders.footer().add(ReportControl::label("rotuloPedido", "Total do Pedido:", 0, 0, 30));
        orders.footer()
            .add(ReportControl::sum("pesoPedido", "PESO", "ppGroup1", 50, 0, 30))
            .setDisplayFormat(kWeight);
        report.summary().setHeight(5);
        report.summary().add(ReportControl::label("rotuloGeral", "Total Geral:", 0, 0, 30));
        // Grand weight over all six rows: 1252.926.
        report.summary()
            .add(ReportControl::sum("pesoGeral", "PESO", "", 50, 0, 30))
            .setDisplayFormat(kWeight);
    }
};

// Shipped lots as the shipping statements give them: the movement a date-time, the production and
// expiry dates and the production time as text ("13/11/2025", "06:15:00"); a date that does not
// exist; a lot with neither.
QStringList shippedLots()
{
    // PRODUCAO and VALIDADE are text in day/month/year form and HORA_PRODUCAO is time text; the
    // second row's '31/02/2025' is not a real date, and the third row is all NULL apart from the
    // weight and description.
    return {QStringLiteral("CREATE TABLE EXPEDIDO (COD_PRODUTO INTEGER, MOVIMENTACAO DATE, PRODUCAO VARCHAR(10), "
                           "VALIDADE VARCHAR(10), HORA_PRODUCAO VARCHAR(8), PESO REAL, DESCRICAO VARCHAR(60))"),
            QStringLiteral("INSERT INTO EXPEDIDO VALUES "
                           "(1, '2025-11-13 06:15:00', '13/11/2025', '13/12/2025', '06:15:00', 1.5, 'PICANHA'),"
                           "(1, '2025-11-13 23:59:59', '31/02/2025', '13/12/2025', '23:59:59', 2, "
                           "'PICANHA MATURADA ESPECIAL DO CHEF'),"
                           "(2, NULL, NULL, NULL, NULL, 3, 'CUPIM')")};
}

const QString kLots = QStringLiteral(
    "SELECT COD_PRODUTO, MOVIMENTACAO, PRODUCAO, VALIDADE, HORA_PRODUCAO, PESO, DESCRICAO FROM EXPEDIDO");

// One group on `breakField` whose footer sums the weight under no caption of its own.
struct UnlabelledFooterLayout
{
    report::QueryPipeline pipeline;
    report::Report report;

    // With a single group, every detail row with the same breakField value falls into one footer;
    // the detail band shows only the weight.
    UnlabelledFooterLayout(db::Query* rows, const QString& breakField) : pipeline(rows)
    {
        report.setPipeline(&pipeline);
        report.detail().setHeight(4);
        report.detail().add(ReportControl::dataText("peso", "PESO", 50, 0, 30)).setDisplayFormat(kWeight);
        report::ReportGroup& group = report.addGroup("ppGroup3", breakField);
        group.footer().setHeight(5);
        group.footer().add(ReportControl::sum("pesoGrupo", "PESO", "ppGroup3", 50, 0, 30)).setDisplayFormat(kWeight);
    }
};

// Runs pdftotext in layout mode, with "-" sending the text to standard output, waits up to 60
// seconds, then returns whatever output it got; if the tool can't run, the result is empty and the
// later line count fails.
QString pdfLines(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Thin wrapper over the fixture's cellAt, with sheets numbered from zero.
QJsonObject cellOf(const QJsonObject& book, int sheet, const QString& coordinate)
{
    return cellAt(book, sheet, coordinate);
}

} // namespace

class TestReportWorkbook : public QObject
{
    Q_OBJECT
private slots:
    // Sets Brazilian Portuguese as the default locale once, before every test; expected texts such
    // as the CSV's "1234,5" are written for it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void totalsFollowTheEnginesRules_data()
    {
        QTest::addColumn<bool>("hideOrders");
        // Each entry reads "caption|group keys|field=sum...": an order footer has one key, a line
        // footer two, and the summary none.
        QTest::addColumn<QStringList>("expected"); // caption|keys|field=value ...
        QTest::newRow("every footer printed")
            << false
            << QStringList{"Total da Linha:|10,BOVINOS|PESO=1244.625,QTDE=3,PESO=1244.625",
                           "Total da Linha:|10,SUINOS|PESO=3.3,QTDE=4,PESO=1247.925",
                           "Total do Pedido:|10|PESO=1247.925",
                           "Total da Linha:|20,BOVINOS|PESO=-1.999,QTDE=4,PESO=1245.926",
                           "Total do Pedido:|20|PESO=-1.999",
                           "Total da Linha:|30,AVES|PESO=7,QTDE=5,PESO=1252.926",
                           "Total do Pedido:|30|PESO=7",
                           "Total Geral:||PESO=1252.926"};
        // Orders 10 and 20 still give 1247.925 and -1.999 in the first row, so hiding the order
        // footer removes only its rows; the line and running sums are unaffected.
        QTest::newRow("a hidden footer gives no row, its sums still reset")
            << true
            << QStringList{"Total da Linha:|10,BOVINOS|PESO=1244.625,QTDE=3,PESO=1244.625",
                           "Total da Linha:|10,SUINOS|PESO=3.3,QTDE=4,PESO=1247.925",
                           "Total da Linha:|20,BOVINOS|PESO=-1.999,QTDE=4,PESO=1245.926",
                           "Total da Linha:|30,AVES|PESO=7,QTDE=5,PESO=1252.926",
                           "Total Geral:||PESO=1252.926"};
    }

    void totalsFollowTheEnginesRules()
    {
        QFETCH(bool, hideOrders);
        QFETCH(QStringList, expected);
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), hideOrders);
        QStringList seen;
        // totals walks the report's groups and summary without printing, yielding one TotalRow per
        // visible footer or summary, in print order.
        for (const ReportWorkbook::TotalRow& total : ReportWorkbook::totals(layout.report)) {
            QStringList keys;
            for (const QVariant& key : total.keys) {
                keys << key.toString();
            }
            QStringList sums;
            for (const auto& [field, value] : total.sums) {
                // Rounding to thousandths and printing 12 significant digits removes binary noise
                // from the REAL sums; for example, 0.001 + -2 shows as -1.999.
                sums << field + "=" + QString::number(std::round(value * 1000) / 1000, 'g', 12);
            }
            seen << total.caption + "|" + keys.join(",") + "|" + sums.join(",");
        }
        QCOMPARE(seen, expected);
    }

    void workbookTotalsEqualThePrintedOnes()
    {
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), false);
        layout.report.setDeviceType(QStringLiteral("PDFFile"));
        layout.report.setOutputFileName(f.path(QStringLiteral("relatorio.pdf")));
        // The PDF is printed to the fixture's directory so that its footer lines can be compared
        // with the Totais sheet below.
        layout.report.print();
        const QString path = f.path(QStringLiteral("relatorio.xlsx"));
        // The empty braces give no criteria lines, yet the Critérios sheet is still expected as
        // the third sheet.
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(sheetNames(book), (QStringList{"Dados", "Totais", "Critérios"}));

        // The PDF's footer lines in print order, against the sheet's rows.
        QStringList printed;
        // Only lines containing "Total" are kept, which picks out the four line footers, three
        // order footers and the summary; simplified() collapses the spacing that layout mode adds.
        for (const QString& line : pdfLines(f.path(QStringLiteral("relatorio.pdf"))).split('\n')) {
            if (line.contains(QStringLiteral("Total"))) {
                printed << line.simplified();
            }
        }
        QStringList fromSheet;
        const QJsonObject cells = book.value("sheets").toArray().at(1).toObject().value("cells").toObject();
        // Row 1 holds headings, so footers start at row 2, and the loop ends at the first row with
        // no caption in column A.
        for (int row = 2; cells.contains(QStringLiteral("A%1").arg(row)); ++row) {
            QStringList parts{
                cells.value(QStringLiteral("A%1").arg(row)).toObject().value("value").toString()};
            // Columns: Total, PEDIDO, LINHA, PESO, QTDE, "PESO (2)" (the running weight of the
            // line footers); the weights print with the weight format.
            const QJsonObject peso = cells.value(QStringLiteral("D%1").arg(row)).toObject();
            const QJsonObject qtde = cells.value(QStringLiteral("E%1").arg(row)).toObject();
            const QJsonObject running = cells.value(QStringLiteral("F%1").arg(row)).toObject();
            QCOMPARE(peso.value("format").toString(), QStringLiteral("#,##0.000"));
            // The sheet's number is re-rendered with the report's own display format, so the text
            // should match the PDF exactly.
            parts << report::DisplayFormat::formatNumber(peso.value("value").toDouble(), kWeight);
            // Order footers and the summary have no QTDE or running weight, so only the caption
            // and weight are compared for them.
            if (!qtde.isEmpty()) {
                parts << report::DisplayFormat::formatNumber(qtde.value("value").toDouble(), QString());
                parts << report::DisplayFormat::formatNumber(running.value("value").toDouble(), kWeight);
            }
            fromSheet << parts.join(' ');
        }
        QCOMPARE(printed.size(), 8); // four line footers, three order footers, the grand total
        QCOMPARE(fromSheet.size(), printed.size());
        for (int index = 0; index < printed.size(); ++index) {
            // The check is startsWith rather than equality, so the printed line only needs to
            // begin with the text rebuilt from the sheet.
            QVERIFY2(printed[index].startsWith(fromSheet[index]),
                     qPrintable(printed[index] + " / " + fromSheet[index]));
        }
        // The running weight sums the same PESO field, so its heading gets the suffix " (2)" to
        // stay distinct from the line weight in column D.
        QCOMPARE(cellOf(book, 1, "F1").value("value").toString(), QStringLiteral("PESO (2)"));
        // The group keys of the second line footer.
        QCOMPARE(cellOf(book, 1, "B3").value("value").toDouble(), 10.0);
        QCOMPARE(cellOf(book, 1, "C3").value("value").toString(), QStringLiteral("SUINOS"));
        // Row 4 is order 10's footer, which has only the PEDIDO key, so column C stays empty.
        QVERIFY(cellOf(book, 1, "C4").isEmpty()); // order footer: no line key
    }

    void dataSheetIsTypedAndFiltered_data()
    {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("header") << "D1"
                                << "s"
                                << "PESO"
                                << "General";
        QTest::newRow("weight with three decimals") << "D2"
                                                    << "n"
                                                    << "1234.5"
                                                    << "#,##0.000";
        QTest::newRow("count as a plain number") << "E2"
                                                 << "n"
                                                 << "2"
                                                 << "General";
        // Date-only values get a date format; values with a time of day get one with hh:mm:ss
        // (next row); the value is always written in ISO form.
        QTest::newRow("date") << "F2"
                              << "d"
                              << "2025-11-13T00:00:00"
                              << "dd/mm/yyyy";
        QTest::newRow("date with a time of day") << "F3"
                                                 << "d"
                                                 << "2025-11-13T06:15:00"
                                                 << "dd/mm/yyyy hh:mm:ss";
        // Row 5 holds the fourth shipment, MAMINHA, whose production date is NULL, so no cell is
        // written.
        QTest::newRow("null date is empty") << "F5" << QString() << QString() << QString();
        // The string must come back as text of type "s", never as a formula that evaluates to 2.
        QTest::newRow("text never a formula") << "G2"
                                              << "s"
                                              << "=1+1"
                                              << "General";
        QTest::newRow("semicolon kept in the workbook") << "G4"
                                                        << "s"
                                                        << "a;b"
                                                        << "General";
        // Six data rows under the heading end at row 7 with the last insert, PEITO; row 8 must not
        // exist.
        QTest::newRow("last row") << "C7"
                                  << "s"
                                  << "PEITO"
                                  << "General";
        QTest::newRow("nothing after the rows") << "A8" << QString() << QString() << QString();
    }

    void dataSheetIsTypedAndFiltered()
    {
        QFETCH(QString, coordinate);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), false);
        const QString path = f.path(QStringLiteral("relatorio.xlsx"));
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject book = readWorkbook(path);
        const QJsonObject sheet = book.value("sheets").toArray().at(0).toObject();
        // The autofilter covers the heading plus six rows across the seven selected columns, A to
        // G.
        QCOMPARE(sheet.value("filter").toString(), QStringLiteral("A1:G7"));
        // Freezing at A2 keeps the heading row visible while scrolling.
        QCOMPARE(sheet.value("freeze").toString(), QStringLiteral("A2"));
        const QJsonObject cell = cellAt(book, 0, coordinate);
        if (type.isEmpty()) {
            QVERIFY(cell.isEmpty());
            return;
        }
        QCOMPARE(cell.value("type").toString(), type);
        const QJsonValue read = cell.value("value");
        // Numeric cells are compared through 12 significant digits so that 1234.5 reads back as
        // "1234.5", not in a binary form.
        QCOMPARE(read.isDouble() ? QString::number(read.toDouble(), 'g', 12) : read.toString(), value);
        QCOMPARE(cell.value("format").toString(), format);
    }

    void textDatesAndTimesAreWrittenAsDates_data()
    {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("movement date-time") << "B2"
                                            << "d"
                                            << "2025-11-13T06:15:00"
                                            << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("production date") << "C2"
                                         << "d"
                                         << "2025-11-13T00:00:00"
                                         << "dd/mm/yyyy";
        QTest::newRow("expiry date") << "D3"
                                     << "d"
                                     << "2025-12-13T00:00:00"
                                     << "dd/mm/yyyy";
        // Time-only text turns into a time cell whose value has no date part and whose format
        // shows only the hours, minutes and seconds.
        QTest::newRow("production time") << "E2"
                                         << "d"
                                         << "06:15:00"
                                         << "hh:mm:ss";
        QTest::newRow("last second of the day") << "E3"
                                                << "d"
                                                << "23:59:59"
                                                << "hh:mm:ss";
        // 31 February doesn't exist, so the text is left as a string rather than shifted into
        // March.
        QTest::newRow("a date that does not exist stays text") << "C3"
                                                               << "s"
                                                               << "31/02/2025"
                                                               << "General";
        QTest::newRow("null production date is empty") << "C4" << QString() << QString() << QString();
        QTest::newRow("other text stays text") << "G2"
                                               << "s"
                                               << "PICANHA"
                                               << "General";
    }

    void textDatesAndTimesAreWrittenAsDates()
    {
        QFETCH(QString, coordinate);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        ExportFixture f(shippedLots());
        auto rows = f.query(kLots);
        // write needs a report as well as rows, so a one-group layout is built over the lots.
        UnlabelledFooterLayout layout(rows.get(), QStringLiteral("COD_PRODUTO"));
        const QString path = f.path(QStringLiteral("expedicao.xlsx"));
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject cell = cellAt(readWorkbook(path), 0, coordinate);
        if (type.isEmpty()) {
            QVERIFY(cell.isEmpty());
            return;
        }
        QCOMPARE(cell.value("type").toString(), type);
        QCOMPARE(cell.value("value").toString(), value);
        QCOMPARE(cell.value("format").toString(), format);
    }

    // Date-times stored as day counts keep their day and time of day in the sheet whatever the
    // machine's time zone: here São Paulo, whose clocks went from 00:00 to 01:00 on 04/11/2018,
    // and dates before 1900 and 1970.
    void dateTimesKeepTheirDayAndTimeInAnyZone_data()
    {
        QTest::addColumn<double>("dayCount");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("midnight of the day the clocks go forward")
            << 43408.0 << "2018-11-04T00:00:00"
            << "dd/mm/yyyy";
        QTest::newRow("inside the hour the clocks skip")
            << 43408.0 + 1.0 / 48 << "2018-11-04T00:30:00"
            << "dd/mm/yyyy hh:mm:ss";
        // 1.5/24 of a day is 1 h 30 min after midnight.
        QTest::newRow("the hour after") << 43408.0 + 1.5 / 24 << "2018-11-04T01:30:00"
                                        << "dd/mm/yyyy hh:mm:ss";
        // The half day shows as 12:00, with day counts before 1970 treated the same way.
        QTest::newRow("before 1970") << 23955.5 << "1965-08-01T12:00:00"
                                     << "dd/mm/yyyy hh:mm:ss";
        // A day count of -1 giving 29/12/1899 places day zero on 30/12/1899.
        QTest::newRow("the day before day zero") << -1.0 << "1899-12-29T00:00:00"
                                                 << "dd/mm/yyyy";
        QTest::newRow("before 1900") << -18193.5 << "1850-03-08T12:00:00"
                                     << "dd/mm/yyyy hh:mm:ss";
    }

    void dateTimesKeepTheirDayAndTimeInAnyZone()
    {
        QFETCH(double, dayCount);
        QFETCH(QString, value);
        QFETCH(QString, format);
        // Both the value and whether TZ was set at all are recorded, so the scope guard can
        // restore TZ or unset it again.
        const QByteArray savedZone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "America/Sao_Paulo");
        // tzset makes the C library reread TZ; without it, the new zone would not apply to
        // local-time conversions in this process.
        tzset();
        // The guard runs on every exit, including the early return of a failing QCOMPARE, so later
        // tests see the machine's own zone.
        const auto restoreZone = qScopeGuard([&] {
            if (hadZone) {
                qputenv("TZ", savedZone);
            } else {
                qunsetenv("TZ");
            }
            tzset();
        });
        ExportFixture f({QStringLiteral("CREATE TABLE MOVIMENTO (PESO REAL, MOMENTO DATE)"),
                         QStringLiteral("INSERT INTO MOVIMENTO VALUES (1, %1)").arg(dayCount, 0, 'g', 17)});
        auto rows = f.query(QStringLiteral("SELECT PESO, MOMENTO FROM MOVIMENTO"));
        // Breaking on PESO gives one group over the single row; only cell B2, the date, is
        // checked.
        UnlabelledFooterLayout layout(rows.get(), QStringLiteral("PESO"));
        const QString path = f.path(QStringLiteral("movimento.xlsx"));
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject cell = cellAt(readWorkbook(path), 0, QStringLiteral("B2"));
        QCOMPARE(cell.value("type").toString(), QStringLiteral("d"));
        QCOMPARE(cell.value("value").toString(), value);
        QCOMPARE(cell.value("format").toString(), format);
    }

    // Each data column at least as wide as its heading and its widest value as shown
    // ("dd/mm/yyyy hh:mm:ss" for the movement), so that no cell shows "###".
    void dataColumnsAreAsWideAsTheirValues()
    {
        ExportFixture f(shippedLots());
        auto rows = f.query(kLots);
        UnlabelledFooterLayout layout(rows.get(), QStringLiteral("COD_PRODUTO"));
        const QString path = f.path(QStringLiteral("expedicao.xlsx"));
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject widths =
            readWorkbook(path).value("sheets").toArray().at(0).toObject().value("widths").toObject();
        // The width needed for each column is the longer of its heading and its widest shown
        // value: the heading for codes, times and weights, the date format for the date columns,
        // and the 33-character description for G.
        const QList<std::pair<QString, QString>> widest{{"A", "COD_PRODUTO"},
                                                        {"B", "dd/mm/yyyy hh:mm:ss"},
                                                        {"C", "dd/mm/yyyy"},
                                                        {"D", "dd/mm/yyyy"},
                                                        {"E", "HORA_PRODUCAO"},
                                                        {"F", "PESO"},
                                                        {"G", "PICANHA MATURADA ESPECIAL DO CHEF"}};
        for (const auto& [column, text] : widest) {
            const double width = widths.value(column).toDouble();
            // Widths are compared with the character count of the text, so a 19-character
            // date-time needs a width of at least 19.
            QVERIFY2(width >= text.size(), qPrintable(column + ": " + QString::number(width)));
        }
    }

    void totalsNameUnlabelledFootersByWhatTheyTotal_data()
    {
        QTest::addColumn<QString>("breakField");
        QTest::addColumn<QString>("caption");
        QTest::newRow("product") << "COD_PRODUTO"
                                 << "Total do Produto:";
        QTest::newRow("any other field") << "DESCRICAO"
                                         << "Total de DESCRICAO";
    }

    void totalsNameUnlabelledFootersByWhatTheyTotal()
    {
        QFETCH(QString, breakField);
        QFETCH(QString, caption);
        ExportFixture f(shippedLots());
        // Sorting by the break field keeps equal keys next to each other, giving exactly one
        // footer per distinct value.
        auto rows = f.query(kLots + QStringLiteral(" ORDER BY ") + breakField);
        UnlabelledFooterLayout layout(rows.get(), breakField);
        const QString path = f.path(QStringLiteral("expedicao.xlsx"));
        ReportWorkbook::write(path, *rows, layout.report, {});
        const QJsonObject book = readWorkbook(path);
        QStringList names;
        // Reads the Totais captions from row 2 down until column A is empty.
        for (int row = 2; !cellAt(book, 1, QStringLiteral("A%1").arg(row)).isEmpty(); ++row) {
            names << cellAt(book, 1, QStringLiteral("A%1").arg(row)).value("value").toString();
        }
        // One footer per group key, then the grand total.
        QVERIFY2(names.size() > 2, qPrintable(names.join('|')));
        // The last row is the grand total, so it is left out of the caption check.
        for (const QString& name : names.mid(0, names.size() - 1)) {
            QCOMPARE(name, caption);
        }
        // A caption must never fall back to the internal group name.
        QCOMPARE(names.filter(QStringLiteral("ppGroup")), QStringList{});
    }

    void criteriaSheetHoldsTheEchoAsPrinted()
    {
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), false);
        const QString path = f.path(QStringLiteral("relatorio.xlsx"));
        ReportWorkbook::write(
            path, *rows, layout.report,
            {{"Empresa:", "1 - FRIGORIFICO"}, {"Data Expedição:", "01/11/2025 a 30/11/2025"}});
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(cellAt(book, 2, "A1").value("value").toString(), QStringLiteral("Critério"));
        QCOMPARE(cellAt(book, 2, "A2").value("value").toString(), QStringLiteral("Empresa:"));
        QCOMPARE(cellAt(book, 2, "B2").value("value").toString(), QStringLiteral("1 - FRIGORIFICO"));
        QCOMPARE(cellAt(book, 2, "B3").value("value").toString(), QStringLiteral("01/11/2025 a 30/11/2025"));
        // A4 being empty shows that nothing follows the two criteria lines.
        QVERIFY(cellAt(book, 2, "A4").isEmpty());
    }

    void criteriaAreReadFromThePrintedHeader()
    {
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), false);
        report::ReportBand& header = layout.report.pageHeader();
        header.setHeight(20);
        header.add(ReportControl::label("titulo", "Conferência", 100, 0, 60));
        // A caption ending in a colon begins a criterion, and the visible labels to its right on
        // about the same line form its value; "Produção:" at 5.1 still shares a line with the ones
        // at 5.
        header.add(ReportControl::label("lblEmpresa", "Empresa:", 0, 5, 15));
        header.add(ReportControl::label("empresa", "", 16, 5, 60));
        header.add(ReportControl::label("lblProducao", "Produção:", 100, 5.1, 20));
        header.add(ReportControl::label("inicio", "01/11/2025", 124, 5, 12));
        // The three labels "01/11/2025", "a" and "30/11/2025" are joined with single spaces into
        // "01/11/2025 a 30/11/2025".
        header.add(ReportControl::label("a", "a", 136.8, 5, 1.3));
        header.add(ReportControl::label("fim", "30/11/2025", 139, 5, 12));
        header.add(ReportControl::label("lblRomaneio", "Romaneio:", 0, 9, 15));
        header.add(ReportControl::label("romaneio", "<Todas>", 16, 9, 60));
        // Hidden labels are left out, so "O.P.:" and its value don't appear in the expected list.
        header.add(ReportControl::label("lblOculto", "O.P.:", 0, 13, 15)).setVisible(false);
        header.add(ReportControl::label("oculto", "7", 16, 13, 60)).setVisible(false);
        // A caption with no label to its right still gives a line, with an empty value.
        header.add(ReportControl::label("lblVazio", "Linha:", 100, 9, 15));
        // The echo is filled while the header prints, from the row being printed.
        header.setBeforePrint([&layout] {
            layout.report.controlByName("empresa").setCaption(
                QStringLiteral("Pedido %1").arg(layout.report.fieldValue("PEDIDO").toString()));
        });
        // Lines come in reading order, top to bottom and then left to right; the title
        // "Conferência" has no colon and gives none.
        const std::vector<ReportWorkbook::CriteriaLine> expected{{"Empresa:", "Pedido 10"},
                                                                 {"Produção:", "01/11/2025 a 30/11/2025"},
                                                                 {"Romaneio:", "<Todas>"},
                                                                 {"Linha:", ""}};
        const auto criteria = ReportWorkbook::printedCriteria(layout.report);
        QCOMPARE(criteria.size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            QCOMPARE(criteria[index].caption, expected[index].caption);
            QCOMPARE(criteria[index].value, expected[index].value);
        }
    }

    void csvHoldsTheDetailRows()
    {
        ExportFixture f(shipments());
        auto rows = f.query(QStringLiteral("SELECT PEDIDO, PESO, NOTA FROM LOTE WHERE PEDIDO = 10"));
        // Moving the cursor to the last row checks that writeCsv rewinds and writes all three rows
        // of order 10.
        rows->last(); // written from the first row whatever the cursor
        const QString path = f.path(QStringLiteral("relatorio.csv"));
        ReportWorkbook::writeCsv(path, *rows);
        // Every line ends with a separator and CRLF; decimals use commas; "=1+1" is prefixed with
        // an apostrophe; the NULL note is empty; and "a;b" loses its semicolon to become "ab".
        QCOMPARE(fileBytes(path),
                 QByteArray("\xEF\xBB\xBFPEDIDO;PESO;NOTA;\r\n10;1234,5;'=1+1;\r\n10;10,125;;\r\n"
                            "10;3,3;ab;\r\n"));
    }

    void failureLeavesNoFile()
    {
        ExportFixture f(shipments());
        auto rows = f.query(kRows);
        Layout layout(rows.get(), false);
        // The subdirectory "falta" doesn't exist in the fixture's directory, so each write fails
        // with an ExportError.
        QVERIFY_THROWS_EXCEPTION(
            forms::ExportError,
            ReportWorkbook::write(f.path(QStringLiteral("falta/r.xlsx")), *rows, layout.report, {}));
        QVERIFY_THROWS_EXCEPTION(forms::ExportError,
                                 ReportWorkbook::writeCsv(f.path(QStringLiteral("falta/r.csv")), *rows));
        // After both failures, no partly written workbook or CSV file is left in the fixture's
        // directory.
        QCOMPARE(f.otherFiles(), QStringList{});
    }
};

QTEST_MAIN(TestReportWorkbook)
#include "tst_ReportWorkbook.moc"
