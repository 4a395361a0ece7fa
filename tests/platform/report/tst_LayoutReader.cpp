// Layouts described as data: the JSON form read into the model, printed, and its mistakes named.
#include "PdfText.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/ReportError.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zarno::report;

namespace {

// Shared by readsTheModel and printsWhatItDescribes: a millimetre layout with a page header, a
// detail band, one group, a summary holding a region and an inch-based sub-report, and a page
// footer, so each section kind and most control kinds pass through the reader.
const QByteArray kLayout = R"({
  "name": "inconsistencias", "units": "mm",
  "page": {"paper": [210.079, 296.863], "margins": [6.35, 6.35, 6.35, 19.05]},
  "pageHeader": {"name": "ppHeaderBand1", "height": 12, "controls": [
    {"kind": "label", "name": "lTitulo", "caption": "Relação", "left": 99.748, "top": 1, "width": 97.102,
     "align": "right", "font": {"size": 14, "bold": true}},
    {"kind": "line", "name": "linha1", "top": 8, "width": 202.142}
  ]},
  "detail": {"name": "ppDetailBand1", "height": 3.704, "dynamic": true, "controls": [
    {"kind": "dataText", "name": "tEmpresa", "field": "CODIGO_EMPRESA", "left": 0.529, "width": 11.113,
     "align": "right", "font": {"size": 8}},
    {"kind": "dataMemo", "name": "mDescricao", "field": "DESCRICAO_ERRO", "left": 107.95, "width": 85.461,
     "stretch": true, "wordWrap": true, "font": {"size": 8}}
  ]},
  "groups": [{"name": "gEmpresa", "breakField": "CODIGO_EMPRESA",
    "header": {"height": 0},
    "footer": {"height": 5, "controls": [
      {"kind": "sum", "name": "sQtde", "field": "QTDE", "resetGroup": "gEmpresa", "left": 20, "top": 1,
       "width": 20, "format": "#,0", "align": "right", "font": {"size": 8}}]}}],
  "summary": {"height": 20, "dynamic": true, "controls": [
    {"kind": "region", "name": "rObs", "left": 0, "top": 2, "width": 190, "height": 6, "stretch": true,
     "children": [{"kind": "memo", "name": "mObs", "caption": "observação", "left": 5, "top": 3, "width": 100,
                   "font": {"size": 9}}]},
    {"kind": "subReport", "name": "sub", "top": 10, "width": 190, "shiftRelativeTo": "rObs",
     "report": {"name": "filho", "units": "in", "detail": {"height": 0.2, "controls": [
        {"kind": "dataText", "name": "tLote", "field": "LOTE", "left": 0.5, "width": 1, "font": {"size": 7}}]}}}
  ]},
  "pageFooter": {"height": 5.027, "controls": [
    {"kind": "systemVariable", "name": "vPagina", "variable": "pageNumber", "left": 150, "top": 0.529,
     "width": 40, "align": "right", "font": {"size": 9}}]}
})";

} // namespace

class TestLayoutReader : public QObject
{
    Q_OBJECT
private slots:
    void readsTheModel();
    void printsWhatItDescribes();
    void namesItsMistakes_data();
    void namesItsMistakes();
};

void TestLayoutReader::readsTheModel()
{
    // read builds the whole report model from the JSON bytes; the same call throws ReportError on
    // bad input, as namesItsMistakes checks.
    auto report = LayoutReader::read(kLayout);
    QCOMPARE(report->name(), QStringLiteral("inconsistencias"));
    // The fourth value of "margins" is read as the bottom margin: 19.05 here, unlike the other
    // three at 6.35.
    QCOMPARE(report->pageSetup().margins().bottom(), 19.05);
    // Looking a band up by its JSON name gives the very object that detail() returns.
    QCOMPARE(report->band("ppDetailBand1"), &report->detail());
    QVERIFY(report->detail().dynamicHeight());
    ReportControl& title = report->controlByName("lTitulo");
    QCOMPARE(title.kind(), ControlKind::Label);
    QCOMPARE(title.alignment(), Qt::Alignment(Qt::AlignRight));
    // The JSON font gives only size and bold, so the family comes from the reader's default,
    // Arial.
    QCOMPARE(title.font().family(), QStringLiteral("Arial"));
    QVERIFY(title.font().bold());
    QCOMPARE(report->controlByName("sQtde").resetGroup(), QStringLiteral("gEmpresa"));
    QCOMPARE(report->controlByName("mObs").left(), 5.0); // region children keep their place relative to it
    // Worked: mObs has top 3 in the JSON and its region rObs has top 2, so the model keeps 3 − 2 =
    // 1; left stays 5 because the region's left is 0.
    QCOMPARE(report->controlByName("mObs").top(), 1.0);
    QCOMPARE(report->controlByName("vPagina").systemVariable(), SystemVariable::PageNumber);
    // the child layout is in inches
    QCOMPARE(report->controlByName("tLote").left(), 12.7);
    QCOMPARE(report->controlByName("sub").childReport()->detail().height(), 0.2 * 25.4);
}

void TestLayoutReader::printsWhatItDescribes()
{
    auto report = LayoutReader::read(kLayout);
    const QString longText = QString("descrição comprida ").repeated(20) + "FIM";
    // Worked: company 1 has QTDE 2 and 3, so its group footer sum, reset on gEmpresa, prints 5;
    // company 2's single row also gives 5.
    MemoryPipeline rows({"CODIGO_EMPRESA", "DESCRICAO_ERRO", "QTDE"},
                        {{1, "curta", 2}, {1, longText, 3}, {2, "outra", 5}});
    MemoryPipeline lots({"LOTE"}, {{"L-1"}, {"L-2"}});
    report->setPipeline(&rows);
    // The child report is reached through the subReport control and fed its own two-row pipeline,
    // separate from the parent's.
    report->controlByName("sub").childReport()->setPipeline(&lots);
    QTemporaryDir dir;
    // With device type "PDFFile" and an output name set, print() writes the PDF file that PdfText
    // reads back.
    report->setDeviceType("PDFFile");
    report->setOutputFileName(dir.filePath("l.pdf"));
    report->print();
    PdfText pdf(dir.filePath("l.pdf"));
    const QStringList lines = pdf.lines(0);
    QCOMPARE(lines.first(), QStringLiteral("Relação"));
    // tEmpresa and mDescricao share one band line, so the code and the short description read back
    // as a single line.
    QVERIFY(lines.contains("1 curta"));
    QVERIFY(lines.contains("5"));                      // sum of the first company
    QVERIFY(lines.join(' ').contains("comprida FIM")); // the whole description, wrapped
    const int obs = lines.indexOf("observação");
    // The sub-report is shifted relative to rObs, so its two lots follow the observação line
    // directly.
    QVERIFY(obs > 0 && lines.indexOf("L-1") == obs + 1 && lines.indexOf("L-2") == obs + 2);
    // The page footer's pageNumber variable is the last text on page 0.
    QCOMPARE(lines.last(), QStringLiteral("1"));
}

void TestLayoutReader::namesItsMistakes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Expected messages are matched as substrings, so a prefix such as this one is enough when the
    // parser's own detail follows it.
    QTest::newRow("not JSON") << QByteArray("{") << "Layout inválido:";
    QTest::newRow("unknown key") << QByteArray(R"({"detial": {}})") << "chave desconhecida \"detial\"";
    QTest::newRow("unknown kind") << QByteArray(
                                         R"({"detail": {"controls": [{"kind": "chart", "name": "c"}]}})")
                                  << "tipo desconhecido \"chart\"";
    QTest::newRow("control without a name")
        << QByteArray(R"({"detail": {"controls": [{"kind": "label"}]}})") << "componente sem nome";
    // "a" and "A" count as the same name, so names are compared without regard to letter case; the
    // message gives the path to the second control as written.
    QTest::newRow("duplicate name")
        << QByteArray(
               R"({"detail": {"controls": [{"kind": "label", "name": "a"}, {"kind": "line", "name": "A"}]}})")
        << "layout//detail/A: nome repetido";
    QTest::newRow("unknown alignment")
        << QByteArray(R"({"detail": {"controls": [{"kind": "label", "name": "a", "align": "justify"}]}})")
        << "alinhamento desconhecido \"justify\"";
    // "mm" and "in" are accepted in kLayout; "cm" is not among the units.
    QTest::newRow("unknown units") << QByteArray(R"({"units": "cm"})") << "unidade desconhecida \"cm\"";
}

void TestLayoutReader::namesItsMistakes()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // read must throw ReportError; returning normally fails the row through QFAIL.
    try {
        LayoutReader::read(json);
        QFAIL("read without an error");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestLayoutReader)
#include "tst_LayoutReader.moc"
