// Layouts rendered to PDF and read back with poppler: groups and sums, page numbering,
// stretching memos, regions and sub-reports, missing fields, formats, print-time events.
#include "NumberInk.h"
#include "PdfText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zarno::report;

namespace {

// Two sections, positive and negative, with grouping and three decimals; the output uses dot
// grouping and a decimal comma, so 1000.0 prints "1.000,000" and -0.5 prints "-0,500".
const QString kWeight = QStringLiteral("#,0.000;-#,0.000");

// Orders broken by product line, with weights summed per line, per order and overall.
struct GroupedFixture
{
    // Worked: Bovinos in P1 sums 1.5 + 2.25 = 3.75, P1 adds Lombo for 1003.75, and P2's -0.5
    // brings the overall sum to 1003.25. Only Alcatra has an OBS note, which
    // printTimeEventsChangeTheOutput relies on.
    MemoryPipeline rows{{"PEDIDO", "LINHA", "PRODUTO", "PESO", "OBS"},
                        {{"P1", "Bovinos", "Picanha", 1.5, QVariant()},
                         {"P1", "Bovinos", "Alcatra", 2.25, "nota"},
                         {"P1", "Suinos", "Lombo", 1000.0, QVariant()},
                         {"P2", "Bovinos", "Acem", -0.5, QVariant()}}};
    Report report{"grupos"};

    GroupedFixture()
    {
        report.setPipeline(&rows);
        report.pageHeader()
            .setHeight(8)
            .add(ReportControl::label("lTitulo", "Conferencia", 0, 0, 60))
            .setFont(12, true);
        // gPedido is added before gLinha and prints outside it: each order header comes before the
        // line headers under it.
        ReportGroup& order = report.addGroup("gPedido", "PEDIDO");
        order.header().setHeight(6);
        order.header().add(ReportControl::label("lPedido", "Pedido:", 0, 1, 20)).setFont(9, true);
        order.header().add(ReportControl::dataText("tPedido", "PEDIDO", 22, 1, 20)).setFont(9, true);
        order.footer().setHeight(6);
        order.footer().add(ReportControl::label("lTotPed", "Total do Pedido:", 0, 1, 30)).setFont(7, true);
        // The sum resets on gPedido, so each order footer shows only that order's weights.
        order.footer()
            .add(ReportControl::sum("sPedido", "PESO", "gPedido", 60, 1, 30))
            .setFont(7)
            .setDisplayFormat(kWeight)
            .setAlignment(Qt::AlignRight);
        ReportGroup& line = report.addGroup("gLinha", "LINHA");
        line.header().setHeight(5);
        line.header().add(ReportControl::label("lLinha", "Linha:", 5, 1, 12)).setFont(8);
        line.header().add(ReportControl::dataText("tLinha", "LINHA", 18, 1, 40)).setFont(8);
        line.footer().setHeight(5);
        line.footer().add(ReportControl::label("lTotLin", "Total da Linha:", 5, 1, 30)).setFont(7, true);
        line.footer()
            .add(ReportControl::sum("sLinha", "PESO", "gLinha", 60, 1, 30))
            .setFont(7)
            .setDisplayFormat(kWeight)
            .setAlignment(Qt::AlignRight);
        ReportBand& detail = report.detail();
        detail.setHeight(4);
        detail.add(ReportControl::dataText("tProduto", "PRODUTO", 10, 0.3, 40)).setFont(7);
        detail.add(ReportControl::dataText("tPeso", "PESO", 60, 0.3, 30))
            .setFont(7)
            .setDisplayFormat(kWeight)
            .setAlignment(Qt::AlignRight);
        report.summary().setHeight(6);
        report.summary().add(ReportControl::label("lGeral", "Total Geral:", 0, 1, 30)).setFont(7, true);
        // An empty reset group leaves the sum running over the whole report.
        report.summary()
            .add(ReportControl::sum("sGeral", "PESO", QString(), 60, 1, 30))
            .setFont(7, true)
            .setDisplayFormat(kWeight)
            .setAlignment(Qt::AlignRight);
        report.pageFooter().setHeight(6);
        // PageNoDesc prints as "Pág. N de M", as the expected lines show.
        report.pageFooter()
            .add(ReportControl::systemVariable("vPagina", SystemVariable::PageNoDesc, 170, 1, 20))
            .setFont(8);
    }
};

// Prints `report` to a PDF in `dir` and returns its path.
QString printPdf(Report& report, const QTemporaryDir& dir, const QString& name = QStringLiteral("out.pdf"))
{
    // Several prints in one test must pass different names, or the second overwrites the first
    // file.
    const QString path = dir.filePath(name);
    report.setDeviceType(QStringLiteral("PDFFile"));
    report.setOutputFileName(path);
    report.print();
    return path;
}

// Fails unless every expected line occurs in `lines`, in this order (other lines between).
bool containsInOrder(const QStringList& lines, const QStringList& expected, QString* missing)
{
    // at only moves forward and steps past each match, so two equal expected lines need two equal
    // lines in `lines`; for example lines A, B, A and expected A, A pass with indices 0 and 2.
    int at = 0;
    for (const QString& want : expected) {
        while (at < lines.size() && lines[at] != want)
            ++at;
        // missing is set only on failure and holds the first expected line not found after the
        // previous match.
        if (at == lines.size()) {
            *missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

QStringList numberedRows(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("R%1").arg(i);
    return names;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every slot; m_dir lives as long as the test object, so all slots write into
    // the same directory.
    void init() { QVERIFY(m_dir.isValid()); }
    void groupBreaksAndSums();
    void pageNofMOnEveryPage();
    void stretchingMemoPushesTheBand();
    void hiddenRegionMovesTheSubReportUp();
    void subReportFlowsAcrossPages();
    void missingFieldPrintsNothing();
    void textPositionsFollowTheLayout();
    void printTimeEventsChangeTheOutput();
    void settingsStayBetweenRuns();
    void fontsAreEmbedded();
    void valuesStayWholeOnThePage_data();
    void valuesStayWholeOnThePage();
    void descriptionsAreStillCutAtTheirBox();
    void namesInOtherScriptsFallBackToAFontThatHasThem();

private:
    QTemporaryDir m_dir;
};

void TestReportLayout::groupBreaksAndSums()
{
    GroupedFixture f;
    PdfText pdf(printPdf(f.report, m_dir));
    QVERIFY(pdf.isValid());
    // Four data rows with two group levels fit on a single page.
    QCOMPARE(pdf.pageCount(), 1);
    QString missing;
    // Each entry is one printed line as read back by poppler, words joined by spaces, so a band's
    // labels and values share an entry.
    const QStringList expected{"Conferencia",
                               "Pedido: P1",
                               "Linha: Bovinos",
                               "Picanha 1,500",
                               "Alcatra 2,250",
                               "Total da Linha: 3,750",
                               "Linha: Suinos",
                               "Lombo 1.000,000",
                               "Total da Linha: 1.000,000",
                               "Total do Pedido: 1.003,750",
                               "Pedido: P2",
                               "Linha: Bovinos",
                               "Acem -0,500",
                               "Total da Linha: -0,500",
                               "Total do Pedido: -0,500",
                               "Total Geral: 1.003,250",
                               "Pág. 1 de 1"};
    QVERIFY2(containsInOrder(pdf.lines(0), expected, &missing),
             qPrintable("missing or out of order: " + missing + "\n" + pdf.lines(0).join('\n')));
}

void TestReportLayout::pageNofMOnEveryPage()
{
    // 300 bands of 5 mm add up to 1500 mm, about five A4 page heights of 297 mm before margins and
    // footer.
    QStringList names = numberedRows(300);
    std::vector<std::vector<QVariant>> rows;
    for (const QString& n : names)
        rows.push_back({n});
    MemoryPipeline pipeline({"NOME"}, rows);
    Report report;
    report.setPipeline(&pipeline);
    report.detail().setHeight(5).add(ReportControl::dataText("t", "NOME", 0, 0, 30)).setFont(8);
    report.pageFooter().setHeight(6);
    report.pageFooter()
        .add(ReportControl::systemVariable("v", SystemVariable::PageNoDesc, 150, 1, 40))
        .setFont(8)
        .setAlignment(Qt::AlignRight);
    PdfText pdf(printPdf(report, m_dir));
    const int pages = pdf.pageCount();
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
    QStringList all;
    for (int i = 0; i < pages; ++i) {
        const QStringList lines = pdf.lines(i);
        // The footer is the last text of each page, and its total M equals the final page count on
        // every page.
        QCOMPARE(lines.last(), QStringLiteral("Pág. %1 de %2").arg(i + 1).arg(pages));
        // right-aligned in its box: the text ends at the box's right edge (margin + 190 mm)
        double rightEdge = 0;
        for (const PdfWord& w : pdf.words(i))
            rightEdge = std::max(rightEdge, w.box.right());
        // Worked: the default left margin 6.35 mm plus the control's left 150 and width 40 puts
        // the right edge at 196.35 mm.
        QVERIFY2(qAbs(rightEdge - (6.35 + 190)) < 0.3, qPrintable(QString::number(rightEdge)));
        // Dropping each page's footer line leaves only data rows for the comparison below.
        all << lines.mid(0, lines.size() - 1);
    }
    QCOMPARE(all, names); // every row once, in order, none lost at page ends
}

void TestReportLayout::stretchingMemoPushesTheBand()
{
    const QString longNote =
        QStringLiteral("primeira parte de uma observacao comprida que precisa de varias linhas para caber na "
                       "largura estreita da coluna e termina aqui FIM");
    MemoryPipeline pipeline({"NOME", "OBS"}, {{"R1", longNote}, {"R2", "curta"}, {"R3", QVariant()}});
    Report report;
    report.setPipeline(&pipeline);
    ReportBand& detail = report.detail();
    // Dynamic height lets the band grow past its design height of 4 mm when the memo wraps.
    detail.setHeight(4).setDynamicHeight(true);
    detail.add(ReportControl::dataText("t", "NOME", 0, 0.3, 10)).setFont(8);
    detail.add(ReportControl::dataMemo("m", "OBS", 20, 0.3, 40))
        .setFont(8)
        .setStretch(true)
        .setWordWrap(true);
    PdfText pdf(printPdf(report, m_dir));
    const QStringList lines = pdf.lines(0);
    // The long note wraps in a 40 mm column at 8 pt, so R1 alone takes several lines before R2.
    QVERIFY2(lines.size() >= 6, qPrintable(lines.join('\n')));
    QVERIFY(lines[0].startsWith("R1 primeira"));
    // every word of the note printed, in order, on several lines
    QString joined;
    // Every line before the first one starting with R2 belongs to R1: its name and the wrapped
    // note.
    const int r2 = lines.indexOf(QRegularExpression("^R2.*"));
    QVERIFY(r2 > 2);
    for (int i = 0; i < r2; ++i)
        joined += (i ? " " : "") + lines[i];
    QCOMPARE(joined, "R1 " + longNote);
    const double y1 = pdf.find(0, "R1").box.top();
    const double y2 = pdf.find(0, "R2").box.top();
    const double y3 = pdf.find(0, "R3").box.top();
    const double fin = pdf.find(0, "FIM").box.bottom();
    QVERIFY2(y2 > fin, "the next row starts below the memo's last line");
    // R1's band must be taller than three lines of about 3 mm each.
    QVERIFY(y2 - y1 > 3 * 3.0);
    // y3 − y2 is R2's band height, and R2's note "curta" fits on one line.
    QVERIFY(qAbs((y3 - y2) - 4.0) < 0.05); // a one-line memo keeps the design height
}

namespace {

// One detail row, then a summary whose sub-report is shifted relative to a stretching region;
// lotCount sets how many lot rows the child prints.
struct SummaryFixture
{
    MemoryPipeline rows{{"NOME"}, {{"R1"}}};
    // The lot pipeline starts empty and is filled in the constructor, before the child report is
    // given it.
    MemoryPipeline lots{{"LOTE"}, {}};
    Report report;

    explicit SummaryFixture(int lotCount = 2)
    {
        for (int i = 1; i <= lotCount; ++i)
            lots.addRow({QStringLiteral("L%1").arg(i)});
        report.setPipeline(&rows);
        report.detail().setHeight(4).add(ReportControl::dataText("t", "NOME", 0, 0, 20)).setFont(8);
        ReportBand& summary = report.summary();
        summary.setHeight(30).setDynamicHeight(true);
        summary.add(ReportControl::label("lTotal", "Total", 0, 1, 20)).setFont(8);
        ReportControl& region = summary.add(ReportControl::region("rObs", 0, 6, 190, 10));
        region.setStretch(true);
        region.addChild(ReportControl::label("lObs", "Observacao:", 2, 7, 20)).setFont(8, true);
        auto child = std::make_unique<Report>();
        child->setPipeline(&lots);
        child->title().setHeight(5).add(ReportControl::label("lLotes", "Lotes", 5, 1, 20)).setFont(8);
        child->detail().setHeight(4).add(ReportControl::dataText("tLote", "LOTE", 5, 0, 20)).setFont(7);
        // The sub-report sits at top 18 under the region (top 6, height 10); with shiftRelativeTo
        // it moves with rObs instead of keeping a fixed place.
        summary.add(ReportControl::subReport("sub", std::move(child), 3, 18, 190)).setShiftRelativeTo("rObs");
        report.pageFooter().setHeight(6);
        report.pageFooter().add(ReportControl::label("lRodape", "Rodape", 0, 1, 20)).setFont(8);
    }
};

} // namespace

void TestReportLayout::hiddenRegionMovesTheSubReportUp()
{
    SummaryFixture f;
    PdfText shown(printPdf(f.report, m_dir, "shown.pdf"));
    // The same Report object prints twice; only the region's visibility differs between the runs.
    f.report.control("rObs")->setVisible(false);
    PdfText hidden(printPdf(f.report, m_dir, "hidden.pdf"));

    QVERIFY(shown.lines(0).contains("Observacao:"));
    QVERIFY(!hidden.lines(0).contains("Observacao:"));
    QString missing;
    QVERIFY(containsInOrder(hidden.lines(0), {"R1", "Total", "Lotes", "L1", "L2", "Rodape"}, &missing));
    const double shownTop = shown.find(0, "Lotes").box.top();
    const double hiddenTop = hidden.find(0, "Lotes").box.top();
    // Worked: hiding rObs takes away its 10 mm height, so Lotes rises by 10 mm, within 0.1 mm.
    QVERIFY2(qAbs((shownTop - hiddenTop) - 10.0) < 0.1,
             qPrintable(QString("moved %1 mm").arg(shownTop - hiddenTop)));
    // the sub-report keeps its own left offset
    QVERIFY(qAbs(hidden.find(0, "L1").box.left() - (6.35 + 3 + 5)) < 0.3);
}

void TestReportLayout::subReportFlowsAcrossPages()
{
    // 150 lots of 4 mm need about 600 mm, more than one page holds, so the sub-report must
    // continue on later pages.
    SummaryFixture f(150);
    PdfText pdf(printPdf(f.report, m_dir));
    QVERIFY(pdf.pageCount() >= 2);
    QStringList lots;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QStringList lines = pdf.lines(p);
        QCOMPARE(lines.last(), QStringLiteral("Rodape")); // the parent's page footer on every page
        // Lines starting with L are lot rows, except the child's title Lotes; R1, Total,
        // Observacao and Rodape never start with L.
        for (const QString& l : lines)
            if (l.startsWith('L') && l != "Lotes")
                lots << l;
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected << QStringLiteral("L%1").arg(i);
    // Every lot appears exactly once and in order across the page breaks.
    QCOMPARE(lots, expected);
}

void TestReportLayout::missingFieldPrintsNothing()
{
    MemoryPipeline pipeline({"NOME"}, {{"R1"}});
    Report report;
    report.setPipeline(&pipeline);
    report.detail().setHeight(5);
    report.detail().add(ReportControl::label("l", "Ausente:", 0, 0, 20)).setFont(8);
    // A data field absent from the pipeline prints nothing, and print raises no error.
    report.detail().add(ReportControl::dataText("t", "CAMPO_QUE_NAO_EXISTE", 25, 0, 30)).setFont(8);
    report.detail().add(ReportControl::sum("s", "OUTRO_CAMPO", QString(), 60, 0, 30)).setFont(8);
    report.detail().add(ReportControl::dataText("n", "nome", 100, 0, 30)).setFont(8); // any letter case
    PdfText pdf(printPdf(report, m_dir));
    // Worked: the missing field prints nothing, the sum over a missing field prints 0, and "nome"
    // finds NOME, giving one line.
    QCOMPARE(pdf.lines(0), QStringList{"Ausente: 0 R1"});
}

void TestReportLayout::textPositionsFollowTheLayout()
{
    MemoryPipeline pipeline({"V"}, {{1234.5}});
    Report report;
    // QMarginsF takes left, top, right, bottom: 10 mm left and 20 mm top.
    report.pageSetup().setMargins(QMarginsF(10, 20, 10, 10));
    report.setPipeline(&pipeline);
    report.title().setHeight(10);
    ReportBand& detail = report.detail();
    detail.setHeight(5);
    detail.add(ReportControl::label("left", "Esquerda", 30, 2, 40)).setFont(10);
    detail.add(ReportControl::dataText("right", "V", 80, 2, 40))
        .setFont(10)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    detail.add(ReportControl::label("center", "Meio", 130, 2, 40)).setFont(10).setAlignment(Qt::AlignHCenter);
    PdfText pdf(printPdf(report, m_dir));
    const PdfWord left = pdf.find(0, "Esquerda");
    const PdfWord right = pdf.find(0, "1.234,500");
    const PdfWord center = pdf.find(0, "Meio");
    // Worked: the left margin 10 plus the label's left 30 gives 40 mm.
    QVERIFY(qAbs(left.box.left() - (10 + 30)) < 0.3);
    // Worked: right-aligned, the number ends at 10 + 80 + 40 = 130 mm.
    QVERIFY(qAbs(right.box.right() - (10 + 80 + 40)) < 0.3);
    // Worked: centred, the word's middle is at 10 + 130 + 40 / 2 = 160 mm.
    QVERIFY(qAbs(center.box.center().x() - (10 + 130 + 20)) < 0.3);
    // below the 20 mm top margin and the 10 mm title, 2 mm into the band
    QVERIFY2(qAbs(left.box.top() - 32) < 0.3, qPrintable(QString::number(left.box.top())));
}

void TestReportLayout::printTimeEventsChangeTheOutput()
{
    GroupedFixture f;
    QStringList seen;
    // The report's beforePrint runs before the page header prints, so the changed caption is the
    // first line.
    f.report.setBeforePrint([&] { f.report.control("lTitulo")->setCaption("Titulo do Relatorio"); });
    // the order header reads its own row: P1's second row has a note, but the header prints at its first
    f.report.group("gLinha")->header().setBeforePrint([&] {
        // Worked: the gLinha header fires three times, once per line group, with the group's first
        // row current: Picanha, Lombo and Acem.
        seen << f.report.fieldValue("PRODUTO").toString();
        // Visibility is set anew on each call, not only hidden, so the state from one group never
        // carries into the next.
        f.report.control("tLinha")->setVisible(f.report.fieldValue("LINHA").toString() != "Suinos");
    });
    f.report.detail().setBeforePrint(
        [&] { f.report.control("tProduto")->setVisible(f.report.fieldValue("OBS").isNull()); });
    PdfText pdf(printPdf(f.report, m_dir));
    const QStringList lines = pdf.lines(0);
    QCOMPARE(lines.first(), QStringLiteral("Titulo do Relatorio"));
    // The label stays and the hidden data text leaves nothing, so the Suinos header reads back as
    // "Linha:" alone.
    QVERIFY(lines.contains("Linha:"));         // Suinos hidden by the event
    QVERIFY(lines.contains("Linha: Bovinos")); // shown again for the next group
    QVERIFY(lines.contains("2,250"));          // Alcatra has a note: name hidden, weight printed
    QVERIFY(!lines.join(' ').contains("Alcatra"));
    QCOMPARE(seen, (QStringList{"Picanha", "Lombo", "Acem"}));
}

void TestReportLayout::settingsStayBetweenRuns()
{
    GroupedFixture f;
    f.report.control("lTitulo")->setCaption("Primeiro");
    // tPeso now shows PRODUTO; the text value passes through the weight format unchanged, giving
    // "Picanha Picanha" on that row.
    f.report.control("tPeso")->setDataField("PRODUTO");
    PdfText first(printPdf(f.report, m_dir, "1.pdf"));
    PdfText second(printPdf(f.report, m_dir, "2.pdf"));
    // Two runs of the same object give equal pages: the first run leaves nothing that alters the
    // second, and the changes made before it stay.
    QCOMPARE(first.lines(0), second.lines(0));
    QCOMPARE(second.lines(0).first(), QStringLiteral("Primeiro"));
    QVERIFY(second.lines(0).contains("Picanha Picanha"));
}

void TestReportLayout::fontsAreEmbedded()
{
    GroupedFixture f;
    const QString path = printPdf(f.report, m_dir);
    QProcess pdffonts;
    // pdffonts lists each font of the PDF: two heading lines, then one row per font.
    pdffonts.start("pdffonts", {path});
    // waitForFinished returns false after 30 s or if the tool cannot be started, so the test fails
    // instead of hanging.
    QVERIFY(pdffonts.waitForFinished(30000));
    const QStringList rows =
        QString::fromUtf8(pdffonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(rows.size() > 2, qPrintable(rows.join('\n')));
    for (const QString& row : rows.mid(2)) {
        QVERIFY2(row.contains("LiberationSans"), qPrintable(row)); // Arial set in Liberation Sans
        const QStringList cols = row.split(' ', Qt::SkipEmptyParts);
        // name type [type...] encoding emb sub uni object ID: emb is the fifth from the end
        QCOMPARE(cols.at(cols.size() - 5), QStringLiteral("yes"));
    }
    QProcess text;
    // With -layout pdftotext keeps the page's layout, and "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", path, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // Order in the text output follows order on the page: Picanha prints before Lombo.
    QVERIFY(out.indexOf("Picanha") < out.indexOf("Lombo"));
    QVERIFY(out.contains("Total Geral:") && out.contains("1.003,250"));
}

// A line of a lot summary: a date, a right-aligned number in a box narrower than the number, and
// further values; totals under it in boxes 0.3 mm apart. Rendered and looked at on the image.
void TestReportLayout::valuesStayWholeOnThePage_data()
{
    QTest::addColumn<QVariant>("lot");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QString>("beside"); // the text left of the lot number
    QTest::newRow("8-digit lot in a 9.5 mm box") << QVariant(26112911) << 1521624.0 << "26/11/2029";
    // The 10-digit lot needs qint64, beyond the range of a 32-bit int.
    QTest::newRow("10-digit lot, largest weight") << QVariant(qint64(9026112911)) << 9999999999.999 << "26/11/2029";
    QTest::newRow("lot after a description cut at its box")
        << QVariant(26112911) << 633527.043 << "FAZENDA SANTA MARIA DO NORTE";
}

void TestReportLayout::valuesStayWholeOnThePage()
{
    QFETCH(QVariant, lot);
    QFETCH(double, weight);
    QFETCH(QString, beside);
    // the gross weight beside the weight: as wide as it, but not wider than its box and the gap allow
    const double gross = weight < 1e9 ? weight + 133180.0 : 1234.5;
    MemoryPipeline rows{{"DATA", "LOTE", "PESO", "BRUTO"}, {{beside, lot, weight, gross}}};
    Report report("lotes");
    report.setPipeline(&rows);
    ReportBand& detail = report.detail();
    detail.setHeight(3.4);
    detail.add(ReportControl::dataText("tData", "DATA", 7.1, 0.5, 18.8)).setFont(7);
    detail.add(ReportControl::dataText("tLote", "LOTE", 27.3, 0.5, 9.5)).setFont(7).setAlignment(Qt::AlignRight);
    detail.add(ReportControl::dataText("tPeso", "PESO", 46.3, 0.5, 14.8))
        .setFont(7)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    // tPeso ends at 46.3 + 14.8 = 61.1 mm, so tBruto starts 0.3 mm after it.
    detail.add(ReportControl::dataText("tBruto", "BRUTO", 61.4, 0.5, 14.3))
        .setFont(7)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    PdfText pdf(printPdf(report, m_dir));
    QVERIFY(pdf.isValid());
    // NumberInk reads the file that printPdf wrote under its default name out.pdf.
    NumberInk ink(m_dir.filePath("out.pdf"));
    const QStringList faults = ink.faults(0);
    // At least three numbers are checked: the lot, the weight and the gross weight.
    QVERIFY(ink.numbersChecked() >= 3);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// Names and descriptions (letters and blanks) are cut at a fixed box as before, not shrunk.
void TestReportLayout::descriptionsAreStillCutAtTheirBox()
{
    // The description is far longer than its 25 mm box holds at 7 pt, so the cut is exercised.
    MemoryPipeline rows{{"DESC", "PESO"}, {{"CONTRA FILE RESFRIADO EMBALADO A VACUO", 12.5}}};
    Report report("cortes");
    report.setPipeline(&rows);
    report.detail().setHeight(4);
    report.detail().add(ReportControl::dataText("tDesc", "DESC", 0, 0.3, 25)).setFont(7);
    report.detail()
        .add(ReportControl::dataText("tPeso", "PESO", 26, 0.3, 20))
        .setFont(7)
        .setDisplayFormat(kWeight)
        .setAlignment(Qt::AlignRight);
    PdfText pdf(printPdf(report, m_dir));
    // the whole text stays in the text layer at its size; the image ends at the box
    const PdfWord first = pdf.find(0, "CONTRA");
    QVERIFY(!first.text.isEmpty());
    // Equal heights with the number's word, within 0.05 mm, show that the description kept its 7
    // pt size.
    QVERIFY2(qAbs(first.box.height() - pdf.find(0, "12,500").box.height()) < 0.05, "shrunk");
    const QRectF ink = pdf.inkBoxMm(0, 300);
    // Worked: tPeso's box ends at 6.35 + 26 + 20 = 52.35 mm, with 0.1 mm allowed beyond; the left
    // check shows the ink starts at the margin.
    QVERIFY2(ink.left() < 6.35 + 0.5 && ink.right() <= 6.35 + 46 + 0.1, qPrintable(QString::number(ink.right())));
    QImage page = pdf.render(0, 300).convertToFormat(QImage::Format_Grayscale8);
    // nothing drawn between the description's box and the number
    const double px = 300 / 25.4;
    const QString weight = QStringLiteral("12,500");
    const double numberLeft = pdf.find(0, weight).box.left();
    // Columns run from 6.35 + 25.2 = 31.55 mm, just past the description box's end at 31.35 mm, to
    // a pixel short of the number; each pixel on the word's rows must stay lighter than 128.
    for (int x = int((6.35 + 25.2) * px); x < int(numberLeft * px) - 1; ++x)
        for (int y = int(first.box.top() * px); y < int(first.box.bottom() * px); ++y)
            QVERIFY2(page.pixelColor(x, y).lightness() > 128, qPrintable(QStringLiteral("ink at %1 mm").arg(x / px)));
}

// A customer name in Japanese, Arabic and emoji: printed with a font that has the glyphs (Arial's
// Liberation Sans has none of them), and read back from the text layer. Qt's PDF writer maps only
// characters of the basic plane back to text, so the cow (U+1F404) is drawn but not read back.
void TestReportLayout::namesInOtherScriptsFallBackToAFontThatHasThem()
{
    const QString name = QStringLiteral("\u682A\u5F0F\u4F1A\u793E \u0645\u0631\u062D\u0628\u0627 \u2615\U0001F404 Boi");
    MemoryPipeline rows{{"CLIENTE"}, {{name}}};
    Report report("nomes");
    report.setPipeline(&rows);
    report.detail().setHeight(6);
    report.detail().add(ReportControl::dataText("tCliente", "CLIENTE", 0, 0.3, 150)).setFont(9, true);
    const QString path = printPdf(report, m_dir);
    PdfText pdf(path);
    QProcess pdffonts;
    pdffonts.start("pdffonts", {path});
    QVERIFY(pdffonts.waitForFinished(30000));
    const QString fonts = QString::fromUtf8(pdffonts.readAllStandardOutput());
    // Arabic comes back in its shaped forms, in reading or in visual order depending on the reader
    const QString text = pdf.lines(0).join(' ').normalized(QString::NormalizationForm_KC).remove(' ');
    for (const QString& part : {QStringLiteral("\u682A\u5F0F\u4F1A\u793E"), QStringLiteral("\u2615"),
                                QStringLiteral("Boi")})
        QVERIFY2(text.contains(part), qPrintable(text + '\n' + fonts));
    QVERIFY2(text.contains(QStringLiteral("\u0645\u0631\u062D\u0628\u0627")) ||
                 text.contains(QStringLiteral("\u0627\u0628\u062D\u0631\u0645")),
             qPrintable(text));
    // Two heading lines plus at least Liberation Sans and one fallback row give four or more
    // newlines.
    QVERIFY2(fonts.count('\n') >= 4, qPrintable(fonts)); // Liberation Sans and the fallbacks
    // Each of the three fallback families must appear among the PDF's fonts.
    for (const char* face : {"DroidSansFallback", "DejaVu", "Symbola"})
        QVERIFY2(fonts.contains(QLatin1String(face)), qPrintable(fonts));
}

QTEST_MAIN(TestReportLayout)
#include "tst_ReportLayout.moc"
