// Every number the two layouts print is whole on the page image: the report runs as
// expedicao-report --pdf on a generated demo database and on a copy of it whose weights,
// quantities, box and lot numbers are made as large as the layouts must hold (weights towards
// 9.999.999.999,999 kg, pieces towards 99.999.999, 20-digit box numbers, 10-digit lots); each
// page is rendered with poppler and every number of its text layer looked for on the image
// (NumberInk): inked at both ends of its box, read as one value, apart from its neighbours.
// The page breaks of a long analytic run keep their meaning: no page opens with a total whose
// lines are all on the page before, and every page of an order says which order it belongs to.
#include "NumberInk.h"
#include "PdfText.h"
#include "DemoFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <sqlite3.h>


namespace {

// Runs statements on a database file; fails the test on an error.
bool execute(const QString& path, const QStringList& statements, double* scalar = nullptr)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = true;
    for (const QString& sql : statements) {
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK;
        if (!ok) {
            qWarning("%s: %s", sqlite3_errmsg(db), qPrintable(sql));
            break;
        }
        const int step = sqlite3_step(statement);
        if (step == SQLITE_ROW && scalar)
            *scalar = sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            qWarning("%s: %s", sqlite3_errmsg(db), qPrintable(sql));
            ok = false;
            break;
        }
    }
    sqlite3_close(db);
    return ok;
}

// The power of ten that takes `value` closest to `target` from below.
double scaleTowards(double value, double target)
{
    return value <= 0 ? 1 : std::pow(10.0, std::floor(std::log10(target / value)));
}

} // namespace

class TestShippingLayoutsWhole : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void numbersAreWholeOnThePage_data();
    void numbersAreWholeOnThePage();
    void pagesOfALongRunKeepTheirGroups();

private:
    QTemporaryDir m_dir;
    QString m_demo;
    QString m_large;
    qint64 m_loadList = 0;

    void checkNumbers(const QString& pdfPath);
};

void TestShippingLayoutsWhole::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_demo = m_dir.filePath("demo.db");
    QVERIFY(layouts_test::writeDemoFiles(QDir(m_dir.path())));

    const QString items = QStringLiteral(
        " FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP"
        " ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO JOIN \"ZARNO_VEN.PEDIDO\" PED"
        " ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO WHERE PED.CODIGO_EMPRESA = 1");
    double loadList = 0;
    QVERIFY(execute(m_demo,
                    {"SELECT PED.SEQUENCIAL_ROMANEIO" + items +
                     " AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1"},
                    &loadList));
    m_loadList = qint64(loadList);
    QVERIFY(m_loadList > 0);

    // The copy: the whole company's weight towards 9.999.999.999,999 kg, its pieces towards
    // 99.999.999, so that the grand totals reach the largest sizes and the lines and orders sizes
    // in between.
    m_large = m_dir.filePath("large.db");
    QVERIFY(QFile::copy(m_demo, m_large));
    double weight = 0;
    double pieces = 0;
    QVERIFY(execute(m_large, {"SELECT SUM(IPL.PESO)" + items}, &weight));
    QVERIFY(execute(m_large,
                    {"SELECT SUM(LE.QUANTIDADE) FROM \"ZARNO_PCP.LOTE_ENTRADA\" LE WHERE LE.CODIGO_EMPRESA = 1"},
                    &pieces));
    const double w = scaleTowards(weight, 9.0e9);
    const double q = scaleTowards(pieces, 9.0e7);
    QVERIFY2(w >= 1000, qPrintable(QString::number(weight)));
    const QString weights = QString::number(w, 'f', 0);
    const QString quantities = QString::number(q, 'f', 0);
    QVERIFY(execute(
        m_large,
        {"UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET PESO = PESO * " + weights + ", QUANTIDADE = QUANTIDADE * " +
             quantities + ", NUMERO_CAIXA = '9' || printf('%019d', ID_ITEM_PEDIDO_LOTE * 7919)",
         "UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET PESO = PESO * " + weights +
             ", PESO_PADRAO_REAL = PESO_PADRAO_REAL * " + weights + ", TARA_TOTAL = TARA_TOTAL * " + weights +
             ", QUANTIDADE = QUANTIDADE * " + quantities + ", NUMERO_LOTE = 9000000000 + NUMERO_LOTE"}));
}

void TestShippingLayoutsWhole::numbersAreWholeOnThePage_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<QStringList>("criteria");
    const QString loadList = QString::number(m_loadList);
    for (bool large : {false, true}) {
        const QByteArray db = large ? "large copy, " : "demo, ";
        QTest::newRow(db + "analytic, load list") << large << QStringList{"--romaneio", loadList};
        QTest::newRow(db + "synthetic by line, load list")
            << large << QStringList{"--romaneio", loadList, "--sintetico", "--quebra", "linha"};
        QTest::newRow(db + "synthetic by order, load list, notes")
            << large << QStringList{"--romaneio", loadList, "--sintetico", "--quebra", "pedido", "--observacao"};
        QTest::newRow(db + "analytic, traceability, dates, many lines")
            << large
            << QStringList{"--romaneio", loadList, "--rastreabilidade", "--producao", "01/01/2020,31/12/2026",
                           "--linhas", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,"
                                       "26,27,28,29,30,31,32,33,34,35,36,37,38,39,40"};
    }
}

void TestShippingLayoutsWhole::numbersAreWholeOnThePage()
{
    QFETCH(bool, large);
    QFETCH(QStringList, criteria);
    const QString pdfPath = m_dir.filePath(QStringLiteral("run%1.pdf").arg(QTest::currentDataTag()).remove(' '));
    QProcess report;
    report.start(QStringLiteral(ZARNO_BINARY_DIR "/bin/expedicao-report"),
                 QStringList{"--db", large ? m_large : m_demo, "--user", "ZARNO", "--password-file",
                             m_dir.filePath("password"), "--empresa", "1"}
                     << criteria << "--pdf" << pdfPath);
    QVERIFY(report.waitForFinished(240000));
    QVERIFY2(report.exitCode() == 0, report.readAllStandardError().constData());
    checkNumbers(pdfPath);
}

void TestShippingLayoutsWhole::checkNumbers(const QString& pdfPath)
{
    NumberInk ink(pdfPath);
    QVERIFY(ink.isValid());
    QVERIFY(ink.pageCount() > 0);
    QStringList faults;
    for (int page = 0; page < ink.pageCount(); ++page)
        faults << ink.faults(page);
    QVERIFY(ink.numbersChecked() > 20);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 numbers:\n").arg(faults.size()).arg(ink.numbersChecked()) +
                                          faults.mid(0, 40).join('\n')));
}

// Every production date of company 1 in the analytic layout: about a hundred pages.
void TestShippingLayoutsWhole::pagesOfALongRunKeepTheirGroups()
{
    const QString pdfPath = m_dir.filePath("long.pdf");
    QProcess report;
    report.start(QStringLiteral(ZARNO_BINARY_DIR "/bin/expedicao-report"),
                 QStringList{"--db", m_demo, "--user", "ZARNO", "--password-file", m_dir.filePath("password"),
                             "--empresa", "1", "--producao", "01/01/2020,31/12/2026", "--pdf", pdfPath});
    QVERIFY(report.waitForFinished(240000));
    QVERIFY2(report.exitCode() == 0, report.readAllStandardError().constData());
    PdfText pdf(pdfPath);
    QVERIFY(pdf.pageCount() > 20);
    QStringList faults;
    int breaks = 0;
    for (int page = 1; page < pdf.pageCount(); ++page) {
        const QStringList lines = pdf.lines(page);
        // the first line under the page's first column titles
        int titles = 0;
        while (titles < lines.size() && !lines[titles].startsWith(QLatin1String("Prod. Descri")))
            ++titles;
        if (titles + 1 >= lines.size())
            continue; // the slaughter-lot summary's own pages
        ++breaks;
        if (lines[titles + 1].startsWith(QLatin1String("Total")))
            faults << QStringLiteral("page %1 opens with \"%2\"").arg(page + 1).arg(lines[titles + 1]);
        // an order header (new or printed again) above the titles; the criteria above it name none
        if (!lines.mid(0, titles).join('\n').contains(QLatin1String("Data do Pedido:")))
            faults << QStringLiteral("page %1 does not say which order it continues").arg(page + 1);
    }
    QVERIFY(breaks > 20);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 pages:\n").arg(faults.size()).arg(breaks) +
                                          faults.mid(0, 20).join('\n')));
}

QTEST_MAIN(TestShippingLayoutsWhole)
#include "tst_ShippingLayoutsWhole.moc"
