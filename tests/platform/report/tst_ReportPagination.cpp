// How bands meet page ends, read back from PDFs with poppler: bands taller than the space left,
// the page header's row, group headers kept with their first line and repeated on continuation
// pages, page numbers inside the printable area; the page spool's byte form; a partial preview
// that must not print.
#include "PdfText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PageCompressor.h"
#include "platform/report/PageDisplayList.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/widgets/ReportViewer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace zarno::report;

namespace {

constexpr double kPageHeight = 297;
constexpr double kMargin = 6.35;

QString printPdf(Report& report, const QTemporaryDir& dir, const QString& name = QStringLiteral("out.pdf"))
{
    const QString path = dir.filePath(name);
    report.setDeviceType(QStringLiteral("PDFFile"));
    report.setOutputFileName(path);
    report.print();
    return path;
}

// Words of a page sorted top to bottom, then left to right.
std::vector<PdfWord> sortedWords(const PdfText& pdf, int page)
{
    std::vector<PdfWord> words = pdf.words(page);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        if (qAbs(a.box.top() - b.box.top()) > 0.5)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    return words;
}

// Orders whose header carries a note of any length, a footer "Rodape" 10 mm high.
struct NoteFixture
{
    MemoryPipeline rows;
    Report report;

    explicit NoteFixture(const std::vector<std::vector<QVariant>>& data)
        : rows({"PEDIDO", "OBS", "ITEM"}, data)
    {
        report.setPipeline(&rows);
        ReportGroup& order = report.addGroup("gPedido", "PEDIDO");
        order.header().setHeight(8).setDynamicHeight(true);
        order.header().add(ReportControl::dataText("tPedido", "PEDIDO", 0, 0.5, 30)).setFont(9, true);
        order.header().add(ReportControl::dataMemo("mObs", "OBS", 20, 4, 150)).setFont(9).setStretch(true);
        report.detail().setHeight(4).add(ReportControl::dataText("tItem", "ITEM", 5, 0.3, 40)).setFont(8);
        report.pageFooter().setHeight(10);
        report.pageFooter().add(ReportControl::label("lRodape", "Rodape", 0, 2, 20)).setFont(8);
    }
};

QString noteOfLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("nota%1").arg(i);
    return lines.join('\n');
}

} // namespace

class TestReportPagination : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void tallBandContinuesOnTheNextPage_data();
    void tallBandContinuesOnTheNextPage();
    void pageHeaderSeesTheFirstRowOfItsPage();
    void groupHeaderStaysWithItsFirstLine();
    void continuedGroupRepeatsItsHeader();
    void subReportEndingOnANewPageRepeatsItsHeader_data();
    void subReportEndingOnANewPageRepeatsItsHeader();
    void pageNumbersStayInsideThePrintableArea_data();
    void pageNumbersStayInsideThePrintableArea();
    void spoolFormKeepsEveryElement_data();
    void spoolFormKeepsEveryElement();
    void damagedSpoolPageIsReported_data();
    void damagedSpoolPageIsReported();
    void damagedSpoolFileIsReported();
    void oneCompressorServesEveryPage();
    void partialPreviewIsNotPrinted_data();
    void partialPreviewIsNotPrinted();

private:
    QTemporaryDir m_dir;
};

// A note longer than the space left (and longer than a page) goes on past the page end, line by
// line, never over the footer, and the order's items follow it.
void TestReportPagination::tallBandContinuesOnTheNextPage_data()
{
    QTest::addColumn<int>("itemsBefore");
    QTest::addColumn<int>("noteLines");
    QTest::newRow("note that fits on a page of its own") << 30 << 40;
    QTest::newRow("note longer than a page") << 0 << 150;
    QTest::newRow("note starting low on a page") << 55 << 70;
}

void TestReportPagination::tallBandContinuesOnTheNextPage()
{
    QFETCH(int, itemsBefore);
    QFETCH(int, noteLines);
    std::vector<std::vector<QVariant>> data;
    for (int i = 1; i <= itemsBefore; ++i)
        data.push_back({"P1", QVariant(), QStringLiteral("a%1").arg(i)});
    data.push_back({"P2", noteOfLines(noteLines), "fim1"});
    data.push_back({"P2", noteOfLines(noteLines), "fim2"});
    NoteFixture f(data);
    PdfText pdf(printPdf(f.report, m_dir));
    QVERIFY(pdf.pageCount() >= 2);
    const double footerTop = kPageHeight - kMargin - 10;
    QStringList notes;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        for (const PdfWord& w : sortedWords(pdf, page)) {
            if (w.text == "Rodape")
                continue;
            QVERIFY2(w.box.bottom() <= footerTop + 0.1,
                     qPrintable(QStringLiteral("\"%1\" on page %2 ends at %3 mm, below the body (%4 mm)")
                                    .arg(w.text)
                                    .arg(page + 1)
                                    .arg(w.box.bottom())
                                    .arg(footerTop)));
            if (w.text.startsWith("nota"))
                notes << w.text;
        }
        QVERIFY2(!pdf.find(page, "Rodape").text.isEmpty(),
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
    }
    QCOMPARE(notes, noteOfLines(noteLines).split('\n'));
    const QStringList all = pdf.allLines();
    QVERIFY(all.indexOf("fim1") > all.indexOf(QStringLiteral("nota%1").arg(noteLines)));
}

// A data field in the page header shows the row that the page's first detail line prints, the
// first page included.
void TestReportPagination::pageHeaderSeesTheFirstRowOfItsPage()
{
    MemoryPipeline rows({"ITEM"}, 200,
                        [](int row, int) { return QVariant(QStringLiteral("i%1").arg(row + 1)); });
    Report report;
    report.setPipeline(&rows);
    report.title().setHeight(12).add(ReportControl::label("lTitulo", "Titulo", 0, 2, 40)).setFont(12);
    report.pageHeader().setHeight(8);
    report.pageHeader().add(ReportControl::label("lDesde", "Desde:", 0, 1, 15)).setFont(8);
    report.pageHeader().add(ReportControl::dataText("tDesde", "ITEM", 20, 1, 30)).setFont(8);
    report.detail().setHeight(4).add(ReportControl::dataText("tItem", "ITEM", 0, 0.3, 30)).setFont(8);
    PdfText pdf(printPdf(report, m_dir));
    QVERIFY(pdf.pageCount() >= 3);
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QStringList lines = pdf.lines(page);
        const int header = lines.indexOf(QRegularExpression("^Desde: .*"));
        QVERIFY2(header >= 0, qPrintable(lines.join('\n')));
        const QString shown = lines[header].mid(7);
        const int firstItem = lines.indexOf(QRegularExpression("^i\\d+$"));
        QVERIFY(firstItem > header);
        QCOMPARE(shown, lines[firstItem]);
    }
}

namespace {

// Lines of products with a header holding the column titles, groups of varied length.
struct LineFixture
{
    MemoryPipeline rows{{"LINHA", "ITEM"}, {}};
    Report report;

    explicit LineFixture(const std::vector<int>& groupSizes, bool reprint)
    {
        for (std::size_t g = 0; g < groupSizes.size(); ++g)
            for (int i = 1; i <= groupSizes[g]; ++i)
                rows.addRow(
                    {QStringLiteral("L%1").arg(g + 1), QStringLiteral("item%1x%2").arg(g + 1).arg(i)});
        report.setPipeline(&rows);
        report.pageHeader()
            .setHeight(10)
            .add(ReportControl::label("lTitulo", "Titulo", 0, 1, 40))
            .setFont(12);
        ReportGroup& line = report.addGroup("gLinha", "LINHA");
        line.setReprintOnNewPage(reprint);
        line.header().setHeight(10);
        line.header().add(ReportControl::label("lLinha", "Linha:", 0, 1, 12)).setFont(9, true);
        line.header().add(ReportControl::dataText("tLinha", "LINHA", 14, 1, 20)).setFont(9, true);
        line.header().add(ReportControl::label("lColuna", "Coluna", 0, 6, 20)).setFont(7);
        line.footer().setHeight(5).add(ReportControl::label("lTotal", "Total", 0, 1, 20)).setFont(7, true);
        report.detail().setHeight(4).add(ReportControl::dataText("tItem", "ITEM", 5, 0.3, 40)).setFont(8);
        report.pageFooter().setHeight(8).add(ReportControl::label("lRodape", "Rodape", 0, 2, 20)).setFont(8);
    }
};

} // namespace

// Wherever a line's header falls, its first item is on the same page, below it.
void TestReportPagination::groupHeaderStaysWithItsFirstLine()
{
    // group sizes chosen so that headers come due at many different heights of a page
    std::vector<int> sizes;
    for (int g = 0; g < 40; ++g)
        sizes.push_back(3 + (g * 7) % 11);
    LineFixture f(sizes, false);
    PdfText pdf(printPdf(f.report, m_dir));
    QVERIFY(pdf.pageCount() >= 4);
    int headers = 0;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QStringList lines = pdf.lines(page);
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith("Linha: "))
                continue;
            ++headers;
            const QString group = lines[i].mid(8); // the number after "Linha: L"
            QVERIFY2(i + 2 < lines.size() && lines[i + 2] == QStringLiteral("item%1x1").arg(group),
                     qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(lines.mid(i).join(" | "))));
        }
    }
    QCOMPARE(headers, 40);
}

// A line that goes on to the next page has its header again at the top there, when the group
// asks for it, and only then; a line starting at the page top is not headed twice.
void TestReportPagination::continuedGroupRepeatsItsHeader()
{
    for (const bool reprint : {true, false}) {
        LineFixture f({30, 90, 5, 140}, reprint);
        PdfText pdf(printPdf(f.report, m_dir, reprint ? "with.pdf" : "without.pdf"));
        QVERIFY(pdf.pageCount() >= 4);
        for (int page = 1; page < pdf.pageCount(); ++page) {
            const QStringList lines = pdf.lines(page);
            QVERIFY(lines.size() > 3);
            const bool continues = lines[1].startsWith("item") || lines[1] == "Total" ||
                                   (lines[1].startsWith("Linha:") && lines[3].section('x', 1) != "1");
            const bool headed = lines[1].startsWith("Linha:");
            const QString context = QStringLiteral("reprint %1, page %2: %3")
                                        .arg(reprint)
                                        .arg(page + 1)
                                        .arg(lines.mid(0, 5).join(" | "));
            if (reprint) {
                QVERIFY2(headed && lines[2] == "Coluna", qPrintable(context));
                QVERIFY2(lines.count(lines[1]) == 1, qPrintable(context));
            } else {
                QVERIFY2(!headed || !continues, qPrintable(context));
            }
        }
    }
}

// A sub-report whose last few lines go over to a new page: its group header (column titles) is
// printed again above them, though the sub-report was read to its end before that page began.
struct LotSummaryFixture
{
    MemoryPipeline rows{{"NOME"}, {{"R1"}}};
    MemoryPipeline lots{{"FAIXA", "LOTE"}, {}};
    Report report;

    explicit LotSummaryFixture(int lotCount)
    {
        for (int i = 1; i <= lotCount; ++i)
            lots.addRow({QStringLiteral("todos"), QStringLiteral("L%1").arg(i)});
        report.setPipeline(&rows);
        report.detail().setHeight(4).add(ReportControl::dataText("t", "NOME", 0, 0, 20)).setFont(8);
        ReportBand& summary = report.summary();
        summary.setHeight(10);
        auto child = std::make_unique<Report>();
        child->setPipeline(&lots);
        ReportGroup& all = child->addGroup("gFaixa", "FAIXA");
        all.setReprintOnNewPage(true);
        all.header().setHeight(5).add(ReportControl::label("lTitulos", "Titulos", 5, 1, 20)).setFont(8);
        child->detail().setHeight(4).add(ReportControl::dataText("tLote", "LOTE", 5, 0, 20)).setFont(7);
        summary.add(ReportControl::subReport("sub", std::move(child), 0, 2, 190));
        report.pageFooter().setHeight(6);
        report.pageFooter().add(ReportControl::label("lRodape", "Rodape", 0, 1, 20)).setFont(8);
    }
};

void TestReportPagination::subReportEndingOnANewPageRepeatsItsHeader_data()
{
    QTest::addColumn<int>("linesOnTheLastPage");
    QTest::newRow("one line") << 1;
    QTest::newRow("three lines") << 3;
    QTest::newRow("seven lines") << 7;
}

void TestReportPagination::subReportEndingOnANewPageRepeatsItsHeader()
{
    QFETCH(int, linesOnTheLastPage);
    int firstPage = 0;
    {
        LotSummaryFixture f(200);
        PdfText pdf(printPdf(f.report, m_dir, "measure.pdf"));
        for (const QString& line : pdf.lines(0))
            firstPage += line.startsWith("L") ? 1 : 0;
    }
    QVERIFY(firstPage > 10);
    const int lotCount = firstPage + linesOnTheLastPage;
    LotSummaryFixture f(lotCount);
    PdfText pdf(printPdf(f.report, m_dir));
    QCOMPARE(pdf.pageCount(), 2);
    const QStringList last = pdf.lines(1);
    QStringList expected{"Titulos"};
    for (int i = firstPage + 1; i <= lotCount; ++i)
        expected << QStringLiteral("L%1").arg(i);
    expected << "Rodape";
    QCOMPARE(last, expected);
}

// "Pág. n de m" left-aligned in a narrow box near the right margin stays on the printable area
// however long the numbers get, and so does a date near the edge.
void TestReportPagination::pageNumbersStayInsideThePrintableArea_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("a few pages") << 30;
    QTest::newRow("more than a hundred pages") << 120 * 60;
}

void TestReportPagination::pageNumbersStayInsideThePrintableArea()
{
    QFETCH(int, rows);
    MemoryPipeline data({"ITEM"}, rows, [](int row, int) { return QVariant(row); });
    Report report;
    report.setPipeline(&data);
    report.detail().setHeight(4.5).add(ReportControl::dataText("tItem", "ITEM", 0, 0.3, 30)).setFont(8);
    report.pageFooter().setHeight(9.5);
    report.pageFooter()
        .add(ReportControl::systemVariable("vData", SystemVariable::PrintDateTime, 180, 5.8, 26.2))
        .setFont(8);
    report.pageFooter()
        .add(ReportControl::systemVariable("vPagina", SystemVariable::PageNoDesc, 183.1, 1, 10.8))
        .setFont(8);
    PdfText pdf(printPdf(report, m_dir));
    const double rightEdge = 210 - kMargin;
    for (int page : {0, pdf.pageCount() - 1}) {
        const PdfWord pageWord = pdf.find(page, "Pág.");
        QVERIFY(!pageWord.text.isEmpty());
        double right = 0;
        for (const PdfWord& w : pdf.words(page))
            right = std::max(right, w.box.right());
        QVERIFY2(right <= rightEdge + 0.2,
                 qPrintable(QStringLiteral("page %1 reaches %2 mm").arg(page + 1).arg(right)));
        QVERIFY(pageWord.box.left() >= kMargin);
    }
    // The short text stays where the layout puts it; one too long for its place ends at the right
    // margin.
    const PdfWord pageWord = pdf.find(0, "Pág.");
    if (rows < 1000) {
        QVERIFY2(qAbs(pageWord.box.left() - (kMargin + 183.1)) < 0.5,
                 qPrintable(QStringLiteral("starts at %1 mm").arg(pageWord.box.left())));
    } else {
        double lineEnd = 0;
        for (const PdfWord& w : pdf.words(0)) {
            if (qAbs(w.box.top() - pageWord.box.top()) < 0.5)
                lineEnd = std::max(lineEnd, w.box.right());
        }
        QVERIFY2(qAbs(lineEnd - rightEdge) < 0.5, qPrintable(QStringLiteral("ends at %1 mm").arg(lineEnd)));
    }
}

// The spool keeps a page packed; reading it back gives every text, line and image as laid, whether
// its characters fit in one byte or not and whether its texts' characters follow one another in
// the buffer or not (texts replaced, bands appended).
void TestReportPagination::spoolFormKeepsEveryElement_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("Latin-1 texts") << QStringLiteral("Conferência ção") << false;
    QTest::newRow("texts beyond Latin-1") << QStringLiteral("Peso € 日本 ✓") << false;
    QTest::newRow("texts replaced and appended") << QStringLiteral("Conferência ção") << true;
}

void TestReportPagination::spoolFormKeepsEveryElement()
{
    QFETCH(QString, word);
    QFETCH(bool, rewritten);
    PageDisplayList page;
    for (int i = 0; i < 300; ++i) {
        DisplayText t{};
        t.x = 6.35f + (i % 8) * 20.5f;
        t.y = 10 + (i / 8) * 3.1f;
        t.width = 19.25f;
        t.height = 3;
        t.textX = t.x + 0.5f;
        t.font = static_cast<std::uint16_t>(i % 3);
        t.kind = i == 7 ? DisplayText::PageNoDesc : DisplayText::Plain;
        t.flags = (i % 5 == 0) ? DisplayText::Clip : 0;
        page.addText(t, i == 7 ? QString() : QStringLiteral("%1 %2").arg(word).arg(i));
    }
    page.addLine({1, 2, 3, 4, 0.26f});
    page.addLine({5, 6, 5, 60, 0.5f});
    page.addImage({QRectF(1, 2, 30, 10), QRectF(0, 0, 40, 12), 3});
    if (rewritten) {
        DisplayText t = page.texts()[10];
        t.flags = DisplayText::AlignRight;
        page.replace(10, t, QStringLiteral("1.624,000"));
        page.replace(20, page.texts()[20], page.text(page.texts()[20]));
        PageDisplayList band;
        band.addText(page.texts()[3], QStringLiteral("Total do Pedido:"));
        band.addLine({0, 0, 200, 0, 0.1f});
        band.addImage({QRectF(0, 0, 5, 5), QRectF(0, 0, 5, 5), 0});
        page.append(band, 2, 250);
    }
    const QByteArray bytes = page.serialize();
    const PageDisplayList back = PageDisplayList::deserialize(bytes);
    QCOMPARE(back.texts().size(), page.texts().size());
    for (std::size_t i = 0; i < page.texts().size(); ++i) {
        const DisplayText& a = page.texts()[i];
        const DisplayText& b = back.texts()[i];
        QCOMPARE(back.text(b), page.text(a));
        QVERIFY(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.textX == b.textX);
        QVERIFY(a.font == b.font && a.kind == b.kind && a.flags == b.flags);
    }
    QCOMPARE(back.lines().size(), page.lines().size());
    for (std::size_t i = 0; i < page.lines().size(); ++i) {
        const DisplayLine& a = page.lines()[i];
        const DisplayLine& b = back.lines()[i];
        QVERIFY(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.weight == b.weight);
    }
    QCOMPARE(back.images().size(), page.images().size());
    for (std::size_t i = 0; i < page.images().size(); ++i) {
        QCOMPARE(back.images()[i].target, page.images()[i].target);
        QCOMPARE(back.images()[i].clip, page.images()[i].clip);
        QCOMPARE(back.images()[i].image, page.images()[i].image);
    }
    const qsizetype plain =
        qsizetype(page.texts().size() * sizeof(DisplayText)) + page.textBuffer().size() * 2;
    QVERIFY2(bytes.size() * 3 < plain,
             qPrintable(QStringLiteral("%1 bytes for %2").arg(bytes.size()).arg(plain)));
}

// A spool page that was cut short or altered is reported, never read as some other page.
void TestReportPagination::damagedSpoolPageIsReported_data()
{
    PageDisplayList page;
    DisplayText t{};
    t.height = 3;
    for (int i = 0; i < 40; ++i) {
        t.y = 3.0f * i;
        page.addText(t, QStringLiteral("texto %1").arg(i));
    }
    const QByteArray bytes = page.serialize();
    auto changed = [&](qsizetype at, char value) {
        QByteArray damaged = bytes;
        damaged[at] = value;
        return damaged;
    };
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("cut in half") << bytes.left(bytes.size() / 2);
    QTest::newRow("last byte missing") << bytes.chopped(1);
    QTest::newRow("a byte too many") << bytes + 'x';
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a page") << QByteArray(64, '\xff');
    QTest::newRow("a byte of a text altered")
        << changed(bytes.size() - 3, char(bytes[bytes.size() - 3] ^ 0x20));
    QTest::newRow("stated size larger") << changed(0, char(bytes[0] + 1));
    QTest::newRow("stated size huge") << changed(3, '\x7f');
}

void TestReportPagination::damagedSpoolPageIsReported()
{
    QFETCH(QByteArray, damaged);
    QVERIFY_THROWS_EXCEPTION(ReportError, PageDisplayList::deserialize(damaged));
}

// A spool file damaged under a document: the page is reported by its number and the PDF is not
// written, rather than a page printed empty or the program stopping.
void TestReportPagination::damagedSpoolFileIsReported()
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    QTemporaryDir spoolDir;
    qputenv("TMPDIR", spoolDir.path().toLocal8Bit());
    ReportDocument document;
    PageDisplayList page;
    DisplayText t{};
    t.height = 3;
    t.font = static_cast<std::uint16_t>(document.fontIndex(QFont(QStringLiteral("Arial"), 8)));
    for (int p = 0; p < 12; ++p) {
        page.clear();
        for (int i = 0; i < 50; ++i) {
            t.y = 3.0f * i;
            page.addText(t, QStringLiteral("página %1 linha %2").arg(p + 1).arg(i));
        }
        document.addPage(page);
    }
    document.setComplete(true);
    qputenv("TMPDIR", oldTemp);
    // The spool may have no name (an unnamed temporary file): it is reached through its descriptor.
    QString spoolPath;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(spoolDir.path() + '/'))
            spoolPath = fds.filePath(fd);
    QVERIFY(!spoolPath.isEmpty());
    QFile spool(spoolPath);
    QVERIFY(spool.open(QIODevice::ReadWrite));
    const qint64 third = document.spoolBytes() / 12 * 2 + 200; // inside the third page
    QVERIFY(spool.seek(third));
    QVERIFY(spool.write("\x01\x02\x03", 3) == 3);
    spool.close();
    QCOMPARE(document.page(0)->texts().size(), std::size_t(50));
    try {
        document.page(2);
        QFAIL("a damaged page was read");
    } catch (const ReportError& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Falha ao ler a página 3 do arquivo temporário do relatório."));
    }
    const QString pdf = m_dir.filePath(QStringLiteral("damaged.pdf"));
    QVERIFY_THROWS_EXCEPTION(ReportError, PdfDevice::write(document, pdf));
    QVERIFY(!QFile::exists(pdf));
}

// The document packs every page with one compressor: each page must come out whole and alone,
// whatever was packed before it.
void TestReportPagination::oneCompressorServesEveryPage()
{
    QByteArray large;
    for (int i = 0; i < 20000; ++i)
        large += QByteArray::number(i * 7919 % 10007) + ';';
    const QByteArray pages[] = {large, QByteArray(), QByteArray("Pág. 2 de 3"), large.left(777)};
    PageCompressor shared;
    QByteArray out;
    for (const QByteArray& raw : pages) {
        shared.compress(raw, out);
        QByteArray back("left over");
        QVERIFY(PageCompressor::decompress(out, back));
        QCOMPARE(back, raw);
        QByteArray alone;
        PageCompressor().compress(raw, alone);
        QCOMPARE(out, alone);
    }
}

// The preview keeps the pages of a run that failed or was cancelled on screen, says which, and
// refuses to print them: a partial report must never reach paper as if whole.
void TestReportPagination::partialPreviewIsNotPrinted_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("status");
    QTest::newRow("failed run") << false << QStringLiteral("Geração interrompida por um erro: %1 página(s)");
    QTest::newRow("cancelled run") << true << QStringLiteral("Geração cancelada: %1 página(s)");
}

void TestReportPagination::partialPreviewIsNotPrinted()
{
    QFETCH(bool, cancel);
    QFETCH(QString, status);
    MemoryPipeline rows({"ITEM"}, 400, [](int row, int) { return QVariant(row); });
    Report report;
    report.setPipeline(&rows);
    report.detail().setHeight(4).add(ReportControl::dataText("tItem", "ITEM", 0, 0.3, 30)).setFont(8);
    ReportViewer viewer;
    viewer.setReport(&report);
    report.detail().setBeforePrint([&] {
        if (report.currentRow() == 250) {
            if (cancel)
                viewer.cancel();
            else
                throw ReportError(QStringLiteral("falha na linha"));
        }
    });
    report.setDeviceType("Screen");
    try {
        report.print();
        QVERIFY(cancel);
    } catch (const ReportError& e) {
        QVERIFY(!cancel);
        QCOMPARE(e.message(), QStringLiteral("falha na linha"));
    }
    QVERIFY(viewer.pageCount() >= 1);
    QVERIFY(!viewer.document()->isComplete());
    QCOMPARE(viewer.status(), status.arg(viewer.pageCount()));
    try {
        viewer.printDocument();
        QFAIL("a partial report was sent to the printer");
    } catch (const ReportError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("O relatório não foi gerado por completo e não pode ser impresso."));
    }
}

QTEST_MAIN(TestReportPagination)
#include "tst_ReportPagination.moc"
