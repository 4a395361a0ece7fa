// The data export services of the report windows: workbooks read back with openpyxl, CSV files
// byte by byte, the PDF read back with pdftotext, the messages and questions as the user sees them.
#include "../../platform/file/SmallDisk.h"
#include "ExportFixture.h"
#include "forms/ExportError.h"
#include "forms/ReportDataExport.h"
#include "forms/TF_Print_Form5.h"
#include "platform/db/DatabaseError.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"

#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QWidget>
#include <QtTest>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unistd.h>

using namespace zarno;
using forms::ReportDataExport;
using Button = ui::MessageBox::Button;
using Icon = ui::MessageBox::Icon;

namespace {

// These texts are compared exactly against what the presenter records, spacing and "\r\n"
// included.
const QString kOverwriteQuestion =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExported = QStringLiteral("Relatório exportado com sucesso");
const QString kFinished = QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString kWorkbookError = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
const QString kCannotOpen =
    QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique "
                   "se algum destes softwares estão instalado!");

// Two items: every kind of value in the first, nulls (and awkward text) in the second.
QStringList itemTable()
{
    // The first item fills every column. The second has nulls from NOME to REGISTRO, a note with a
    // semicolon, quotes and a char(10) line break, and "1.234" as TEXTO. The first
    // OBSERVACAO_DO_ITEM value has 21 characters, the header length 18 plus 3.
    return {QStringLiteral("CREATE TABLE ITEM (CODIGO VARCHAR(10), NOME VARCHAR(60), PESO REAL, QTD INTEGER, "
                           "DATA DATE, REGISTRO DATE, NOTA VARCHAR(200), TEXTO VARCHAR(20), "
                           "OBSERVACAO_DO_ITEM VARCHAR(40))"),
            QStringLiteral("INSERT INTO ITEM VALUES ('00123', 'PICANHA', 1234.5, 7, '2025-11-13', "
                           "'2025-11-13 10:30:00', '=1+1', '13/11/2025', 'vinte e um caracteres')"),
            QStringLiteral("INSERT INTO ITEM VALUES ('00124', NULL, NULL, NULL, NULL, NULL, "
                           "'a;b \"c\"' || char(10) || 'd', '1.234', 'curta')")};
}

// Ordering by CODIGO puts '00123' on sheet row 2 and '00124' on row 3.
const QString kAllItems = QStringLiteral("SELECT * FROM ITEM ORDER BY CODIGO");
// Fails on the second row, whose note is no JSON document.
const QString kFailsOnSecondRow =
    QStringLiteral("SELECT CODIGO, CASE WHEN QTD IS NULL THEN json(NOTA) ELSE QTD END AS QTD FROM ITEM");

// A failing QVERIFY here returns from this helper only; the test goes on and fails later on the
// file's content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads row 1 from A onwards and stops at the first empty cell or after Z, so a gap in the header
// ends the list.
QStringList headers(const QJsonObject& workbook)
{
    QStringList names;
    for (char column = 'A'; column <= 'Z'; ++column) {
        const QJsonObject cell = cellAt(workbook, 0, QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(1));
        if (cell.isEmpty()) {
            break;
        }
        names << cell.value(QStringLiteral("value")).toString();
    }
    return names;
}

// The exit code is not checked; if pdftotext fails, the result is empty text and the callers'
// contains() checks fail.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// An empty type means no cell is expected at that coordinate, and format is checked only when it
// is given.
struct Cell
{
    QString type;
    QJsonValue value;
    QString format = QString();
};

void compareCell(const QJsonObject& workbook, int sheet, const QString& coordinate, const Cell& expected)
{
    const QJsonObject cell = cellAt(workbook, sheet, coordinate);
    if (expected.type.isEmpty()) {
        QVERIFY2(cell.isEmpty(), qPrintable(coordinate + QStringLiteral(" should be empty")));
        return;
    }
    QCOMPARE(cell.value(QStringLiteral("type")).toString(), expected.type);
    // Numbers are compared as doubles, so an expected 123 matches a stored 123.0; everything else,
    // dates included, is compared as text.
    if (expected.value.isDouble()) {
        QCOMPARE(cell.value(QStringLiteral("value")).toDouble(), expected.value.toDouble());
    } else {
        QCOMPARE(cell.value(QStringLiteral("value")).toString(), expected.value.toString());
    }
    if (!expected.format.isEmpty()) {
        QCOMPARE(cell.value(QStringLiteral("format")).toString(), expected.format);
    }
}

} // namespace

Q_DECLARE_METATYPE(std::vector<QString>)

class TestReportDataExport : public QObject
{
    Q_OBJECT

    QWidget* m_window = nullptr;

private slots:
    // The Brazilian locale holds for the whole run, and every decimal-comma expectation such as
    // "1234,5" depends on it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // A new window for each test, so each cursor check starts from the widget's default shape.
    void init() { m_window = new QWidget; }
    void cleanup()
    {
        delete m_window;
        // Also removes a presenter installed without a fixture.
        ui::MessageBox::resetPresenter();
    }

    // --- exportarExcel: values read from their text ----------------------------------------

    void excelReadsEachValueFromItsText_data()
    {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("value");
        // Row 1 carries the query's field names.
        QTest::newRow("header written with the first row") << "A1"
                                                           << "s" << QJsonValue("CODIGO");
        // exportarExcel reads each value from its text, so the code loses its leading zeros;
        // exportarExcel2 keeps them (see its A2 row).
        QTest::newRow("code with leading zeros becomes a number") << "A2"
                                                                  << "n" << QJsonValue(123);
        QTest::newRow("plain text") << "B2"
                                    << "s" << QJsonValue("PICANHA");
        QTest::newRow("decimal comma read as a number") << "C2"
                                                        << "n" << QJsonValue(1234.5);
        QTest::newRow("integer") << "D2"
                                 << "n" << QJsonValue(7);
        QTest::newRow("date without time becomes a date") << "E2"
                                                          << "d" << QJsonValue("2025-11-13T00:00:00");
        // A date with a time of day is not read as a date and stays text in day/month/year form.
        QTest::newRow("date with a time stays text") << "F2"
                                                     << "s" << QJsonValue("13/11/2025 10:30:00");
        QTest::newRow("leading = stays text, never a formula") << "G2"
                                                               << "s" << QJsonValue("=1+1");
        // The TEXTO column is text in the table, but its value has the shape of a date, and the
        // shape decides the cell type.
        QTest::newRow("date typed in a text column") << "H2"
                                                     << "d" << QJsonValue("2025-11-13T00:00:00");
        // Under the Brazilian locale "1.234" is no number (see RegionalText), so it stays text.
        QTest::newRow("point is no decimal separator here") << "H3"
                                                            << "s" << QJsonValue("1.234");
        // A null writes no cell at all, whatever the field type.
        QTest::newRow("null text leaves the cell empty") << "B3" << QString() << QJsonValue();
        QTest::newRow("null number leaves the cell empty") << "C3" << QString() << QJsonValue();
        QTest::newRow("null date leaves the cell empty") << "E3" << QString() << QJsonValue();
        QTest::newRow("semicolons, quotes and line breaks kept") << "G3"
                                                                 << "s" << QJsonValue("a;b \"c\"\nd");
    }

    void excelReadsEachValueFromItsText()
    {
        QFETCH(QString, coordinate);
        QFETCH(QString, type);
        QFETCH(QJsonValue, value);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        // A count of 0 exports every field (see excelColumnCount).
        service.exportarExcel(*query, path, 0);

        const QJsonObject book = readWorkbook(path);
        QCOMPARE(sheetNames(book).size(), 1);
        compareCell(book, 0, coordinate, {type, value});
        // The only box is the success message, because the output file did not exist before.
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, kExported);
        QCOMPARE(f.boxes[0].icon, Icon::Information);
        // Nothing other than the workbook is left beside it.
        QCOMPARE(f.otherFiles(), QStringList{QStringLiteral("itens.xlsx")});
    }

    void excelColumnWidthsOnlyGrow()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcel(*query, path, 0);

        // The writer stores a width with the cell padding added: compare whole characters.
        QJsonObject widths =
            readWorkbook(path).value("sheets").toArray().at(0).toObject().value("widths").toObject();
        QMap<QString, int> whole;
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            // Flooring drops the padding fraction, so each width becomes a whole number of
            // characters.
            whole.insert(it.key(), static_cast<int>(std::floor(it.value().toDouble())));
        }
        // A..D and G keep the default: no text longer than it. E, H: "13/11/2025" + 10. F: the
        // date-time text + 10. I: header "OBSERVACAO_DO_ITEM" + 3 = 21, as long as its longest value,
        // so it keeps 21.
        const QMap<QString, int> expected{{"E", 20}, {"F", 29}, {"G", 19}, {"H", 20}, {"I", 21}};
        // Exact map equality, so a column given a width beyond these five also fails.
        QCOMPARE(whole, expected);
    }

    void excelOnAnEmptyQueryWritesAnEmptySheet()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        // With no rows the header is never written either, because it goes out with the first row.
        auto query = f.query(QStringLiteral("SELECT * FROM ITEM WHERE 1 = 0"));
        const QString path = f.path(QStringLiteral("vazio.xlsx"));
        service.exportarExcel(*query, path, 0);
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(sheetNames(book).size(), 1);
        QVERIFY(book.value("sheets").toArray().at(0).toObject().value("cells").toObject().isEmpty());
        // An empty result still counts as a success and gets the success message.
        QCOMPARE(f.boxes.size(), std::size_t(1));
    }

    void excelColumnCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{
            "CODIGO", "NOME", "PESO", "QTD", "DATA", "REGISTRO", "NOTA", "TEXTO", "OBSERVACAO_DO_ITEM"};
        // 0 and any count above the field count both give every field, and a negative count gives
        // none.
        QTest::newRow("0 is every field") << 0 << all;
        QTest::newRow("the first two") << 2 << QStringList{"CODIGO", "NOME"};
        QTest::newRow("more than the query has") << 20 << all;
        QTest::newRow("less than 0 is none") << -1 << QStringList{};
    }

    void excelColumnCount()
    {
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcel(*query, path, count);
        // With no header cell in A1, headers() returns an empty list.
        QCOMPARE(headers(readWorkbook(path)), expected);
    }

    void excelFailureLeavesNoFileAndRestoresTheCursor_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("file");
        // A missing folder, a database error part-way through the rows, and a path that runs
        // through a regular file.
        QTest::newRow("folder that does not exist") << kAllItems << "falta/itens.xlsx";
        QTest::newRow("database error on the second row") << kFailsOnSecondRow << "itens.xlsx";
        QTest::newRow("a file where the folder should be") << kAllItems << "fixture.db/itens.xlsx";
    }

    void excelFailureLeavesNoFileAndRestoresTheCursor()
    {
        QFETCH(QString, sql);
        QFETCH(QString, file);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(sql);
        // These errors leave as exceptions, not message boxes, and afterwards the cursor is back
        // to the arrow and no partial file remains.
        QVERIFY_THROWS_EXCEPTION(std::exception, service.exportarExcel(*query, f.path(file), 0));
        QVERIFY(f.boxes.empty());
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(f.otherFiles(), QStringList{});
    }

    void excelKeepsTheWindowsOwnCursor()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        // A cursor the window had before the export must be the one it has afterwards, not a plain
        // arrow.
        m_window->setCursor(Qt::CrossCursor);
        ReportDataExport service(m_window);
        auto query = f.query(kFailsOnSecondRow);
        // The database error on the second row leaves as db::DatabaseError itself.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 service.exportarExcel(*query, f.path(QStringLiteral("x.xlsx")), 0));
        QCOMPARE(m_window->cursor().shape(), Qt::CrossCursor);
    }

    // --- overwriting -------------------------------------------------------------------------

    void onlyExcelAndPdfAskBeforeOverwriting_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("asks");
        // Only exportarExcel and exportarPdf ask before replacing a file; the other three
        // overwrite it silently.
        QTest::newRow("exportar_excel") << "excel" << true;
        QTest::newRow("exportar_pdf") << "pdf" << true;
        QTest::newRow("exportar_excel2") << "excel2" << false;
        QTest::newRow("exportar_excel_filtro_fields") << "filter" << false;
        QTest::newRow("exportar_csv_filtro_fields") << "csv" << false;
    }

    void onlyExcelAndPdfAskBeforeOverwriting()
    {
        QFETCH(QString, service);
        QFETCH(bool, asks);
        ExportFixture f(itemTable());
        // A one-row report, used only by the PDF branch.
        report::MemoryPipeline rows({"N"}, {{QVariant(1)}});
        report::Report report;
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(report::ReportControl::dataText("t", "N", 0, 0, 20));
        ReportDataExport exporter(m_window);

        // A fresh query for each run, because an export leaves its query at the end (see the eof
        // check in csvFile).
        const auto run = [&] {
            auto query = f.query(kAllItems);
            const QString path = f.path(QStringLiteral("saida"));
            if (service == "excel") {
                exporter.exportarExcel(*query, path, 0);
            } else if (service == "pdf") {
                exporter.exportarPdf(report, path);
            } else if (service == "excel2") {
                exporter.exportarExcel2(*query, path);
            } else if (service == "filter") {
                exporter.exportarExcelFiltroFields(*query, QStringLiteral(",CODIGO,"), path);
            } else {
                exporter.exportarCsvFiltroFields(
                    *query, path, QStringLiteral("[{\"campo\":\"CODIGO\",\"descricao\":\"C\"}]"));
            }
        };

        // Answered No: the file stays as it was and nothing more is said.
        writeFile(f.path(QStringLiteral("saida")), "antigo");
        // No answers the overwrite question; for the services that do not ask, any other question
        // they raise is also answered No.
        f.answerBoxes(Button::No);
        run();
        if (asks) {
            QCOMPARE(f.boxes.size(), std::size_t(1));
            QCOMPARE(f.boxes[0].text, kOverwriteQuestion);
            QCOMPARE(f.boxes[0].icon, Icon::Warning);
            QCOMPARE(f.boxes[0].buttons, (std::vector<Button>{Button::Yes, Button::No}));
            QCOMPARE(fileBytes(f.path(QStringLiteral("saida"))), QByteArray("antigo"));
        } else {
            // Services that do not ask replace the file even though No is the only answer given.
            QVERIFY(fileBytes(f.path(QStringLiteral("saida"))) != QByteArray("antigo"));
            for (const auto& box : f.boxes) {
                QVERIFY(box.text != kOverwriteQuestion);
            }
        }

        // Answered Yes: replaced.
        writeFile(f.path(QStringLiteral("saida")), "antigo");
        // Clears the recorded boxes first, because answerBoxes keeps what was recorded before.
        f.boxes.clear();
        f.answerBoxes(Button::Yes);
        // The stub reports success without launching anything, in case a Yes answer leads a
        // service to open the result.
        exporter.setOpener(forms::SpreadsheetOpener({[](const QString&) { return true; }}));
        run();
        QVERIFY(fileBytes(f.path(QStringLiteral("saida"))) != QByteArray("antigo"));
        // The file is replaced in place, with no backup or temporary file left beside it.
        QCOMPARE(f.otherFiles(), QStringList{QStringLiteral("saida")});
    }

    // --- exportarExcel2 and exportarExcelFiltroFields: typed cells ----------------------------

    void excel2WritesCellsByFieldType_data()
    {
        QTest::addColumn<QString>("coordinate");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("format");
        QTest::newRow("header") << "C1"
                                << "s" << QJsonValue("PESO") << QString();
        // exportarExcel2 goes by field type, so a text field keeps '00123' as text with its zeros.
        QTest::newRow("text column keeps its leading zeros") << "A2"
                                                             << "s" << QJsonValue("00123") << QString();
        QTest::newRow("floating-point") << "C2"
                                        << "n" << QJsonValue(1234.5) << QString();
        QTest::newRow("integer") << "D2"
                                 << "n" << QJsonValue(7) << QString();
        QTest::newRow("date") << "E2"
                              << "d" << QJsonValue("2025-11-13T00:00:00") << "dd/mm/yyyy hh:mm:ss";
        // Unlike exportarExcel, a date with a time of day becomes a date cell that carries the
        // time.
        QTest::newRow("date with a time")
            << "F2"
            << "d" << QJsonValue("2025-11-13T10:30:00") << "dd/mm/yyyy hh:mm:ss";
        QTest::newRow("leading = stays text") << "G2"
                                              << "s" << QJsonValue("=1+1") << QString();
        // A text field stays text even when its value looks like a date.
        QTest::newRow("date typed as text stays text") << "H2"
                                                       << "s" << QJsonValue("13/11/2025") << QString();
        QTest::newRow("null text is empty") << "B3" << QString() << QJsonValue() << QString();
        // Nulls are not left empty here: numeric fields get 0 and a date field gets serial 0 under
        // the date format.
        QTest::newRow("null floating-point is 0") << "C3"
                                                  << "n" << QJsonValue(0) << QString();
        QTest::newRow("null integer is 0") << "D3"
                                           << "n" << QJsonValue(0) << QString();
        // The reader gives serial 0 under a date format as the time of day 00:00:00.
        QTest::newRow("null date is the zero date") << "E3"
                                                    << "d" << QJsonValue("00:00:00") << "dd/mm/yyyy hh:mm:ss";
    }

    void excel2WritesCellsByFieldType()
    {
        QFETCH(QString, coordinate);
        QFETCH(QString, type);
        QFETCH(QJsonValue, value);
        QFETCH(QString, format);
        ExportFixture f(itemTable());
        // No answers the "show the workbook?" question, so nothing is opened.
        f.answerBoxes(Button::No);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcel2(*query, path);
        compareCell(readWorkbook(path), 0, coordinate, {type, value, format});
    }

    // A date-time column as wide as "dd/mm/yyyy hh:mm:ss" (narrower, the sheet shows "###");
    // the other columns keep the sheet's default width.
    void excel2SizesItsDateColumns()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcel2(*query, path);
        const QJsonObject widths =
            readWorkbook(path).value("sheets").toArray().at(0).toObject().value("widths").toObject();
        // The format text "dd/mm/yyyy hh:mm:ss" is 19 characters wide.
        const double shown = QStringLiteral("dd/mm/yyyy hh:mm:ss").size();
        for (const QString& column : {QStringLiteral("E"), QStringLiteral("F")}) {
            QVERIFY2(widths.value(column).toDouble() >= shown,
                     qPrintable(column + ": " + QString::number(widths.value(column).toDouble())));
        }
        // A column with no stored width uses the sheet default.
        QVERIFY(!widths.contains(QStringLiteral("A")));
        QVERIFY(!widths.contains(QStringLiteral("G")));
    }

    void excel2AppendsAnEmptySheetOnEveryExport()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        ReportDataExport service(m_window);
        // Each export by the same service object adds one more empty sheet, so the second export
        // has three sheet names.
        const QStringList expected[] = {{"Relatório", "Planilha2"}, {"Relatório", "Planilha2", "Planilha3"}};
        for (const QStringList& names : expected) {
            auto query = f.query(kAllItems);
            const QString path = f.path(QStringLiteral("itens.xlsx"));
            service.exportarExcel2(*query, path);
            const QJsonObject book = readWorkbook(path);
            QCOMPARE(sheetNames(book), names);
            for (int sheet = 1; sheet < names.size(); ++sheet) {
                QVERIFY(
                    book.value("sheets").toArray().at(sheet).toObject().value("cells").toObject().isEmpty());
            }
            // The first sheet holds the rows of this export only.
            compareCell(book, 0, QStringLiteral("A3"), {"s", QJsonValue("00124")});
            compareCell(book, 0, QStringLiteral("A4"), {});
        }
        // Another window starts again with one sheet.
        ReportDataExport other(m_window);
        auto query = f.query(kAllItems);
        other.exportarExcel2(*query, f.path(QStringLiteral("outro.xlsx")));
        QCOMPARE(sheetNames(readWorkbook(f.path(QStringLiteral("outro.xlsx")))),
                 (QStringList{"Relatório", "Planilha2"}));
    }

    void excel2AsksToShowTheWorkbook_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Yes opens the file") << int(Button::Yes) << true;
        QTest::newRow("No does not") << int(Button::No) << false;
    }

    void excel2AsksToShowTheWorkbook()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        ExportFixture f(itemTable());
        f.answerBoxes(Button(answer));
        ReportDataExport service(m_window);
        QStringList openedPaths;
        // The opener records each path instead of launching a program.
        service.setOpener(forms::SpreadsheetOpener({[&openedPaths](const QString& path) {
            openedPaths << path;
            return true;
        }}));
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcel2(*query, path);
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, kFinished);
        QCOMPARE(f.boxes[0].caption, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(f.boxes[0].icon, Icon::Question);
        QCOMPARE(f.boxes[0].buttons, (std::vector<Button>{Button::Yes, Button::No}));
        // Only Yes opens the file, and it opens the exact exported path.
        QCOMPARE(openedPaths, opened ? QStringList{path} : QStringList{});
    }

    void excel2FailureShowsTheOneMessage_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cause"); // "@" stands for the fixture's folder
        // Each cause names the full path, with "@" replaced by the fixture folder; the database
        // error is given no fixed cause text.
        QTest::newRow("folder that does not exist") << kAllItems << "falta/itens.xlsx" << "A pasta @/falta não existe";
        QTest::newRow("database error on the second row") << kFailsOnSecondRow << "itens.xlsx" << "";
        QTest::newRow("a folder as the file") << kAllItems << "." << "@/. não é um arquivo comum";
    }

    void excel2FailureShowsTheOneMessage()
    {
        QFETCH(QString, sql);
        QFETCH(QString, file);
        QFETCH(QString, cause);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(sql);
        // exportarExcel2 does not throw on these failures; it reports each one in a single message
        // box.
        service.exportarExcel2(*query, f.path(file));
        QCOMPARE(f.boxes.size(), std::size_t(1));
        // The fixed text, then the cause on a line of its own.
        QVERIFY2(f.boxes[0].text.startsWith(kWorkbookError + QLatin1Char('\r')), qPrintable(f.boxes[0].text));
        // Some cause text must follow the "\r".
        QVERIFY(f.boxes[0].text.size() > kWorkbookError.size() + 1);
        // replace() changes the fetched cause in place before the comparison, and an empty cause
        // leaves only the length check above in force.
        QVERIFY2(f.boxes[0].text.endsWith(cause.replace(QLatin1Char('@'), f.folder())), qPrintable(f.boxes[0].text));
        QCOMPARE(f.boxes[0].icon, Icon::Information);
        // A failed export leaves no file behind, partial or complete.
        QCOMPARE(f.otherFiles(), QStringList{});
    }

    void failedExportKeepsTheFileThatWasThere()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        // An existing file must survive an export that fails part-way, byte for byte.
        writeFile(path, "anterior");
        auto query = f.query(kFailsOnSecondRow);
        service.exportarExcel2(*query, path);
        QCOMPARE(fileBytes(path), QByteArray("anterior"));
        QCOMPARE(f.otherFiles(), QStringList{QStringLiteral("itens.xlsx")});
    }

    void filterTakesTheFieldsNamedBetweenCommas_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("expected");
        // A field matches only when its name sits between two commas: a name at the very start is
        // missed, part of a name does not match, and letter case counts.
        QTest::newRow("two fields") << ",CODIGO,PESO," << QStringList{"CODIGO", "PESO"};
        QTest::newRow("packed in field order, not list order")
            << ",DATA,NOME," << QStringList{"NOME", "DATA"};
        QTest::newRow("no comma before the first") << "CODIGO,PESO," << QStringList{"PESO"};
        QTest::newRow("part of a name is no match") << ",COD,OBSERVACAO," << QStringList{};
        QTest::newRow("letter case counts") << ",codigo,Peso," << QStringList{};
        QTest::newRow("empty list") << "" << QStringList{};
    }

    void filterTakesTheFieldsNamedBetweenCommas()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, expected);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        const QString path = f.path(QStringLiteral("itens.xlsx"));
        service.exportarExcelFiltroFields(*query, fields, path);
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(headers(book), expected);
        // A fresh service, so the workbook has the report sheet plus one empty sheet.
        QCOMPARE(sheetNames(book), (QStringList{"Relatório", "Planilha2"}));
        if (expected == QStringList{"CODIGO", "PESO"}) {
            // Packing moves PESO to column B, and its null in row 3 becomes 0 as in
            // exportarExcel2.
            compareCell(book, 0, QStringLiteral("B2"), {"n", QJsonValue(1234.5)});
            compareCell(book, 0, QStringLiteral("B3"), {"n", QJsonValue(0)});
        }
    }

    // --- exportarCsvFiltroFields -------------------------------------------------------------

    void csvFile_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QByteArray>("expected");
        // Every file starts with a UTF-8 byte-order mark, and every line ends with ";" then CRLF;
        // in the first row a null PESO is empty, not 0 as in exportarExcel2.
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("headings and values, decimal comma")
            << R"([{"campo":"CODIGO","descricao":"Código"},{"campo":"PESO","descricao":"Peso"}])" << 0
            << bom + "C\xC3\xB3"
                     "digo;Peso;\r\n00123;1234,5;\r\n00124;;\r\n";
        QTest::newRow("array order, not field order")
            << R"([{"campo":"QTD","descricao":"Q"},{"campo":"CODIGO","descricao":"C"}])" << 0
            << bom + "Q;C;\r\n7;00123;\r\n;00124;\r\n";
        // In values, semicolons are removed, quotes are kept, the char(10) becomes a blank, and
        // "=1+1" gains a leading apostrophe.
        QTest::newRow("semicolons removed, quotes kept, a line break as a blank, a formula as text")
            << R"([{"campo":"NOTA","descricao":"Nota;1"}])" << 0
            << bom + "Nota;1;\r\n'=1+1;\r\nab \"c\" d;\r\n";
        // A field the query lacks is left out of the header and out of every row.
        QTest::newRow("field the query lacks left out everywhere")
            << R"([{"campo":"FALTA","descricao":"X"},{"campo":"NOME","descricao":"Nome"}])" << 0
            << bom + "Nome;\r\nPICANHA;\r\n;\r\n";
        // No field matches, so each line is bare CRLF: one for the header and one per row.
        QTest::newRow("letter case of the field name counts")
            << R"([{"campo":"codigo","descricao":"C"}])" << 0 << bom + "\r\n\r\n\r\n";
        QTest::newRow("dates as day/month/year")
            << R"([{"campo":"DATA","descricao":"D"},{"campo":"REGISTRO","descricao":"R"}])" << 0
            << bom + "D;R;\r\n13/11/2025;13/11/2025 10:30:00;\r\n;;\r\n";
        // The export starts from the query's current row, so one next() leaves only '00124'.
        QTest::newRow("from the current row on")
            << R"([{"campo":"CODIGO","descricao":"C"}])" << 1 << bom + "C;\r\n00124;\r\n";
        // Two next() calls move past the last row, so only the header is written.
        QTest::newRow("past the last row: the header only")
            << R"([{"campo":"CODIGO","descricao":"C"}])" << 2 << bom + "C;\r\n";
        QTest::newRow("empty list") << "[]" << 0 << bom + "\r\n\r\n\r\n";
        // A description is required only for fields the query actually has.
        QTest::newRow("missing description of a field the query lacks is no error")
            << R"([{"campo":"FALTA"},{"campo":"CODIGO","descricao":"C"}])" << 1 << bom + "C;\r\n00124;\r\n";
    }

    void csvFile()
    {
        QFETCH(QString, columns);
        QFETCH(int, startRow);
        QFETCH(QByteArray, expected);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        // Positions the query on the first row, then moves it startRow rows forward.
        query->first();
        for (int row = 0; row < startRow; ++row) {
            query->next();
        }
        const QString path = f.path(QStringLiteral("itens.csv"));
        service.exportarCsvFiltroFields(*query, path, columns);
        QCOMPARE(fileBytes(path), expected);
        QVERIFY(f.boxes.empty());
        // The export leaves the query at its end.
        QVERIFY(query->eof());
    }

    void csvErrors_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cause");
        // A valid column list, so these rows fail only on the path.
        const QString one = R"([{"campo":"CODIGO","descricao":"C"}])";
        QTest::newRow("not JSON") << "[{\"campo\":"
                                  << "itens.csv"
                                  << "Lista de colunas inválida";
        QTest::newRow("not an array") << R"({"campo":"CODIGO","descricao":"C"})"
                                      << "itens.csv"
                                      << "não é um array JSON";
        // Items in the list are counted from 1 in messages.
        QTest::newRow("item that is not an object") << "[1]"
                                                    << "itens.csv"
                                                    << "o item 1 não é um objeto";
        QTest::newRow("item without campo") << R"([{"campo":"CODIGO","descricao":"C"},{"descricao":"X"}])"
                                            << "itens.csv"
                                            << "o item 2 não tem o membro de texto \"campo\"";
        QTest::newRow("campo that is not text") << R"([{"campo":5,"descricao":"X"}])"
                                                << "itens.csv"
                                                << "o item 1 não tem o membro de texto \"campo\"";
        // Unlike the 982 row, a missing description is an error when the field is present in the
        // query.
        QTest::newRow("matching item without descricao") << R"([{"campo":"CODIGO"}])"
                                                         << "itens.csv"
                                                         << "não tem o membro de texto \"descricao\"";
        QTest::newRow("folder that does not exist") << one << "falta/itens.csv"
                                                    << "A pasta @/falta não existe";
        QTest::newRow("a folder as the file") << one << "."
                                              << "@/. não é um arquivo comum";
    }

    void csvErrors()
    {
        QFETCH(QString, columns);
        QFETCH(QString, file);
        QFETCH(QString, cause);
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        auto query = f.query(kAllItems);
        // A try block instead of QVERIFY_THROWS_EXCEPTION, so the message can be inspected; QFAIL
        // covers the case where nothing is thrown.
        try {
            service.exportarCsvFiltroFields(*query, f.path(file), columns);
            QFAIL("no error");
        } catch (const forms::ExportError& error) {
            const QString message = QString::fromUtf8(error.what());
            // The CSV prefix is the short "Erro ao Gerar Arquivo!", not the longer workbook text
            // used by exportarExcel2.
            QVERIFY2(message.startsWith(QStringLiteral("Erro ao Gerar Arquivo!\r")), qPrintable(message));
            QVERIFY(message.size() > QStringLiteral("Erro ao Gerar Arquivo!\r").size());
            QVERIFY2(message.contains(QString(cause).replace(QLatin1Char('@'), f.folder())), qPrintable(message));
        }
        // The error is only thrown; no box is shown alongside it.
        QVERIFY(f.boxes.empty());
        QCOMPARE(f.otherFiles(), QStringList{});
    }

    // --- exportarPdf -------------------------------------------------------------------------

    void pdfPrintsOnThePdfDeviceAndKeepsIt()
    {
        // An empty setup list still creates and opens the database file.
        ExportFixture f({});
        f.answerBoxes(Button::Ok);
        report::MemoryPipeline rows({"N"}, {{QVariant("primeira")}, {QVariant("segunda")}});
        report::Report report;
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(report::ReportControl::dataText("t", "N", 0, 0, 40));
        // Printer output and the print dialog are set first, so the checks below show that the
        // service replaces both and leaves its settings on the report.
        report.setDeviceType(QStringLiteral("Printer"));
        report.setShowPrintDialog(true);
        ReportDataExport service(m_window);
        const QString path = f.path(QStringLiteral("relatorio.pdf"));
        service.exportarPdf(report, path);

        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("primeira")) && text.contains(QStringLiteral("segunda")),
                 qPrintable(text));
        QCOMPARE(report.deviceType(), QStringLiteral("PDFFile"));
        QCOMPARE(report.outputFileName(), path);
        QVERIFY(!report.showPrintDialog());
        // One success box and nothing else.
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, kExported);
        QCOMPARE(f.boxes[0].icon, Icon::Information);
    }

    void pdfErrorGoesToTheCaller()
    {
        ExportFixture f({});
        f.answerBoxes(Button::Ok);
        report::MemoryPipeline rows({"N"}, {{QVariant(1)}});
        report::Report report;
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(report::ReportControl::dataText("t", "N", 0, 0, 40));
        ReportDataExport service(m_window);
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 service.exportarPdf(report, f.path(QStringLiteral("falta/relatorio.pdf"))));
        QVERIFY(f.boxes.empty());
        QCOMPARE(f.otherFiles(), QStringList{});
    }

    // --- every service on a full disk --------------------------------------------------------

    // No failure reads as success: the cause in Portuguese with the path, after the service's own
    // prefix, no success message, the file that was there as it was and nothing new beside it.
    void fullDiskForEachService_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix"); // before the cause; "thrown:" for errors raised
        QTest::newRow("exportarPdf") << "pdf" << "relatorio.pdf" << "thrown:";
        QTest::newRow("exportarExcel") << "excel" << "itens.xlsx" << "thrown:";
        QTest::newRow("exportarExcel2") << "excel2" << "itens.xlsx" << kWorkbookError + "\r";
        QTest::newRow("exportarCsvFiltroFields") << "csv" << "itens.csv" << "thrown:Erro ao Gerar Arquivo!\r";
    }

    void fullDiskForEachService()
    {
        QFETCH(QString, service);
        QFETCH(QString, file);
        QFETCH(QString, prefix);
        // Fails rather than skips, so a non-root run cannot pass without checking anything.
        if (::geteuid() != 0) {
            QFAIL("mounting a small disk needs root (CI runs as root)");
        }
        SmallDisk disk(64);
        QVERIFY2(disk.mounted(), qPrintable(disk.error()));
        const QString path = disk.filePath(file);
        writeFile(path, "anterior");
        QVERIFY(disk.fill(0)); // not even the CSV's few bytes fit
        // The listing taken before the export is compared at the end, to show that nothing new was
        // left on the disk.
        const QStringList before = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

        ExportFixture f(itemTable());
        f.answerBoxes(Button::Yes); // "overwrite?" yes; nothing else should be asked
        ReportDataExport service_(m_window);
        auto query = f.query(kAllItems);
        report::MemoryPipeline rows({"N"}, {{QVariant("primeira")}, {QVariant("segunda")}});
        report::Report report;
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(report::ReportControl::dataText("t", "N", 0, 0, 40));
        QString thrown;
        try {
            if (service == "pdf") {
                service_.exportarPdf(report, path);
            } else if (service == "excel") {
                service_.exportarExcel(*query, path, 0);
            } else if (service == "excel2") {
                service_.exportarExcel2(*query, path);
            } else {
                // The CSV service exports from the current row, so the query is placed on its
                // first row.
                query->first();
                service_.exportarCsvFiltroFields(*query, path, R"([{"campo":"CODIGO","descricao":"C"}])");
            }
        } catch (const std::exception& error) {
            // The "thrown:" marker lets throwing services be compared with the same prefix column
            // as boxed ones.
            thrown = QStringLiteral("thrown:") + QString::fromUtf8(error.what());
        }
        // Every service must give this cause with the full path.
        const QString cause = QStringLiteral("Disco cheio ao gravar ") + path;
        QStringList shown;
        for (const auto& box : f.boxes) {
            shown << box.text;
        }
        // A service that throws may show only the overwrite question, which is removed before the
        // check; exportarExcel2 must not throw and must show exactly prefix plus cause.
        if (prefix.startsWith(QStringLiteral("thrown:"))) {
            QCOMPARE(thrown, prefix + cause);
            shown.removeAll(kOverwriteQuestion);
            QCOMPARE(shown, QStringList{});
        } else {
            QCOMPARE(thrown, QString());
            QCOMPARE(shown, QStringList{prefix + cause});
        }
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), before);
        // The old content stays intact although the overwrite was confirmed.
        QCOMPARE(fileBytes(path), QByteArray("anterior"));
    }

    // --- abrirPlanilha -----------------------------------------------------------------------

    void openingTriesEachWayInTurn_data()
    {
        QTest::addColumn<QString>("outcomes"); // per way: y started, n not, t throws
        QTest::addColumn<int>("tried");
        QTest::addColumn<bool>("message");
        // Ways are tried in order and the first one that starts the program ends the search; only
        // when none does is the warning shown.
        QTest::newRow("desktop application opens it") << "yn" << 1 << false;
        QTest::newRow("office suite after the desktop fails") << "ny" << 2 << false;
        QTest::newRow("a way that throws counts as failed") << "ty" << 2 << false;
        QTest::newRow("neither: the message") << "nn" << 2 << true;
        QTest::newRow("neither, one throwing: the message, nothing raised") << "nt" << 2 << true;
    }

    void openingTriesEachWayInTurn()
    {
        QFETCH(QString, outcomes);
        QFETCH(int, tried);
        QFETCH(bool, message);
        ExportFixture f({});
        f.answerBoxes(Button::Ok);
        ReportDataExport service(m_window);
        int calls = 0;
        std::vector<forms::SpreadsheetOpener::Way> ways;
        for (const QChar outcome : outcomes) {
            // Each way counts its call and returns false for any other path, so success also shows
            // that the path was passed on unchanged.
            ways.push_back([outcome, &calls](const QString& path) {
                ++calls;
                if (path != QStringLiteral("/tmp/planilha.xlsx")) {
                    return false;
                }
                if (outcome == QLatin1Char('t')) {
                    // A throwing way counts as failed, and abrirPlanilha lets nothing escape, even
                    // when the last way throws.
                    throw std::runtime_error("no such program");
                }
                return outcome == QLatin1Char('y');
            });
        }
        service.setOpener(forms::SpreadsheetOpener(ways));
        service.abrirPlanilha(QStringLiteral("/tmp/planilha.xlsx"));
        // "yn" stops after one call, and every other outcome string tries both ways.
        QCOMPARE(calls, tried);
        QCOMPARE(f.boxes.size(), std::size_t(message ? 1 : 0));
        if (message) {
            QCOMPARE(f.boxes[0].text, kCannotOpen);
            QCOMPARE(f.boxes[0].caption, QStringLiteral(".:: Advertência ::."));
            QCOMPARE(f.boxes[0].icon, Icon::Warning);
        }
    }

    // --- the report window's methods ---------------------------------------------------------

    void reportWindowKeepsOneWorkbookAcrossItsExports()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        // create<> builds the window.
        auto window = forms::TF_Print_Form5::create<forms::TF_Print_Form5>();
        auto query = f.query(kAllItems);
        // Both calls go through the window's single XLS workbook, so the second export finds the
        // sheet added by the first.
        window->exportar_excel2(*query, f.path(QStringLiteral("a.xlsx")));
        auto again = f.query(kAllItems);
        window->exportar_excel_filtro_fields(*again, QStringLiteral(",NOME,"),
                                             f.path(QStringLiteral("b.xlsx")));
        QCOMPARE(sheetNames(readWorkbook(f.path(QStringLiteral("b.xlsx")))),
                 (QStringList{"Relatório", "Planilha2", "Planilha3"}));
        // The sheet count matches the file: the report sheet plus one empty sheet per export.
        QCOMPARE(window->XLS().sheetCount(), 3);
        // The workbook is owned by the window as its Qt parent.
        QCOMPARE(window->XLS().parent(), window.get());
    }
};

QTEST_MAIN(TestReportDataExport)
#include "tst_ReportDataExport.moc"
