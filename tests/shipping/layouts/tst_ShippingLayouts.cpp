// The two Shipping Report layouts printed to PDF over small in-memory result sets and read back
// with poppler: positions of the controls, the print-time operations, the run's settings, sums.
#include "PdfText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/ReportError.h"
#include "shipping/layouts/ShippingLayouts.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using namespace zarno::report;
using namespace zarno::shipping;

namespace {

// The page margin on every side, as layoutsReadWithEveryBand checks. PDF word boxes are measured
// from the paper's edge, while the expected positions below are given from the margin, so every
// comparison adds this value first.
constexpr double kMargin = 6.35;

// Column names of the analytic row pipeline. Their order must match position by position the
// vector that analyticRow returns: 30 names for 30 values. neighbouringColumnsKeepAGap finds
// DESC_PRODUTO by its index here. QUEBRA_REL gets the line description, which is the synthetic
// layout's first break field.
const QStringList kAnalyticColumns{"NUMERO_ROMANEIO",
                                   "NUMERO_PEDIDO",
                                   "DATA_PEDIDO",
                                   "DATA_FATURAMENTO",
                                   "CODIGO_CLIENTE",
                                   "RAZAO_CLIENTE",
                                   "NOTA_SAIDA",
                                   "CODIGO_AGENTE",
                                   "Descrição_Agente",
                                   "CODIGO_MOTORISTA",
                                   "MOTORISTA",
                                   "PLACA",
                                   "NUMERO_CONTAINER",
                                   "OBSERVACAO",
                                   "CODIGO_LINHA",
                                   "DESCRICAO_LINHA",
                                   "COD_PRODUTO",
                                   "DESC_PRODUTO",
                                   "RASTREABILIDADE",
                                   "VALIDADE",
                                   "PESO",
                                   "PESO_BRUTO",
                                   "QTDE_LOTE",
                                   "QUANTIDADE",
                                   "CAIXA",
                                   "ID_TABELA_PCP",
                                   "PRODUCAO",
                                   "HORA_PRODUCAO",
                                   "MOVIMENTACAO",
                                   "QUEBRA_REL"};

// One shipped lot: order, line, product, production date and the figures.
struct Lot
{
    // Index of the order, starting at 1. analyticRow adds it to 5000 for the order number, to 300
    // for the customer code and to 9100 for the invoice, so order 1 prints as 5001, 301 and 9101.
    int order;
    int line;
    int product;
    // Printed through the PRODUCAO column. someLots puts the 1st or 2nd of November here.
    QDate production;
    // PESO; the totals test sums this field. gross goes to PESO_BRUTO.
    double weight;
    double gross;
    // lots goes to QTDE_LOTE and pieces to QUANTIDADE. The grand total line is expected to end
    // with the sum of pieces.
    int lots;
    int pieces;
    // OBSERVACAO. A null QVariant stands for an order without a note.
    QVariant note;
};

// Builds one analytic row in kAnalyticColumns order. Every value not taken from the lot is fixed,
// so texts such as ABC1D23, CONT-9 or "Agente Conceição" can be looked for in the PDF. serial
// makes the traceability text and the box number distinct per row: serial 1 gives CX100001.
std::vector<QVariant> analyticRow(const Lot& lot, int serial)
{
    // Kept as text, so the order number prints as 5001 and not with a thousands separator.
    const QString order = QString::number(5000 + lot.order);
    return {QVariant(qint64(77)),
            order,
            QDate(2026, 12, 1),
            QDate(2026, 12, 3),
            QVariant(qint64(300 + lot.order)),
            QStringLiteral("Frigorífico Açougue São João %1").arg(lot.order),
            QVariant(qint64(9100 + lot.order)),
            QVariant(qint64(12)),
            QStringLiteral("Agente Conceição"),
            QVariant(qint64(4)),
            QStringLiteral("José Antônio"),
            QStringLiteral("ABC1D23"),
            QStringLiteral("CONT-9"),
            lot.note,
            QVariant(qint64(lot.line)),
            QStringLiteral("Linha Bovinos %1").arg(lot.line),
            QVariant(qint64(lot.product)),
            QStringLiteral("Picanha maturada %1").arg(lot.product),
            QStringLiteral("Abate 01/12 lote %1").arg(serial),
            QDate(2027, 3, 1),
            lot.weight,
            lot.gross,
            QVariant(qint64(lot.lots)),
            QVariant(qint64(lot.pieces)),
            QStringLiteral("CX%1").arg(100000 + serial),
            QVariant(qint64(88)),
            lot.production,
            QStringLiteral("08:15"),
            QStringLiteral("05/12/2026 10:00"),
            QStringLiteral("Linha Bovinos %1").arg(lot.line)};
}

// Builds orders × 2 lines × 2 products × 2 production days lots, that is 8 per order and 16 with
// the default. serial counts lots across all orders from 1, which makes weights and pieces differ.
// Only order 1 gets a note, so a run shows exactly one order with notes.
std::vector<Lot> someLots(int orders = 2)
{
    std::vector<Lot> lots;
    int serial = 0;
    for (int order = 1; order <= orders; ++order)
        for (int line = 1; line <= 2; ++line)
            for (int product = 10; product <= 11; ++product)
                for (int day = 1; day <= 2; ++day) {
                    // Serial 1: weight 1000.125 + 3.5 = 1003.625 and gross 1010.5 + 3.75 =
                    // 1014.25, lots 1 + 1 % 3 = 2, pieces 2 + 1 % 5 = 3. Serial 2 (the same
                    // product's second day) weighs 1007.125, so that product's total is 2010.75,
                    // printed as 2.010,750.
                    ++serial;
                    lots.push_back(
                        {order, line, product, QDate(2026, 11, day), 1000.125 + serial * 3.5,
                         1010.5 + serial * 3.75, 1 + serial % 3, 2 + serial % 5,
                         order == 1 ? QVariant(QStringLiteral("Entregar pela manhã")) : QVariant()});
                }
    return lots;
}

// The layout settings a synthetic run by load list hands over with every option ticked.
struct EveryOptionSettings
{
    // Field names and values that applySettings reads. A test can change a copy, as
    // runSettingsApplied does with one detail field and the notes flag.
    QString traceabilityTitle = QStringLiteral("Rastreabilidade - Abate");
    QString traceabilityField = QStringLiteral("RASTREABILIDADE");
    bool loadListNotesVisible = true;
    QString loadListNotes = QStringLiteral("Pedido 5001: Entregar pela manhã");
    bool syntheticHeaderSet = true;
    bool orderDetailsVisible = true;
    // runSettingsApplied expects the region's top at 42.60 and the header band at 63.76. These
    // equal 1.6771 × 25.4 and 2.5104 × 25.4, so both values are taken in inches.
    double orderDetailsTop = 1.6771;
    double headerBandHeight = 2.5104;
    // Data fields of the synthetic layout's order details region. The third entry ends up as
    // ppDBText33's data field.
    QStringList orderDetailFields{"CODIGO_CLIENTE", "RAZAO_CLIENTE",    "Descrição_Agente",
                                  "CODIGO_AGENTE",  "CODIGO_MOTORISTA", "MOTORISTA",
                                  "PLACA",          "NUMERO_CONTAINER"};
    bool orderNotesVisible = true;
};

// One layout pair with its data. The analytic rows come from someLots and the slaughter-lot
// summary has a single row. Tests change window or logo after construction and before printing.
// Reusing one Fixture for several prints is allowed; orderNoteShowsOnlyWhenTickedAndPresent and
// logoReadOncePerWindow do so.
struct Fixture
{
    explicit Fixture(int orders = 2);
    std::vector<Lot> lots;
    int orders;
    // Starts empty; bindPipelines adds one row per lot.
    MemoryPipeline rows{kAnalyticColumns, {}};
    // One slaughter lot: number 41, origin "Fazenda Boa Esperança", expiry from 01/02/2027 to
    // 09/03/2027. The synthetic position rows and the summary-page test look for these texts.
    MemoryPipeline summary{{"DATA_PRODUCAO", "NUMERO_LOTE", "DATA_ABATE", "ORIGEM", "menor_data_validade",
                            "maior_data_validade"},
                           {{QDate(2026, 11, 1), QVariant(qint64(41)), QDate(2026, 10, 30),
                             QStringLiteral("Fazenda Boa Esperança"), QDate(2027, 2, 1), QDate(2027, 3, 9)}}};
    // Read by the layouts only through the first provider below. That provider returns a copy on
    // each call, so a change made here is seen by the next call.
    ShippingLayouts::WindowState window;
    // Incremented on every call of the logo provider, whether or not a logo is set.
    // logoReadOncePerWindow counts these calls.
    int logoReads = 0;
    // Left empty, the provider returns no image.
    std::optional<QImage> logo;
    // Declared after window, logoReads and logo, so the providers refer to members that are
    // already constructed. The second provider pair gives the user name, which prints as "Usuário:
    // ZARNO_DEMO", and the logo.
    ShippingLayouts layouts{[this] { return window; },
                            {[] { return QStringLiteral("ZARNO_DEMO"); },
                             [this] {
                                 ++logoReads;
                                 return logo;
                             }}};

    // Must run after lots is filled. It is the constructor's only step, and the pipelines are
    // bound only here.
    void bindPipelines()
    {
        // Counts from 1 in the order of lots, just as someLots does. The serial passed to
        // analyticRow is therefore the one that shaped the lot's figures, and CX100001 is the row
        // weighing 1003.625.
        int serial = 0;
        for (const Lot& lot : lots)
            rows.addRow(analyticRow(lot, ++serial));
        // Binds the same row pipeline to both layouts. The slaughter-lot summary goes to each
        // layout's own subreport: ppSubReport1 in the analytic layout and ppSubReport2 in the
        // synthetic one.
        for (const char* name : {"ppAnalitico", "ppSintetico"}) {
            Report& layout = QLatin1String(name) == QLatin1String("ppAnalitico") ? layouts.ppAnalitico()
                                                                                 : layouts.ppSintetico();
            layout.setPipeline(&rows);
            layout
                .controlByName(QLatin1String(name) == QLatin1String("ppAnalitico") ? "ppSubReport1"
                                                                                   : "ppSubReport2")
                .childReport()
                ->setPipeline(&summary);
        }
        window.reportTitle = QStringLiteral("Conferência de Expedição - Analítico");
        // Prints as "(1) Frigorífico…", which the position tests find through its first word
        // "(1)".
        window.echo.empresa = QStringLiteral("(1) Frigorífico Demonstração Ltda");
    }

    PdfText print(Report& layout, const QTemporaryDir& dir, const QString& name);
};

// lots is declared before orders, so someLots runs first. bindPipelines in the body then sees the
// lots.
Fixture::Fixture(int orderCount) : lots(someLots(orderCount)), orders(orderCount)
{
    bindPipelines();
}

// Sends the layout to a PDF file in dir and reads it back. A name used twice overwrites the
// earlier file, so tests that print several times use distinct names where they keep more than
// one.
PdfText Fixture::print(Report& layout, const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    layout.setDeviceType("PDFFile");
    layout.setOutputFileName(path);
    layout.print();
    return PdfText(path);
}

// Every word whose text is `text`, on every page.
std::vector<QRectF> boxesOf(const PdfText& pdf, const QString& text)
{
    // Matches whole words only. Boxes are collected page by page and in the order pdf.words gives
    // them, which runSettingsApplied relies on when it takes the last one.
    std::vector<QRectF> boxes;
    for (int page = 0; page < pdf.pageCount(); ++page)
        for (const PdfWord& w : pdf.words(page))
            if (w.text == text)
                boxes.push_back(w.box);
    return boxes;
}

QString brazilian(double value)
{
    // Three decimals with Brazilian separators: 8127.0 becomes "8.127,000". This matches how the
    // layouts print weights.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 3);
}

} // namespace

// Qt Test runs each private slot as a test function. A slot named X_data supplies rows for X,
// which then runs once per row.
class TestShippingLayouts : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function. m_dir is created once with the object, so every test writes
    // into the same temporary folder.
    void init() { QVERIFY(m_dir.isValid()); }
    void layoutsReadWithEveryBand();
    void analyticControlsWhereTheLayoutPutsThem_data();
    void analyticControlsWhereTheLayoutPutsThem();
    void syntheticControlsWhereTheLayoutPutsThem_data();
    void syntheticControlsWhereTheLayoutPutsThem();
    void criteriaEcho_data();
    void criteriaEcho();
    void orderNoteShowsOnlyWhenTickedAndPresent();
    void syntheticBreakKinds_data();
    void syntheticBreakKinds();
    void columnNameChangesBothLayouts();
    void titleFollowsTheReportTypeOfTheWindow();
    void logoReadOncePerWindow();
    void runSettingsApplied();
    void analyticTotalsMatchTheRows();
    void neighbouringColumnsKeepAGap();
    void printDateTimeClearsPageNumbersUpToFiveDigits_data();
    void printDateTimeClearsPageNumbersUpToFiveDigits();
    void slaughterLotTitlesOnEveryPageOfTheSummary_data();
    void slaughterLotTitlesOnEveryPageOfTheSummary();
    void pagesHaveNoOverlappingTexts_data();
    void pagesHaveNoOverlappingTexts();

private:
    // Removed with the test object, together with every PDF written into it.
    QTemporaryDir m_dir;
};

// Checks the layouts as loaded, without printing: groups and their break fields, band heights,
// margins and a few control properties.
void TestShippingLayouts::layoutsReadWithEveryBand()
{
    Fixture f;
    Report& a = f.layouts.ppAnalitico();
    // The analytic layout's four groups break, from outermost to innermost, on order, line
    // description, product and production date.
    QCOMPARE(a.groups().size(), std::size_t(4));
    const QStringList breaks{"NUMERO_PEDIDO", "DESCRICAO_LINHA", "COD_PRODUTO", "PRODUCAO"};
    for (int g = 0; g < 4; ++g)
        QCOMPARE(a.groups()[g]->breakField(), breaks[g]);
    // Only the order and line group headers are checked for reprinting on a new page.
    QVERIFY(a.group("ppGroup1")->reprintOnNewPage());
    QVERIFY(a.group("ppGroup2")->reprintOnNewPage());
    QCOMPARE(a.pageSetup().margins(), QMarginsF(6.35, 6.35, 6.35, 6.35));
    QCOMPARE(a.band("ppHeaderBand1")->height(), 46.6);
    QCOMPARE(a.band("ppGroupHeaderBand1")->height(), 31.0);
    QVERIFY(a.band("ppGroupHeaderBand1")->dynamicHeight());
    Report& s = f.layouts.ppSintetico();
    QCOMPARE(s.groups().size(), std::size_t(2));
    QCOMPARE(s.groups()[0]->breakField(), QStringLiteral("QUEBRA_REL"));
    QCOMPARE(s.band("ppHeaderBand2")->height(), 69.3);
    // The order details region starts hidden. runSettingsApplied shows that applySettings makes it
    // visible.
    QVERIFY(!s.controlByName("ppRegion1").isVisible());
    QCOMPARE(s.controlByName("ppDBText33").dataField(), QStringLiteral("Descrição_Agente"));
    QCOMPARE(s.controlByName("ppSubReport2").shiftRelativeTo(), QStringLiteral("ppRegion2"));
    QCOMPARE(s.controlByName("ppLabel137").caption(), QStringLiteral("Fecha Faena"));
    // Expected as a sum of two offsets, 1.8 + 1.6 = 3.4.
    QCOMPARE(s.controlByName("ppLabel137").top(), 1.8 + 1.6);
}

// Left edges of left-aligned texts and right edges of right-aligned ones, in millimetres from
// the paper's left edge; tops of the page header's texts from the paper's top.
void TestShippingLayouts::analyticControlsWhereTheLayoutPutsThem_data()
{
    // x is the left edge for left-aligned words and the right edge for right-aligned ones. A right
    // edge is written as left plus width, for example 106.4 + 90.0.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("top"); // < 0: not checked
    // The title's expected right edge is 196.4 from the margin, at 7.9 from the top margin.
    QTest::newRow("title") << "Analítico" << true << 106.4 + 90.0 << 7.9;
    QTest::newRow("fixed note") << "*Filtrando" << false << 124.1 << 15.3;
    QTest::newRow("company caption") << "Empresa:" << true << 16.1 << 16.1;
    QTest::newRow("company value") << "(1)" << false << 16.9 << 16.1;
    QTest::newRow("line caption") << "Linha:" << true << 123.3 << 19.8;
    QTest::newRow("unit caption") << "Fabril:" << true << 123.3 << 42.1;
    // A negative top means only the horizontal edge is checked.
    QTest::newRow("load-list caption") << "Romaneio:" << true << 3.2 + 16.4 << -1.0;
    QTest::newRow("order value") << "5001" << false << 56.1 << -1.0;
    QTest::newRow("invoice") << "9101" << true << 179.4 + 16.8 << -1.0;
    QTest::newRow("plate") << "ABC1D23" << false << 20.6 << -1.0;
    QTest::newRow("line code") << "Linha:" << false << 12.7 << -1.0;
    QTest::newRow("weight title") << "Peso" << true << 66.9 + 5.0 << -1.0;
    QTest::newRow("pieces title") << "Peças" << true << 101.5 + 10.1 << -1.0;
    QTest::newRow("box number") << "CX100001" << false << 112.8 << -1.0;
    // With x negative as well, only the word's presence is checked.
    QTest::newRow("order total caption") << "Pedido:" << false << -1.0 << -1.0;
    QTest::newRow("grand total caption") << "Geral:" << true << 39.5 + 13.5 << -1.0;
    QTest::newRow("lot title") << "Lote" << false << 30.4 << -1.0;
    QTest::newRow("expiry caption") << "hasta:" << false << 57.7 << -1.0;
    // Starts at the left margin itself.
    QTest::newRow("software") << "TARVESSA" << false << 0.0 << -1.0;
    QTest::newRow("user") << "Usuário:" << false << 66.7 << -1.0;
}

// Prints the analytic layout with notes ticked, so the notes rows exist. It then looks for any
// occurrence of the word at the expected edge, and at the expected top when one is given.
void TestShippingLayouts::analyticControlsWhereTheLayoutPutsThem()
{
    QFETCH(QString, word);
    QFETCH(bool, rightAligned);
    QFETCH(double, x);
    QFETCH(double, top);
    Fixture f;
    f.window.notesTicked = true;
    PdfText pdf = f.print(f.layouts.ppAnalitico(), m_dir, "a.pdf");
    const std::vector<QRectF> boxes = boxesOf(pdf, word);
    // Fails first when the word is not printed at all, and shows every line of the document.
    QVERIFY2(!boxes.empty(), qPrintable(pdf.allLines().join('\n')));
    // Presence-only rows end here.
    if (x < 0)
        return;
    bool found = false;
    QString seen;
    // A word may appear several times, as "Linha:" does, printed both as a caption and in the line
    // rows. One box within 0.5 mm is enough, and every box's position is gathered for the failure
    // message.
    for (const QRectF& box : boxes) {
        const double edge = rightAligned ? box.right() : box.left();
        // Positions are reported relative to the margin, in the same terms as the data rows.
        seen += QStringLiteral(" (%1, %2)").arg(edge - kMargin).arg(box.top() - kMargin);
        if (qAbs(edge - (kMargin + x)) <= 0.5 && (top < 0 || qAbs(box.top() - (kMargin + top)) <= 0.5))
            found = true;
    }
    QVERIFY2(found,
             qPrintable(QStringLiteral("\"%1\" at%2 in\n%3").arg(word, seen, pdf.lines(0).join('\n'))));
}

// The synthetic layout with the order details and the load list's notes shown: edges as above;
// tops from the top margin for the page header and footer, and for the other bands from a word of
// the same band (`anchor`, whose own top in the band is `anchorTop`).
void TestShippingLayouts::syntheticControlsWhereTheLayoutPutsThem_data()
{
    // byOrder selects the synthetic break kind. Rows that check the order break set it, and all
    // others run with the break by line.
    QTest::addColumn<bool>("byOrder");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("top"); // < 0: not checked
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<double>("anchorTop");
    // anchor defaults to empty, meaning top is measured from the top margin.
    struct Row
    {
        const char* name;
        bool byOrder;
        const char* word;
        bool right;
        double x;
        double top;
        const char* anchor = "";
        double anchorTop = 0;
    };
    // the order details region is placed at 42.60 mm instead of its designed 44.7 mm; the date
    // rows' "a" and end dates, the print date-time and the page number stand where
    // shipping/layouts/README.md moved them
    constexpr double kRegion = 42.60 - 44.7;
    // 297 - 2 × 6.35 - 9.5 = 274.8. The footer's texts are expected 3.7 below that, at 278.5 from
    // the top margin.
    constexpr double kFooter = 297 - 2 * kMargin - 9.5;
    // For band rows, top and anchorTop are both positions within their band, so only their
    // difference is compared. "order break invoice caption" has 1.6 against "Pedido:" at 1.9, so
    // it must stand 0.3 mm above some "Pedido:".
    const Row rows[] = {
        {"title", false, "Sintético", true, 104.2 + 90.2, 8.7},
        {"fixed note", false, "*Filtrando", false, 123.3, 15.6},
        {"company caption", false, "Empresa:", true, 16.1, 19.8},
        {"company value", false, "(1)", false, 17.2, 19.8},
        {"region caption", false, "Região:", true, 16.1, 23.3},
        {"region value", false, "Sul", false, 17.2, 23.3},
        {"load-list caption", false, "Romaneio:", true, 16.1, 26.7},
        {"load-list value", false, "77", false, 17.2, 26.7},
        {"order caption", false, "Pedido:", true, 16.1, 30.2},
        {"agent caption", false, "Agente:", true, 16.1, 33.6},
        {"customer caption", false, "Cliente:", true, 16.1, 37.0},
        {"product caption", false, "Produto:", true, 16.1, 40.5},
        {"line caption", false, "Linha:", true, 122.2, 19.8},
        {"line value", false, "<Todas>", false, 123.3, 19.8},
        {"box caption", false, "Caixa:", true, 122.2, 23.3},
        {"production caption", false, "Produção:", true, 122.2, 26.7},
        {"production start", false, "02/11/2026", false, 123.3, 26.7},
        {"production end", false, "29/11/2026", false, 139.2, 26.7},
        {"packing caption", false, "Etiqueta:", true, 122.2, 30.2},
        {"movement caption", false, "Movimento:", true, 122.2, 33.6},
        {"invoicing caption", false, "Faturamento:", true, 122.2, 37.0},
        {"invoicing end", false, "06/12/2026", false, 139.2, 37.0},
        {"unit caption", false, "Fabril:", true, 122.2, 40.5},
        {"details customer", false, "Cliente:", true, 9.5 + 11.6, 46.3 + kRegion},
        {"details customer code", false, "301", true, 22.0 + 16.4, 46.3 + kRegion},
        {"details customer name", false, "Frigorífico", false, 40.5, 46.3 + kRegion},
        {"details agent", false, "Agente:", true, 9.5 + 11.6, 50.5 + kRegion},
        {"details agent name", false, "Agente", false, 40.5, 50.5 + kRegion},
        {"details driver", false, "Motorista:", true, 5.8 + 15.3, 54.8 + kRegion},
        {"details driver code", false, "4", true, 22.0 + 16.4, 54.8 + kRegion},
        {"details plate", false, "ABC1D23", false, 22.0, 59.0 + kRegion},
        {"details container", false, "Container:", true, 82.0 + 15.9, 59.0 + kRegion},
        {"details container value", false, "CONT-9", false, 98.7, 59.0 + kRegion},
        {"details notes", false, "Observação:", true, 1.9 + 19.3, 63.2 + kRegion},
        {"break caption", false, "Linha:", true, 11.1 + 8.7, -1},
        {"break line description", false, "Linha", false, 30.7, 1.9, "Linha:", 1.9},
        {"product title", false, "Produto", true, 1.5 + 9.9, 8.2, "Linha:", 1.9},
        {"description title", false, "Descrição", false, 12.4, 8.2, "Linha:", 1.9},
        {"traceability title", false, "Rastreabilidade", false, 75.7, 8.2, "Linha:", 1.9},
        {"weight title", false, "Peso", true, 106.6 + 19.6, 8.2, "Linha:", 1.9},
        {"gross title", false, "Bruto", true, 127.0 + 19.6, 8.2, "Linha:", 1.9},
        {"quantity title", false, "Qtde.", true, 147.6 + 9.0, 8.2, "Linha:", 1.9},
        {"pieces title", false, "Peças", true, 157.5 + 11.9, 8.2, "Linha:", 1.9},
        {"date title", false, "Desossa/Embalagem", false, 170.4, 8.2, "Linha:", 1.9},
        {"order break caption", true, "Pedido:", true, 11.1 + 8.7, -1},
        {"order break number", true, "5001", true, 20.6 + 20.4, 1.9, "Pedido:", 1.9},
        {"order break invoice caption", true, "Nota", false, 50.4, 1.6, "Pedido:", 1.9},
        {"order break invoice", true, "9101", false, 78.7, 1.6, "Pedido:", 1.9},
        {"detail description", false, "Picanha", false, 12.4, -1},
        {"detail traceability", false, "Abate", false, 75.7, -1},
        {"detail weight", false, "1.003,625", true, 106.6 + 19.6, 0.3, "Picanha", 0.3},
        {"detail gross weight", false, "1.014,250", true, 127.0 + 19.6, 0.3, "Picanha", 0.3},
        {"detail production date", false, "01/11/2026", false, 170.4, 0.3, "Picanha", 0.3},
        {"product total weight", false, "2.010,750", true, 106.6 + 19.6, -1},
        {"product total gross", false, "2.032,250", true, 127.0 + 19.6, -1},
        {"break total caption", false, "Linha:", true, 80.7 + 20.1, -1},
        {"grand total caption", false, "Geral:", true, 84.9 + 15.9, -1},
        {"load-list notes caption", false, "Observação:", true, 2.1 + 19.3, 15.3, "Geral:", 2.1},
        {"load-list notes", false, "Pedido", false, 22.0, 15.3, "Geral:", 2.1},
        {"lot titles", false, "Lote", false, 30.4, -1},
        {"lot origin title", false, "Origem", false, 60.3, 3.4, "Lote", 3.4},
        {"lot number", false, "41", true, 27.3 + 9.5, -1},
        {"lot origin", false, "Fazenda", false, 60.3, 7.7 + 0.5, "Lote", 3.4},
        {"expiry from", false, "01/02/2027", false, 42.1, -1},
        {"expiry until caption", false, "hasta:", false, 57.7, -1},
        {"expiry until", false, "09/03/2027", false, 66.4, -1},
        {"software", false, "TARVESSA", false, 0.0, kFooter + 3.7},
        {"user", false, "Usuário:", false, 78.1, kFooter + 3.7},
        {"page count", false, "2", true, 197.3, kFooter + 3.7},
    };
    // Rows are named after their first field. The byte strings are decoded as UTF-8 because
    // several words have accents.
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.byOrder << QString::fromUtf8(r.word) << r.right << r.x << r.top
                              << QString::fromUtf8(r.anchor) << r.anchorTop;
    // Kept out of the table because the expected word is today's date, known only when the data is
    // built.
    QTest::newRow("print date-time") << false << QDate::currentDate().toString("dd/MM/yyyy") << false << 143.8
                                     << kFooter + 3.7 << QString() << 0.0;
}

// Prints the synthetic layout with notes ticked, region, load list and two date ranges echoed, and
// every option applied. It then checks each word's edge and top as the data rows describe.
void TestShippingLayouts::syntheticControlsWhereTheLayoutPutsThem()
{
    QFETCH(bool, byOrder);
    QFETCH(QString, word);
    QFETCH(bool, rightAligned);
    QFETCH(double, x);
    QFETCH(double, top);
    QFETCH(QString, anchor);
    QFETCH(double, anchorTop);
    Fixture f;
    f.window.notesTicked = true;
    f.window.syntheticType = true;
    // The only setting that differs between the rows.
    f.window.breakByOrder = byOrder;
    f.window.reportTitle = QStringLiteral("Conferência de Expedição - Sintético");
    f.window.echo.choice("regiao") = {3, "3", "Sul"};
    f.window.echo.choice("romaneio") = {77, "77", "Carga"};
    f.window.echo.dates("producao") = {true, "02/11/2026", "29/11/2026"};
    f.window.echo.dates("faturamento") = {true, "02/12/2026", "06/12/2026"};
    const EveryOptionSettings settings;
    f.layouts.applySettings(settings);
    PdfText pdf = f.print(f.layouts.ppSintetico(), m_dir, "s.pdf");
    const std::vector<QRectF> boxes = boxesOf(pdf, word);
    QVERIFY2(!boxes.empty(), qPrintable(pdf.allLines().join('\n')));
    // Every occurrence of the anchor is collected. A word fits when it stands at the right
    // distance from any one of them, because a band prints many times.
    const std::vector<QRectF> anchors = anchor.isEmpty() ? std::vector<QRectF>{} : boxesOf(pdf, anchor);
    // Three cases: top not checked, top from the top margin, or top relative to an anchor.
    const auto topFits = [&](const QRectF& box) {
        if (top < 0)
            return true;
        if (anchor.isEmpty())
            return qAbs(box.top() - (kMargin + top)) <= 0.5;
        return std::any_of(anchors.begin(), anchors.end(), [&](const QRectF& a) {
            // The box's offset from the anchor must match the designed offset within 0.5 mm. A
            // difference of 0, as in the detail rows anchored on "Picanha", means the same line.
            return qAbs((box.top() - a.top()) - (top - anchorTop)) <= 0.5;
        });
    };
    QString seen;
    bool found = false;
    for (const QRectF& box : boxes) {
        const double edge = rightAligned ? box.right() : box.left();
        seen += QStringLiteral(" (%1, %2)").arg(edge - kMargin).arg(box.top() - kMargin);
        // A box must fit both the edge and the top; the first one that does ends the search
        // successfully.
        if (qAbs(edge - (kMargin + x)) <= 0.5 && topFits(box))
            found = true;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("\"%1\" at%2").arg(word, seen)));
}

void TestShippingLayouts::criteriaEcho_data()
{
    // CriteriaEcho is registered with the meta-type system so it can be a data column.
    QTest::addColumn<CriteriaEcho>("echo");
    QTest::addColumn<QStringList>("expected"); // name=caption for the analytic header
    // With nothing chosen, choice labels show "<Todas>" and date labels stay empty.
    CriteriaEcho none;
    QTest::newRow("nothing chosen") << none
                                    << QStringList{
                                           "ppLabel33=<Todas>",  "ppLabel40=<Todas>", "ppLabel41=<Todas>",
                                           "ppLabel128=<Todas>", "ppLabel45=<Todas>", "ppLabel46=<Todas>",
                                           "ppLabel50=<Todas>",  "ppLabel47=",        "ppLabel60=",
                                           "ppLabel57=",         "ppLabel48="};
    CriteriaEcho some;
    some.choice("regiao") = {3, "3", "Sul"};
    some.choice("romaneio") = {77, "77", "Carga de segunda"};
    // The order's choice carries -1. The expected ppLabel41 stays "<Todas>", so a -1 choice is
    // echoed as no choice.
    some.choice("pedido") = {-1, "-1", "ignorado"};
    some.text("linhas") = "1,2";
    some.dates("producao") = {true, "01/12/2026", "05/12/2026"};
    some.dates("movimento") = {true, "01/12/2026 00:00", "02/12/2026 00:00"};
    // A date range whose flag is false. The expected captions show only the ranges whose flag is
    // true.
    some.dates("etiqueta") = {false, "01/12/2026", "05/12/2026"};
    QTest::newRow("some chosen") << some
                                 << QStringList{"ppLabel33=Sul",
                                                "ppLabel40=77 - Carga de segunda",
                                                "ppLabel41=<Todas>",
                                                "ppLabel45=1,2",
                                                "ppLabel47=01/12/2026",
                                                "ppLabel60=a",
                                                "ppLabel57=05/12/2026",
                                                "ppLabel119=",
                                                "ppLabel48=01/12/2026 00:00 a 02/12/2026 00:00"};
    // a long line list keeps its row: runs of three or more codes as "first-last"
    const auto lines = [](const char* list) {
        CriteriaEcho echo;
        echo.text("linhas") = QString::fromLatin1(list);
        return echo;
    };
    // Forty consecutive codes collapse to a single run, 1-40.
    QTest::newRow("forty lines in a row") << lines("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,"
                                                   "26,27,28,29,30,31,32,33,34,35,36,37,38,39,40")
                                          << QStringList{"ppLabel45=1-40"};
    // 1,2,3 and 7,8,9,10 become runs, 5 stays alone, and 12,13 is too short for a run and stays as
    // listed.
    QTest::newRow("runs and single lines") << lines("1,2,3,5,7,8,9,10,12,13") << QStringList{"ppLabel45=1-3,5,7-10,12,13"};
    // A list with a code that is not a number is echoed as typed.
    QTest::newRow("line list that is not a list of codes") << lines("1,2,x") << QStringList{"ppLabel45=1,2,x"};
}

// Runs both header bands' before-print handlers directly, with no printing, then compares the
// captions they set. Only the names listed for the row are checked.
void TestShippingLayouts::criteriaEcho()
{
    QFETCH(CriteriaEcho, echo);
    QFETCH(QStringList, expected);
    Fixture f;
    f.window.echo = echo;
    f.layouts.ppHeaderBand1BeforePrint();
    f.layouts.ppHeaderBand2BeforePrint();
    for (const QString& pair : expected) {
        const QString name = pair.section('=', 0, 0);
        QCOMPARE(f.layouts.ppAnalitico().controlByName(name).caption(), pair.section('=', 1));
    }
    // the synthetic header shows the same values in its own labels
    QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel66").caption(),
             f.layouts.ppAnalitico().controlByName("ppLabel33").caption());
    QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel79").caption(),
             f.layouts.ppAnalitico().controlByName("ppLabel47").caption());
}

// Order 5001 is the one with a note, so a ticked run shows exactly one caption and one note.
void TestShippingLayouts::orderNoteShowsOnlyWhenTickedAndPresent()
{
    // The same window printed again after the box was ticked or cleared: each run reads it anew.
    Fixture f;
    int run = 0;
    for (const bool ticked : {true, false, true}) {
        // Read at print time through the window provider, so the same Fixture prints differently
        // on each pass.
        f.window.notesTicked = ticked;
        // A new file per pass, so no pass reads an earlier pass's output.
        PdfText pdf = f.print(f.layouts.ppAnalitico(), m_dir, QStringLiteral("notes%1.pdf").arg(++run));
        // order 5001 has a note, 5002 has none
        QCOMPARE(int(boxesOf(pdf, "Observação:").size()), ticked ? 1 : 0);
        QCOMPARE(int(boxesOf(pdf, "manhã").size()), ticked ? 1 : 0);
    }
}

// By order, the break shows the invoice 9101 and no line description; by line, "Bovinos" shows and
// the invoice does not.
void TestShippingLayouts::syntheticBreakKinds_data()
{
    QTest::addColumn<bool>("byOrder");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("by order") << true << "Pedido:"
                              << "9101"
                              << "Bovinos";
    QTest::newRow("by line") << false << "Linha:"
                             << "Bovinos"
                             << "9101";
}

// Prints the synthetic layout with the chosen break kind. It checks the break's caption, one word
// it must show and one it must hide. The count of "Total" words is the same for both kinds.
void TestShippingLayouts::syntheticBreakKinds()
{
    QFETCH(bool, byOrder);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    Fixture f;
    f.window.syntheticType = true;
    f.window.breakByOrder = byOrder;
    f.window.reportTitle = QStringLiteral("Conferência de Expedição - Sintético");
    PdfText pdf = f.print(f.layouts.ppSintetico(), m_dir, "s.pdf");
    const QStringList lines = pdf.allLines();
    QVERIFY2(!boxesOf(pdf, caption).empty(), qPrintable(lines.join('\n')));
    QVERIFY2(!boxesOf(pdf, shown).empty(), qPrintable(lines.join('\n')));
    QVERIFY2(boxesOf(pdf, hidden).empty(), qPrintable(lines.join('\n')));
    // "Total da Linha:" under each of the four breaks of the rows, whatever their kind, and "Total Geral:"
    QCOMPARE(int(boxesOf(pdf, "Total").size()), 5);
}

// Each choice sets the column title in both layouts. The analytic date field stays PRODUCAO, so
// only the title follows the choice.
void TestShippingLayouts::columnNameChangesBothLayouts()
{
    Fixture f;
    for (const QString& choice : {QStringLiteral("Data Produção"), QStringLiteral("Desossa/Embalagem")}) {
        f.layouts.cxColunaPropertiesChange(choice);
        QCOMPARE(f.layouts.ppAnalitico().controlByName("ppLabel16").caption(), choice);
        QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel117").caption(), choice);
        QCOMPARE(f.layouts.ppAnalitico().controlByName("ppDBText12").dataField(), QStringLiteral("PRODUCAO"));
    }
}

// Runs the before-print handlers directly. With the analytic type, only the analytic title follows
// the window's title, and the synthetic one keeps its fixed text.
void TestShippingLayouts::titleFollowsTheReportTypeOfTheWindow()
{
    Fixture f;
    f.window.reportTitle = QStringLiteral("Conferência da Carga");
    f.window.syntheticType = false;
    f.layouts.ppAnaliticoBeforePrint();
    f.layouts.ppSinteticoBeforePrint();
    QCOMPARE(f.layouts.ppAnalitico().controlByName("ppLabel2").caption(), f.window.reportTitle);
    QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel1").caption(),
             QStringLiteral("Conferência de Expedição - Sintético"));
    QCOMPARE(f.layouts.ppAnalitico().controlByName("ppNomeUsuario").caption(),
             QStringLiteral("Usuário: ZARNO_DEMO"));
    QCOMPARE(f.layouts.ppAnalitico().controlByName("ppLabel26").caption(), QStringLiteral("Região:"));
    // With the synthetic type and team mode on, the synthetic title follows the window and its
    // ppLabel64 caption becomes "Equipe:".
    f.window.teamMode = true;
    f.window.syntheticType = true;
    f.layouts.ppSinteticoBeforePrint();
    QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel1").caption(), f.window.reportTitle);
    QCOMPARE(f.layouts.ppSintetico().controlByName("ppLabel64").caption(), QStringLiteral("Equipe:"));
}

// For a present and an absent logo, each layout asks the provider once, however many times it
// prints. An absent logo is not asked for again either.
void TestShippingLayouts::logoReadOncePerWindow()
{
    for (const bool present : {true, false}) {
        Fixture f;
        if (present) {
            QImage logo(200, 80, QImage::Format_RGB32);
            logo.fill(Qt::black);
            f.logo = logo;
        }
        // Two analytic prints; the count must still be 1 afterwards.
        f.print(f.layouts.ppAnalitico(), m_dir, "l1.pdf");
        f.print(f.layouts.ppAnalitico(), m_dir, "l2.pdf");
        QCOMPARE(f.logoReads, 1);
        f.window.syntheticType = true;
        PdfText pdf = f.print(f.layouts.ppSintetico(), m_dir, "l3.pdf");
        QCOMPARE(f.logoReads, 2); // the synthetic header's own image, once
        // The analytic image holds a picture only when the provider gave one.
        QCOMPARE(f.layouts.ppAnalitico().controlByName("ppImage1").picture().isNull(), !present);
        // the logo's box: dark pixels where the logo stands only when there is a logo
        const QImage page = pdf.render(0, 72).convertToFormat(QImage::Format_Grayscale8);
        // Millimetres to pixels at 72 dpi: (6.35 + 0.8 + 18) / 25.4 × 72 = 71.3, so x = 71, and
        // (6.35 + 1.3 + 6.6) / 25.4 × 72 = 40.4, so y = 40. The check looks for dark paper there
        // on the synthetic print's first page, and the logo is filled black.
        const int x = qRound((kMargin + 0.8 + 18) / 25.4 * 72);
        const int y = qRound((kMargin + 1.3 + 6.6) / 25.4 * 72);
        QCOMPARE(qGray(page.pixel(x, y)) < 100, present);
    }
}

// Applies every option except the order notes, with one order-detail field changed. It checks the
// changed properties and then where the printed synthetic layout puts the region and the notes.
void TestShippingLayouts::runSettingsApplied()
{
    EveryOptionSettings settings;
    settings.orderDetailFields[2] = QStringLiteral("DESCRIÇÃO_AGENTE");
    settings.orderNotesVisible = false;
    Fixture f;
    f.layouts.applySettings(settings);
    Report& s = f.layouts.ppSintetico();
    QCOMPARE(f.layouts.ppAnalitico().controlByName("ppDBText19").dataField(),
             QStringLiteral("RASTREABILIDADE"));
    QCOMPARE(s.controlByName("ppLabel96").caption(), QStringLiteral("Rastreabilidade - Abate"));
    // 2.5104 inches × 25.4 = 63.76 mm, within 0.01.
    QVERIFY(qAbs(s.band("ppHeaderBand2")->height() - 63.76) < 0.01);
    QVERIFY(qAbs(s.controlByName("ppRegion1").top() - 42.60) < 0.01);
    QVERIFY(s.controlByName("ppRegion1").isVisible());
    QCOMPARE(s.controlByName("ppDBText33").dataField(), QStringLiteral("DESCRIÇÃO_AGENTE"));
    // Hidden because orderNotesVisible is false in this copy of the settings.
    QVERIFY(!s.controlByName("ppDBMemo2").isVisible());
    // printed: the customer of the first row in the header region on page 1, the notes region
    // before the slaughter-lot summary
    f.window.syntheticType = true;
    // Prints through the same Report reference s, after the window is switched to the synthetic
    // type.
    PdfText pdf = f.print(s, m_dir, "settings.pdf");
    const QStringList page1 = pdf.lines(0);
    // The first row belongs to order 1, customer 301.
    QVERIFY2(page1.contains(QStringLiteral("Cliente: 301 - Frigorífico Açougue São João 1")),
             qPrintable(page1.join('\n')));
    const std::vector<QRectF> note = boxesOf(pdf, "manhã");
    const std::vector<QRectF> lots = boxesOf(pdf, "Faena");
    // "Faena" is a word of the slaughter-lot summary's title ("Fecha Faena"). The load list's note
    // must end above it.
    QVERIFY(note.size() == 1 && lots.size() == 1);
    QVERIFY(note[0].bottom() < lots[0].top());
    // the region's children moved with it: "Cliente:" at 1.6 mm below the region's top
    const QRectF customer = boxesOf(pdf, "Cliente:").back(); // the first is the criteria echo's
    QVERIFY2(qAbs(customer.top() - (kMargin + 42.60 + 1.6)) < 0.5,
             qPrintable(QString::number(customer.top())));
}

// Sums per order, per line and overall printed as the rows add up.
void TestShippingLayouts::analyticTotalsMatchTheRows()
{
    // Recomputes the sums from f.lots. With two orders, order 1 (serials 1–8) weighs 8 × 1000.125
    // + 3.5 × 36 = 8127.0 and order 2 weighs 8351.0, 16478.0 in all. The pieces add up to 32 + 31
    // = 63.
    Fixture f;
    PdfText pdf = f.print(f.layouts.ppAnalitico(), m_dir, "totals.pdf");
    std::map<int, double> perOrder;
    double all = 0;
    int pieces = 0;
    for (const Lot& lot : f.lots) {
        perOrder[lot.order] += lot.weight;
        all += lot.weight;
        pieces += lot.pieces;
    }
    const QStringList lines = pdf.allLines();
    for (const auto& [order, weight] : perOrder) {
        // startsWith, because the total line goes on with further figures after the weight.
        const QString want = QStringLiteral("Total do Pedido: %1").arg(brazilian(weight));
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(want); }),
            qPrintable(want + "\n" + lines.join('\n')));
    }
    const QString grand = QStringLiteral("Total Geral: %1").arg(brazilian(all));
    const auto at =
        std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(grand); });
    QVERIFY2(at != lines.end(), qPrintable(grand + "\n" + lines.join('\n')));
    // The pieces total is the last figure of the grand total line.
    QVERIFY2(at->endsWith(QStringLiteral(" %1").arg(pieces)), qPrintable(*at));
}

// Texts the design puts side by side stay visibly apart: a product description clipped at the
// end of its column leaves blank paper before the traceability column, and the quantity title
// does not touch the pieces title.
void TestShippingLayouts::neighbouringColumnsKeepAGap()
{
    // A single-row run whose product description is longer than its column.
    Fixture f;
    std::vector<QVariant> row = analyticRow(f.lots.front(), 1);
    row[kAnalyticColumns.indexOf("DESC_PRODUTO")] =
        QStringLiteral("CONTRA FILÉ RESFRIADO DE NOVILHO PRECOCE");
    MemoryPipeline rows(kAnalyticColumns, {row});
    // rows lives until the end of the test, so it outlives the print that reads it.
    f.layouts.ppAnalitico().setPipeline(&rows);
    PdfText pdf = f.print(f.layouts.ppAnalitico(), m_dir, "gap.pdf");

    const std::vector<PdfWord> words = pdf.words(0);
    // If the quantity and pieces titles touched, the text would come back as one word starting
    // with "Qtde.". That is what the following check reports.
    const auto title = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text.startsWith(QLatin1String("Qtde."));
    });
    QVERIFY(title != words.end());
    QVERIFY2(title->text == "Qtde.", qPrintable(QStringLiteral("\"%1\" reads as one word").arg(title->text)));
    const QRectF quantity = title->box;
    // "Nº" is taken as the start of the pieces title; at least 0.5 mm must separate the two
    // titles.
    const QRectF pieces = pdf.find(0, "Nº").box;
    QVERIFY2(pieces.left() - quantity.right() >= 0.5,
             qPrintable(QStringLiteral("%1 mm").arg(pieces.left() - quantity.right())));

    const QRectF description = pdf.find(0, "CONTRA").box;
    QVERIFY(!description.isEmpty());
    // At 600 dpi, 0.5 mm is about 12 pixels (0.5 / 25.4 × 600 = 11.8).
    constexpr double kDpi = 600;
    const QImage page = pdf.render(0, kDpi).convertToFormat(QImage::Format_Grayscale8);
    const auto px = [](double mm) { return qRound(mm / 25.4 * kDpi); };
    // the first word after the description on its line, and the 0.5 mm of paper before it
    std::vector<PdfWord> line;
    // Words on the description's line, within 0.3 mm, that start right of 34.7 mm from the margin,
    // with 0.3 mm of slack.
    for (const PdfWord& w : pdf.words(0))
        if (qAbs(w.box.top() - description.top()) < 0.3 && w.box.left() > kMargin + 34.7 - 0.3)
            line.push_back(w);
    QVERIFY(!line.empty());
    // The leftmost of those words marks where the next column begins.
    const double nextColumn =
        std::min_element(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.box.left() < b.box.left();
        })->box.left();
    // Counts pixels darker than gray 160 in the strip from 0.5 mm before the next column to one
    // pixel short of it. A clipped description must leave that strip blank.
    int ink = 0;
    for (int y = px(description.top()); y <= px(description.bottom()); ++y)
        for (int x = px(nextColumn - 0.5); x < px(nextColumn) - 1; ++x)
            ink += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
    QVERIFY2(
        ink == 0,
        qPrintable(
            QStringLiteral("%1 dark pixels in the 0.5 mm before \"%2\"").arg(ink).arg(line.front().text)));
}

// The page number is kept inside the right margin, so it grows to the left as the page count
// gets longer. Read from a one-page run: "Pág. 1 de 1" and the width of a digit give the width of
// "Pág. 99999 de 99999", which must still end clear of the print date-time.
void TestShippingLayouts::printDateTimeClearsPageNumbersUpToFiveDigits_data()
{
    // Both layouts get the same footer check.
    QTest::addColumn<bool>("synthetic");
    QTest::newRow("analytic") << false;
    QTest::newRow("synthetic") << true;
}

// A one-order run gives 8 rows and a single page, so the page number reads "Pág. 1 de 1".
void TestShippingLayouts::printDateTimeClearsPageNumbersUpToFiveDigits()
{
    QFETCH(bool, synthetic);
    Fixture f(1);
    f.window.syntheticType = synthetic;
    PdfText pdf = f.print(synthetic ? f.layouts.ppSintetico() : f.layouts.ppAnalitico(), m_dir, "footer.pdf");
    QCOMPARE(pdf.pageCount(), 1);
    const QRectF page = pdf.find(0, QStringLiteral("Pág.")).box;
    QVERIFY(!page.isEmpty());
    std::vector<PdfWord> footer;
    // The footer line: words whose top is within 0.3 mm of "Pág.".
    for (const PdfWord& w : pdf.words(0))
        if (qAbs(w.box.top() - page.top()) < 0.3)
            footer.push_back(w);
    // The print time is the footer word shaped hh:mm:ss.
    const auto time = std::find_if(footer.begin(), footer.end(), [](const PdfWord& w) {
        return QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(w.text).hasMatch();
    });
    // The rightmost footer word must be the page count "1".
    const auto last = std::max_element(footer.begin(), footer.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.box.right() < b.box.right();
    });
    QVERIFY(time != footer.end());
    QCOMPARE(last->text, QStringLiteral("1"));
    const double digit = last->box.width();
    // From the left of "Pág." to the right of the last "1" is the width of "Pág. 1 de 1". Adding 8
    // digit widths makes both numbers five digits. The text is anchored at its right edge, so it
    // would start that far left of its right end.
    const double longest = last->box.right() - page.left() + 8 * digit; // four more digits, twice
    const double start = last->box.right() - longest;
    // The widest page number must still leave 0.5 mm after the time.
    QVERIFY2(start - time->box.right() >= 0.5,
             qPrintable(QStringLiteral("the time ends at %1 mm, \"Pág. 99999 de 99999\" would start at %2 mm")
                            .arg(time->box.right() - kMargin)
                            .arg(start - kMargin)));
}

// A slaughter-lot summary longer than a page: every page that lists lots has the column titles
// above its first lot, and no lot is lost.
void TestShippingLayouts::slaughterLotTitlesOnEveryPageOfTheSummary_data()
{
    // The summary is a subreport in both layouts, so both are checked.
    QTest::addColumn<bool>("synthetic");
    QTest::newRow("analytic") << false;
    QTest::newRow("synthetic") << true;
}

void TestShippingLayouts::slaughterLotTitlesOnEveryPageOfTheSummary()
{
    QFETCH(bool, synthetic);
    Fixture f;
    // The Fixture's row is lot 41 from "Fazenda". 149 more rows numbered 42 to 190 follow, each
    // from "Estância N", making 150.
    constexpr int kLots = 150;
    for (int lot = 2; lot <= kLots; ++lot)
        f.summary.addRow({QDate(2026, 11, 1), QVariant(qint64(40 + lot)), QDate(2026, 10, 30),
                          QStringLiteral("Estância %1").arg(lot), QDate(2027, 2, 1), QDate(2027, 3, 9)});
    f.window.syntheticType = synthetic;
    PdfText pdf = f.print(synthetic ? f.layouts.ppSintetico() : f.layouts.ppAnalitico(), m_dir, "lots.pdf");
    int lots = 0;
    int pagesWithLots = 0;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        double firstLot = 1e9;
        double title = -1;
        int titles = 0;
        for (const PdfWord& w : pdf.words(page)) {
            // Each lot is counted once, by the first word of its origin.
            if (w.text == "Fazenda" || w.text == QStringLiteral("Estância")) {
                ++lots;
                firstLot = std::min(firstLot, w.box.top());
            } else if (w.text == "Faena") {
                ++titles;
                title = w.box.top();
            }
        }
        // Pages with no lot are skipped and do not count.
        if (firstLot == 1e9)
            continue;
        ++pagesWithLots;
        // Exactly one title per page, standing above that page's first lot.
        QVERIFY2(titles == 1 && title < firstLot, qPrintable(QStringLiteral("page %1: %2 titles\n%3")
                                                                 .arg(page + 1)
                                                                 .arg(titles)
                                                                 .arg(pdf.lines(page).mid(0, 6).join('\n'))));
    }
    // No lot is lost or printed twice across the page breaks.
    QCOMPARE(lots, kLots);
    QVERIFY(pagesWithLots >= 2);
}

// Both layouts printed with every optional part shown; the page images go to the build folder
// (layouts-pages/) to be looked at, and no two printed words may overlap.
void TestShippingLayouts::pagesHaveNoOverlappingTexts_data()
{
    // orders sets how many orders someLots builds, at 8 rows each.
    QTest::addColumn<bool>("synthetic");
    QTest::addColumn<bool>("byOrder");
    QTest::addColumn<int>("orders");
    QTest::newRow("analytic") << false << false << 2;
    QTest::newRow("synthetic by line") << true << false << 2;
    QTest::newRow("synthetic by order") << true << true << 2;
    // three-digit page numbers in the footer
    QTest::newRow("analytic long") << false << false << 160;
    QTest::newRow("synthetic long") << true << true << 300;
}

// Prints with every option, echo and a logo. It saves page images for inspection and fails when
// two words on a checked page overlap.
void TestShippingLayouts::pagesHaveNoOverlappingTexts()
{
    QFETCH(bool, synthetic);
    QFETCH(bool, byOrder);
    QFETCH(int, orders);
    Fixture f(orders);
    f.window.notesTicked = true;
    f.window.syntheticType = synthetic;
    f.window.breakByOrder = byOrder;
    f.window.reportTitle = synthetic ? QStringLiteral("Conferência de Expedição - Sintético")
                                     : QStringLiteral("Conferência de Expedição - Analítico");
    f.window.echo.choice("regiao") = {3, "3", "Região Sul e Sudeste"};
    f.window.echo.choice("romaneio") = {77, "77", "Carga de segunda-feira"};
    f.window.echo.dates("producao") = {true, "01/11/2026", "30/11/2026"};
    f.window.echo.dates("etiqueta") = {true, "01/11/2026", "30/11/2026"};
    f.window.echo.dates("movimento") = {true, "01/12/2026 00:00", "05/12/2026 23:59"};
    f.window.echo.dates("faturamento") = {true, "01/12/2026", "05/12/2026"};
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(200, 40, 40));
    f.logo = logo;
    const EveryOptionSettings settings;
    f.layouts.applySettings(settings);
    // The data tag with spaces replaced gives both the PDF's and the images' file names.
    const QString name = QString(QTest::currentDataTag()).replace(' ', '-');
    PdfText pdf =
        f.print(synthetic ? f.layouts.ppSintetico() : f.layouts.ppAnalitico(), m_dir, name + ".pdf");
    // ZARNO_BINARY_DIR is a build-time macro, glued to the folder name as a string literal.
    const QString out = QStringLiteral(ZARNO_BINARY_DIR "/layouts-pages");
    QDir().mkpath(out);
    // Long runs must reach three-digit page numbers.
    if (orders > 2)
        QVERIFY2(pdf.pageCount() >= 100, qPrintable(QString::number(pdf.pageCount())));
    for (int page = 0; page < pdf.pageCount(); ++page) {
        // Long runs check and save only their last two pages.
        if (orders > 2 && page < pdf.pageCount() - 2)
            continue;
        QVERIFY(pdf.render(page, 110).save(QStringLiteral("%1/%2-%3.png").arg(out, name).arg(page + 1)));
        const std::vector<PdfWord> words = pdf.words(page);
        // Every pair of words on the page is compared.
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t j = i + 1; j < words.size(); ++j) {
                const QRectF common = words[i].box.intersected(words[j].box);
                // A shared area narrower than 0.2 mm or lower than 0.5 mm counts as touching, not
                // overlapping.
                QVERIFY2(common.width() < 0.2 || common.height() < 0.5,
                         qPrintable(QStringLiteral("page %1: \"%2\" and \"%3\" overlap")
                                        .arg(page + 1)
                                        .arg(words[i].text, words[j].text)));
            }
    }
}

// Creates the application object and runs every private slot as a test, with each _data slot
// feeding its test.
QTEST_MAIN(TestShippingLayouts)
#include "tst_ShippingLayouts.moc"
