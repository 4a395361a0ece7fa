// expedicao-report writing the Shipping Report as a workbook and a CSV file in the same run as
// its PDF, on the demo database: every total of "Totais" against the line the PDF prints for it
// (read back with pdftotext) and the grand total against a hand-written SQL sum.
#include "../../shipping/request/DemoDatabase.h"
#include "ExportFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

using shipping_test::DemoDatabase;

namespace {

// Result of one run of the report tool: its exit code and its standard error as text, so a failing
// check can print the tool's own message.
struct Run
{
    int exitCode = -1;
    QString err;
};

// Picks the load list of company 1 that has the most lot rows across its orders, so the checks run
// on the richest data. When two load lists tie on the count, the one returned is whichever the
// database yields first.
double busiestLoadList()
{
    return DemoDatabase::instance().scalar(
        "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = ITP.SEQUENCIAL_ITEM_PEDIDO"
        " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
        " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1");
}

// Quantities, pieces, weight and gross weight of a load list, summed straight from the tables.
std::vector<double> loadListSums(double romaneio)
{
    // One sum per field, in the same order as kSummedFields.
    std::vector<double> sums;
    // The LEFT JOIN keeps lots that have no entry record: their pieces and tare count as 0, and
    // gross weight falls back to the lot's own weight when there is no standard real weight.
    for (const char* expression : {"IPL.QUANTIDADE", "COALESCE(LE.QUANTIDADE, 0)", "IPL.PESO",
                                   "COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)"}) {
        // TOTAL returns 0.0 rather than NULL when no row matches, so an empty load list yields
        // zeros instead of failing.
        sums.push_back(DemoDatabase::instance().scalar(
            std::string("SELECT TOTAL(") + expression +
            ") FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
            " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
            " LEFT JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
            " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO = " +
            std::to_string(static_cast<long long>(romaneio))));
    }
    return sums;
}

// Numbers printed on a line, as the report writes them ("1.234,567", "12", "-3,5").
std::vector<double> printedNumbers(const QString& text)
{
    // Optional minus, digits, any number of dot-separated groups of exactly three digits, then an
    // optional decimal comma. For "1.234,567": dots are removed to give "1234,567", then the comma
    // becomes a point, giving 1234.567.
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d{3})*(?:,\\d+)?"));
    std::vector<double> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        QString token = it.next().captured();
        // Dots must go before the comma is turned into a point, or the new decimal point would be
        // removed as well.
        token.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        numbers.push_back(token.toDouble());
    }
    return numbers;
}

// Rounds to three decimals, the precision the weights are printed with, and sorts the values. The
// sort makes comparisons ignore column order, so a PDF line and a sheet row match even when their
// fields come in a different order. For example, {2.0004, 1.5} becomes {1.5, 2.0}.
std::vector<double> rounded(std::vector<double> values)
{
    for (double& value : values) {
        value = std::round(value * 1000.0) / 1000.0;
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Turns a zero-based column index into spreadsheet letters, in base 26 with no zero digit. Trace
// for 26: n=27 gives 'A' and then n=1, which gives another 'A', so the result is "AA". Likewise 0
// gives "A" and 25 gives "Z".
QString columnLetter(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.prepend(QChar('A' + (n - 1) % 26));
    }
    return letters;
}

// The fields the layouts' footers and summary add up; the other columns of "Totais" are group keys.
const QStringList kSummedFields{"QTDE_LOTE", "QUANTIDADE", "PESO", "PESO_BRUTO"};

} // namespace

class TestShippingSpreadsheet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written once in initTestCase and passed to every run.
    QString m_passwordFile;

    // Every run gets the demo database, the user and the password file first, followed by the
    // caller's arguments. It waits up to five minutes for the tool to finish.
    Run run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(ZARNO_BINARY_DIR "/bin/expedicao-report"),
                      QStringList{"--db", DemoDatabase::instance().path(), "--user", "ZARNO",
                                  "--password-file", m_passwordFile} +
                          arguments);
        process.waitForFinished(300000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        // Touching the singleton builds the demo database before any run or query needs it.
        DemoDatabase::instance();
        m_passwordFile = m_dir.filePath(QStringLiteral("password"));
        QFile password(m_passwordFile);
        QVERIFY(password.open(QIODevice::WriteOnly));
        password.write(zarno::standin::DemoOptions::kDefaultUserPassword);
        // Access is limited to the owner, as a password file would normally be.
        password.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // An empty type means the analytic report; it also picks the "analitico" file names.
    void workbookTotalsEqualThePdfAndTheTables_data()
    {
        QTest::addColumn<QStringList>("type");
        // The hand-written sums follow the synthetic statement (every lot of the load list); the
        // analytic statement leaves some lots out.
        QTest::addColumn<bool>("againstTables");
        QTest::newRow("analytic") << QStringList{} << false;
        QTest::newRow("synthetic") << QStringList{"--sintetico"} << true;
    }

    void workbookTotalsEqualThePdfAndTheTables()
    {
        QFETCH(QStringList, type);
        QFETCH(bool, againstTables);
        const double romaneio = busiestLoadList();
        const QString name = type.isEmpty() ? QStringLiteral("analitico") : QStringLiteral("sintetico");
        const QString pdf = m_dir.filePath(name + ".pdf");
        const QString xlsx = m_dir.filePath(name + ".xlsx");
        const QString csv = m_dir.filePath(name + ".csv");
        // One run writes the PDF, the workbook and the CSV together, so all three come from the
        // same data.
        const Run result = run(QStringList{"--empresa", "1", "--romaneio", QString::number(romaneio), "--pdf",
                                           pdf, "--xlsx", xlsx, "--csv", csv} +
                               type);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));

        const QJsonObject book = readWorkbook(xlsx);
        // The order matters: below, sheet 0 is read as Dados, sheet 1 as Totais and sheet 2 as
        // Critérios.
        QCOMPARE(sheetNames(book), (QStringList{"Dados", "Totais", "Critérios"}));
        const QJsonArray sheets = book.value("sheets").toArray();

        // Totais, row by row, against the PDF's lines in print order.
        QProcess text;
        // With -layout, each printed row stays on one text line; "-" sends the text to standard
        // output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Cells are keyed by A1-style references. Each one is an object holding "value", and for
        // data cells also "type" and "format".
        const QJsonObject totals = sheets.at(1).toObject().value("cells").toObject();
        // Counts the heading cells of row 1, from A rightward, up to the first gap.
        int headings = 0;
        while (totals.contains(columnLetter(headings) + "1")) {
            ++headings;
        }
        // Shared by all Totais rows, so each row must be found below the line the previous row
        // matched. This enforces print order.
        int matchedLine = -1;
        int rows = 0;
        std::vector<double> grandTotal;
        for (int row = 2; totals.contains(QStringLiteral("A%1").arg(row)); ++row, ++rows) {
            const QString caption =
                totals.value(QStringLiteral("A%1").arg(row)).toObject().value("value").toString();
            std::vector<double> sums;
            // Column 0 holds the caption, so it is skipped.
            for (int column = 1; column < headings; ++column) {
                const QString heading =
                    totals.value(columnLetter(column) + "1").toObject().value("value").toString();
                const QJsonObject cell = totals.value(columnLetter(column) + QString::number(row)).toObject();
                // Only the first word of the heading is compared with the summed fields. Empty
                // cells are skipped, so a footer that does not total a field adds nothing for it.
                if (kSummedFields.contains(heading.section(QLatin1Char(' '), 0, 0)) && !cell.isEmpty()) {
                    sums.push_back(cell.value("value").toDouble());
                }
            }
            // A footer without a caption of its own (the synthetic product totals) is named after
            // what it totals in the workbook; on paper it is the next line of just those numbers.
            QVERIFY2(!caption.contains(QStringLiteral("ppGroup")), qPrintable(caption));
            // When the caption appears at the start of no line at all, the row is matched by its
            // numbers alone.
            const bool captionPrinted = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                return line.simplified().startsWith(caption);
            });
            auto matches = [&](const QString& line) {
                return captionPrinted ? line.simplified().startsWith(caption)
                                      : rounded(printedNumbers(line)) == rounded(sums);
            };
            // Always moves down at least one line, so two rows never match the same printed line.
            do {
                ++matchedLine;
            } while (matchedLine < lines.size() && !matches(lines[matchedLine]));
            QVERIFY2(matchedLine < lines.size(), qPrintable("no printed line for " + caption));
            // The caption is cut off before the numbers are read, so digits inside the caption are
            // not counted as totals.
            const QString printed = lines[matchedLine].simplified().mid(captionPrinted ? caption.size() : 0);
            QCOMPARE(rounded(sums), rounded(printedNumbers(printed)));
            // After the loop this holds the last Totais row, which is taken as the grand total.
            grandTotal = sums;
        }
        QVERIFY(rows >= 1);
        if (againstTables) {
            QCOMPARE(rounded(grandTotal), rounded(loadListSums(romaneio)));
        }

        // Dados: the detail rows typed, as many as the CSV has lines after its header.
        const QByteArray csvBytes = fileBytes(csv);
        // The CSV must start with the UTF-8 byte order mark and end every line with a trailing ";"
        // and CRLF.
        QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(csvBytes.endsWith(";\r\n"));
        // Dropping the BOM and the final line break leaves no empty element after the split. The
        // line count is then the header plus the data rows, and every line but the last still ends
        // in ";\r".
        const QList<QByteArray> csvLines = csvBytes.mid(3).chopped(2).split('\n');
        const QJsonObject data = sheets.at(0).toObject();
        // Row 1 is frozen and carries the autofilter.
        QCOMPARE(data.value("freeze").toString(), QStringLiteral("A2"));
        QVERIFY(data.value("filter").toString().startsWith(QStringLiteral("A1:")));
        const QJsonObject cells = data.value("cells").toObject();
        int dataRows = 0;
        // Counts data rows down column A from row 2, stopping at the first row without an A cell.
        while (cells.contains(QStringLiteral("A%1").arg(dataRows + 2))) {
            ++dataRows;
        }
        QVERIFY(dataRows > 0);
        QCOMPARE(csvLines.size(), dataRows + 1);
        QStringList header;
        for (int column = 0; cells.contains(columnLetter(column) + "1"); ++column) {
            header << cells.value(columnLetter(column) + "1").toObject().value("value").toString();
        }
        // The CSV header loses its ";\r" and must list the same fields, in the same order, as row
        // 1 of Dados.
        QCOMPARE(QString::fromUtf8(csvLines.first()).chopped(2).split(';'), header);
        const int peso = static_cast<int>(header.indexOf(QStringLiteral("PESO")));
        QVERIFY(peso >= 0);
        const QJsonObject weight = cells.value(columnLetter(peso) + "2").toObject();
        // The weight must be stored as a number with three decimals and a thousands separator, not
        // as text.
        QCOMPARE(weight.value("type").toString(), QStringLiteral("n"));
        QCOMPARE(weight.value("format").toString(), QStringLiteral("#,##0.000"));
        // The third sheet (index 2) starts with its own heading.
        QCOMPARE(cellAt(book, 2, "A1").value("value").toString(), QStringLiteral("Critério"));

        // The grand total against the detail rows of "Dados", added up here.
        std::vector<double> columnSums;
        for (const QString& field : kSummedFields) {
            const int column = static_cast<int>(header.indexOf(field));
            QVERIFY2(column >= 0, qPrintable(field));
            double sum = 0;
            for (int row = 2; row < dataRows + 2; ++row) {
                sum += cells.value(columnLetter(column) + QString::number(row))
                           .toObject()
                           .value("value")
                           .toDouble();
            }
            columnSums.push_back(sum);
        }
        // The last Totais row must equal the column totals of the detail rows.
        QCOMPARE(rounded(grandTotal), rounded(columnSums));
    }

    void outputFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // The tool is expected to exit with 4 when an output file cannot be created, and with 2
        // when --explain is combined with file output.
        QTest::newRow("workbook in a folder that does not exist")
            << QStringList{"--xlsx", "falta/r.xlsx"} << 4;
        QTest::newRow("CSV in a folder that does not exist") << QStringList{"--csv", "falta/r.csv"} << 4;
        QTest::newRow("explain with a workbook") << QStringList{"--explain", "--xlsx", "r.xlsx"} << 2;
        QTest::newRow("explain with a CSV") << QStringList{"--explain", "--csv", "r.csv"} << 2;
    }

    void outputFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        // Rewrites each path into a fresh temporary folder. "falta/r.xlsx" becomes
        // "<tmp>/falta/r.xlsx"; since "falta" is never created, its directory is missing.
        arguments.replaceInStrings(QRegularExpression("^(falta/r|r)\\."), folder.path() + "/\\1.");
        const Run result =
            run(QStringList{"--empresa", "1", "--romaneio", QString::number(busiestLoadList())} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        // Whatever the failure, nothing may be left behind: no partial file and no created folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{});
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestShippingSpreadsheet)
#include "tst_ShippingSpreadsheet.moc"
