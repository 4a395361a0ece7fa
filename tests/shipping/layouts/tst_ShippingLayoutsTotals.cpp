// The totals the two layouts print, for a table of criteria, against the same totals added up by
// hand from the base tables of a generated demo database. The report runs as expedicao-report
// --pdf; the PDF is read back with poppler and every printed total is taken by its caption and
// its place in the group structure: order, line and production date (analytic), break and
// product (synthetic), and the grand total.
//
// The hand query restates the report's rules on the base tables, not the report's statements:
// which lot items a company mode lists (region mode: every lot item, its entry lot when there is
// one; team mode: only lot items with an entry lot, the weights of an entry lot of origin "E"),
// which product and line are printed, and that the analytic report leaves out lots of quantity 0.
#include "PdfText.h"
#include "DemoFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <sqlite3.h>


namespace {

struct Totals
{
    double weight = 0;
    double gross = 0;
    double lots = 0;
    double pieces = 0;

    void add(const Totals& o)
    {
        weight += o.weight;
        gross += o.gross;
        lots += o.lots;
        pieces += o.pieces;
    }
    bool matches(const Totals& o) const
    {
        // three decimals printed; integers for the quantities
        return qAbs(weight - o.weight) < 0.0006 && qAbs(gross - o.gross) < 0.0006 &&
               qAbs(lots - o.lots) < 0.5 && qAbs(pieces - o.pieces) < 0.5;
    }
    QString text() const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(weight, 0, 'f', 3)
            .arg(gross, 0, 'f', 3)
            .arg(lots, 0, 'f', 0)
            .arg(pieces, 0, 'f', 0);
    }
};

using TotalsByScope = std::map<QString, Totals>;

// One run of the report: the layout, the company (1 region mode, 2 team mode) and the criteria.
struct TotalsCase
{
    int company = 1;
    bool synthetic = false;
    bool breakByOrder = false;
    bool traceability = false;
    bool loadList = false;
    bool order = false;
    bool product = false;
    bool lines = false;
    bool productionDates = false;
};

// Values for the criteria, picked from the database so that each run has rows.
struct Picks
{
    qint64 loadList = 0;
    qint64 order = 0;
    qint64 product = 0;
    QList<qint64> lines;
    QDate from, to;
};

constexpr double kMargin = 6.35;
constexpr double kDelphiEpoch = 2415018.5; // julian day of 30/12/1899, day 0 of the stored dates

class Database
{
public:
    explicit Database(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Database() { sqlite3_close(m_db); }

    std::vector<std::vector<QVariant>> rows(const QString& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s\n%s", sqlite3_errmsg(m_db), qPrintable(sql));
        std::vector<std::vector<QVariant>> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(qint64(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(statement, c));
                    break;
                default:
                    row.emplace_back(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
                }
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

    QVariant scalar(const QString& sql) const
    {
        const auto all = rows(sql);
        return all.empty() ? QVariant() : all.front().front();
    }

private:
    sqlite3* m_db = nullptr;
};

QString dayNumber(const QDate& date)
{
    return QString::number(date.toJulianDay() - kDelphiEpoch - 0.5, 'f', 0);
}

const QString kLotItems = QStringLiteral(
    " FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
    " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
    " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO");

// One row per lot item the report lists: order, break value, line, product and production date
// as printed, and the four figures.
QString handQuery(const TotalsCase& c, const Picks& p)
{
    const bool team = c.company == 2;
    // Which product stands on the line, and which product's line the line criterion and the
    // synthetic break by line read: region mode shows the shipped product (the entry lot's once
    // traceability joins the entry lot in the synthetic report), team mode the order item's
    // (the lot item's, except in the synthetic report with traceability).
    QString shown = QStringLiteral("IPL.SEQUENCIAL_PRODUTO");
    QString ordered = QStringLiteral("IPL.SEQUENCIAL_PRODUTO");
    if (c.synthetic && c.traceability) {
        if (team)
            shown = ordered = QStringLiteral("ITP.SEQUENCIAL_PRODUTO");
        else
            shown = QStringLiteral("LE.SEQUENCIAL_PRODUTO");
    }
    const bool entryLotNeeded = team || (c.synthetic && c.traceability);
    const bool originE = team && !(c.synthetic && c.traceability);
    const QString weight = originE
                               ? QStringLiteral("CASE WHEN LE.ORIGEM = 'E' THEN LE.PESO ELSE IPL.PESO END")
                               : QStringLiteral("IPL.PESO");
    const QString gross =
        originE ? QStringLiteral("COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, CASE WHEN "
                                 "LE.ORIGEM = 'E' THEN LE.PESO ELSE IPL.PESO END)")
                : QStringLiteral("COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)");
    const QString productionDate =
        QStringLiteral("strftime('%d/%m/%Y', %1 + COALESCE(LE.DATA_IMPRESSA, IPL.DATA_PRODUCAO))")
            .arg(kDelphiEpoch, 0, 'f', 1);
    // A box weighed again is listed twice with the same label: the analytic report prints it on
    // one line with both weights and counts its quantity and pieces once.
    const QString firstOfItsBox =
        c.synthetic
            ? QStringLiteral("1")
            : QStringLiteral("ROW_NUMBER() OVER (PARTITION BY PED.SEQUENCIAL_PEDIDO, IPL.NUMERO_CAIXA, "
                             "PSHOWN.CODIGO_PRODUTO, %1, LE.DATA_ETIQUETA, IPL.QUANTIDADE, LE.QUANTIDADE "
                             "ORDER BY IPL.ID_ITEM_PEDIDO_LOTE) = 1")
                  .arg(productionDate);
    QString sql =
        QStringLiteral("SELECT PED.SEQUENCIAL_PEDIDO, LORD.CODIGO_LINHA, LSHOWN.CODIGO_LINHA, "
                       "PSHOWN.CODIGO_PRODUTO, %1, %2, %3,"
                       " CASE WHEN %4 THEN IPL.QUANTIDADE ELSE 0 END,"
                       " CASE WHEN %4 THEN COALESCE(LE.QUANTIDADE, 0) ELSE 0 END")
            .arg(productionDate, weight, gross, firstOfItsBox) +
        kLotItems +
        QStringLiteral(
            " %1 \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE")
            .arg(entryLotNeeded ? "JOIN" : "LEFT JOIN") +
        QStringLiteral(" JOIN \"ZARNO_VEN.PRODUTO\" PSHOWN ON PSHOWN.SEQUENCIAL_PRODUTO = %1"
                       " JOIN \"ZARNO_VEN.LINHA\" LSHOWN ON LSHOWN.SEQUENCIAL_LINHA = PSHOWN.SEQUENCIAL_LINHA"
                       " JOIN \"ZARNO_VEN.PRODUTO\" PORD ON PORD.SEQUENCIAL_PRODUTO = %2"
                       " JOIN \"ZARNO_VEN.LINHA\" LORD ON LORD.SEQUENCIAL_LINHA = PORD.SEQUENCIAL_LINHA"
                       " WHERE PED.CODIGO_EMPRESA = %3")
            .arg(shown, ordered)
            .arg(c.company);
    if (team) // the demo user's sales teams
        sql += QStringLiteral(" AND PED.ID_EQUIPE_VENDA IN (SELECT ID_EQUIPE_VENDA FROM "
                              "\"ZARNO_VEN.EQUIPE_VENDA_USUARIO\" WHERE USERNAME = 'ZARNO')");
    if (!c.synthetic)
        sql += QStringLiteral(" AND COALESCE(LE.QUANTIDADE, 0) <> 0");
    if (c.loadList)
        sql += QStringLiteral(" AND PED.SEQUENCIAL_ROMANEIO = %1").arg(p.loadList);
    if (c.order)
        sql += QStringLiteral(" AND PED.SEQUENCIAL_PEDIDO = %1").arg(p.order);
    if (c.product)
        sql += QStringLiteral(" AND PSHOWN.CODIGO_PRODUTO = %1").arg(p.product);
    if (c.lines) {
        QStringList codes;
        for (qint64 line : p.lines)
            codes << QString::number(line);
        sql += QStringLiteral(" AND LORD.CODIGO_LINHA IN (%1)").arg(codes.join(','));
    }
    if (c.productionDates)
        sql +=
            QStringLiteral(" AND LE.DATA_IMPRESSA BETWEEN %1 AND %2").arg(dayNumber(p.from), dayNumber(p.to));
    return sql;
}

// The expected totals of every printed scope, added up from the hand query's rows.
TotalsByScope expectedTotals(const TotalsCase& c, const std::vector<std::vector<QVariant>>& items)
{
    TotalsByScope scopes;
    for (const auto& item : items) {
        const QString order = item[0].toString();
        const QString orderLine = item[1].toString();
        const QString line = item[2].toString();
        const QString product = item[3].toString();
        const QString date = item[4].toString();
        const Totals figures{item[5].toDouble(), item[6].toDouble(), item[7].toDouble(), item[8].toDouble()};
        scopes["grand"].add(figures);
        if (c.synthetic) {
            const QString breakValue = c.breakByOrder ? order : orderLine;
            scopes["break " + breakValue].add(figures);
            scopes["break " + breakValue + " product " + product].add(figures);
        } else {
            scopes["order " + order].add(figures);
            scopes["order " + order + " line " + line].add(figures);
            scopes["order " + order + " line " + line + " product " + product + " date " + date].add(figures);
        }
    }
    return scopes;
}

using Row = std::vector<PdfWord>;

// The page's words in rows of a shared top, top to bottom, each left to right.
std::vector<Row> rowsOf(const PdfText& pdf, int page)
{
    std::vector<PdfWord> words = pdf.words(page);
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return qAbs(a.box.top() - b.box.top()) > 0.6 ? a.box.top() < b.box.top()
                                                     : a.box.left() < b.box.left();
    });
    std::vector<Row> rows;
    for (const PdfWord& word : words) {
        if (rows.empty() || qAbs(rows.back().front().box.top() - word.box.top()) > 0.6)
            rows.emplace_back();
        rows.back().push_back(word);
    }
    for (Row& row : rows)
        std::sort(row.begin(), row.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    return rows;
}

bool near(double printed, double layout)
{
    return qAbs(printed - (kMargin + layout)) < 1.0;
}

double number(const QString& printed, bool* ok)
{
    QString plain = printed;
    plain.remove('.').replace(',', '.');
    return plain.toDouble(ok);
}

// The last four words of a row as weight, gross weight, quantity and pieces; false when they are
// not four numbers.
bool figuresOf(const Row& row, Totals* totals)
{
    if (row.size() < 4)
        return false;
    bool ok[4];
    const std::size_t n = row.size();
    *totals = {number(row[n - 4].text, &ok[0]), number(row[n - 3].text, &ok[1]),
               number(row[n - 2].text, &ok[2]), number(row[n - 1].text, &ok[3])};
    return ok[0] && ok[1] && ok[2] && ok[3];
}

QString wordAfter(const Row& row, const QString& caption)
{
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        if (row[i].text == caption)
            return row[i + 1].text;
    return {};
}

bool startsWith(const Row& row, const QStringList& words)
{
    if (row.size() < std::size_t(words.size()))
        return false;
    for (int i = 0; i < words.size(); ++i)
        if (row[i].text != words[i])
            return false;
    return true;
}

// Reads the printed totals by walking the pages: the group headers and detail lines set the
// current order, line, break, product and production date; each totals line is booked under
// them. A scope printed twice is reported in `twice`.
class PrintedTotals
{
public:
    PrintedTotals(const PdfText& pdf, bool synthetic) : m_synthetic(synthetic)
    {
        for (int page = 0; page < pdf.pageCount(); ++page)
            for (const Row& row : rowsOf(pdf, page))
                read(row);
    }

    TotalsByScope scopes;
    QStringList twice;
    QStringList unread; // totals lines met outside any group

private:
    void book(const QString& scope, const Row& row)
    {
        Totals figures;
        if (!figuresOf(row, &figures)) {
            unread << scope;
            return;
        }
        if (scopes.count(scope))
            twice << scope;
        scopes[scope] = figures;
    }

    void read(const Row& row)
    {
        if (startsWith(row, {"Total", "Geral:"}))
            return book("grand", row);
        if (m_synthetic)
            readSynthetic(row);
        else
            readAnalytic(row);
    }

    void readAnalytic(const Row& row)
    {
        const PdfWord& first = row.front();
        if (first.text == "Romaneio:" && !wordAfter(row, "Pedido:").isEmpty() &&
            !wordAfter(row, "Data").isEmpty())
            m_order = wordAfter(row, "Pedido:");
        else if (first.text == "Linha:" && near(first.box.left(), 12.7))
            m_line = wordAfter(row, "Linha:");
        else if (near(first.box.right(), 0.5 + 8.2) && first.text.toLongLong() > 0)
            m_product = first.text;
        else if (startsWith(row, {"Total", "da", "Data", "Produção"}))
            book(
                QStringLiteral("order %1 line %2 product %3 date %4").arg(m_order, m_line, m_product, m_date),
                row);
        else if (startsWith(row, {"Total", "da", "Linha:"}))
            book(QStringLiteral("order %1 line %2").arg(m_order, m_line), row);
        else if (startsWith(row, {"Total", "do", "Pedido:"}))
            book(QStringLiteral("order %1").arg(m_order), row);
        for (const PdfWord& word : row)
            if (near(word.box.left(), 150.5) && QDate::fromString(word.text, "dd/MM/yyyy").isValid())
                m_date = word.text;
    }

    void readSynthetic(const Row& row)
    {
        const PdfWord& first = row.front();
        if ((first.text == "Linha:" || first.text == "Pedido:") && near(first.box.right(), 11.1 + 8.7))
            m_break = wordAfter(row, first.text);
        else if (near(first.box.right(), 11.4) && first.text.toLongLong() > 0)
            m_product = first.text;
        else if (startsWith(row, {"Total", "da", "Linha:"}))
            book("break " + m_break, row);
        else if (row.size() == 4 && near(first.box.right(), 106.6 + 19.6))
            book("break " + m_break + " product " + m_product, row);
    }

    bool m_synthetic;
    QString m_order, m_line, m_date, m_break, m_product;
};

} // namespace

Q_DECLARE_METATYPE(TotalsCase)

class TestShippingLayoutsTotals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printedTotalsMatchTheTables_data();
    void printedTotalsMatchTheTables();

private:
    QStringList arguments(const TotalsCase& c) const;

    QTemporaryDir m_dir;
    QString m_database;
    std::unique_ptr<Database> m_tables;
    std::map<int, Picks> m_picks; // by company
};

void TestShippingLayoutsTotals::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_database = m_dir.filePath("demo.db");
    QVERIFY(layouts_test::writeDemoFiles(QDir(m_dir.path())));
    m_tables = std::make_unique<Database>(m_database);

    for (int company : {1, 2}) {
        Picks& p = m_picks[company];
        const QString ofCompany = kLotItems + QStringLiteral(" WHERE PED.CODIGO_EMPRESA = %1").arg(company);
        // the load list with the most lot items, its first order and its first two lines
        p.loadList =
            m_tables
                ->scalar("SELECT PED.SEQUENCIAL_ROMANEIO" + ofCompany +
                         " AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1")
                .toLongLong();
        p.order = m_tables
                      ->scalar("SELECT MIN(PED.SEQUENCIAL_PEDIDO)" + ofCompany +
                               QStringLiteral(" AND PED.SEQUENCIAL_ROMANEIO = %1").arg(p.loadList))
                      .toLongLong();
        for (const auto& row : m_tables->rows(
                 "SELECT DISTINCT LIN.CODIGO_LINHA" + ofCompany.section(" WHERE", 0, 0) +
                 " JOIN \"ZARNO_VEN.PRODUTO\" PRD ON PRD.SEQUENCIAL_PRODUTO = IPL.SEQUENCIAL_PRODUTO"
                 " JOIN \"ZARNO_VEN.LINHA\" LIN ON LIN.SEQUENCIAL_LINHA = PRD.SEQUENCIAL_LINHA"
                 " WHERE PED.CODIGO_EMPRESA = " +
                 QString::number(company) +
                 QStringLiteral(" AND PED.SEQUENCIAL_ROMANEIO = %1").arg(p.loadList) + " ORDER BY 1 LIMIT 2"))
            p.lines << row[0].toLongLong();
        // ten days of production ending at the company's latest printing date
        const double last =
            m_tables
                ->scalar(
                    "SELECT MAX(LE.DATA_IMPRESSA)" + ofCompany.section(" WHERE", 0, 0) +
                    " JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
                    " WHERE PED.CODIGO_EMPRESA = " +
                    QString::number(company))
                .toDouble();
        p.to = QDate::fromJulianDay(qint64(last + kDelphiEpoch + 0.5));
        p.from = p.to.addDays(-10);
        // the product shipped most in those days
        p.product =
            m_tables
                ->scalar("SELECT PRD.CODIGO_PRODUTO" + ofCompany.section(" WHERE", 0, 0) +
                         " JOIN \"ZARNO_VEN.PRODUTO\" PRD ON PRD.SEQUENCIAL_PRODUTO = IPL.SEQUENCIAL_PRODUTO"
                         " JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = "
                         "IPL.ID_ITEM_PEDIDO_LOTE WHERE PED.CODIGO_EMPRESA = " +
                         QString::number(company) +
                         QStringLiteral(" AND LE.DATA_IMPRESSA BETWEEN %1 AND %2")
                             .arg(dayNumber(p.from), dayNumber(p.to)) +
                         " GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1")
                .toLongLong();
        QVERIFY(p.loadList > 0 && p.order > 0 && p.product > 0 && p.lines.size() == 2 && p.to.isValid());
    }
}

QStringList TestShippingLayoutsTotals::arguments(const TotalsCase& c) const
{
    const Picks& p = m_picks.at(c.company);
    QStringList args{"--db",
                     m_database,
                     "--user",
                     "ZARNO",
                     "--password-file",
                     m_dir.filePath("password"),
                     "--empresa",
                     QString::number(c.company)};
    if (c.synthetic)
        args << "--sintetico"
             << "--quebra" << (c.breakByOrder ? "pedido" : "linha");
    if (c.traceability)
        args << "--rastreabilidade";
    if (c.loadList)
        args << "--romaneio" << QString::number(p.loadList);
    if (c.order)
        args << "--pedido" << QString::number(p.order);
    if (c.product)
        args << "--produto" << QString::number(p.product);
    if (c.lines)
        args << "--linhas" << QStringLiteral("%1,%2").arg(p.lines[0]).arg(p.lines[1]);
    if (c.productionDates)
        args << "--producao" << p.from.toString("dd/MM/yyyy") + "," + p.to.toString("dd/MM/yyyy");
    return args;
}

void TestShippingLayoutsTotals::printedTotalsMatchTheTables_data()
{
    QTest::addColumn<TotalsCase>("criteria");
    // company, synthetic, by order, traceability, load list, order, product, lines, production dates
    const std::vector<std::pair<const char*, TotalsCase>> cases = {
        {"analytic, load list", {1, false, false, false, true}},
        {"analytic, order", {1, false, false, false, false, true}},
        {"analytic, production dates", {1, false, false, false, false, false, false, false, true}},
        {"analytic, load list and product", {1, false, false, false, true, false, true}},
        {"analytic, load list and line list", {1, false, false, false, true, false, false, true}},
        {"analytic, load list, traceability", {1, false, false, true, true}},
        {"synthetic by line, load list", {1, true, false, false, true}},
        {"synthetic by order, load list", {1, true, true, false, true}},
        {"synthetic by order, order", {1, true, true, false, false, true}},
        {"synthetic by line, production dates and product",
         {1, true, false, false, false, false, true, false, true}},
        {"synthetic by line, load list and line list", {1, true, false, false, true, false, false, true}},
        {"synthetic by line, load list, traceability", {1, true, false, true, true}},
        {"synthetic by order, load list, traceability", {1, true, true, true, true}},
        {"team: analytic, load list", {2, false, false, false, true}},
        {"team: analytic, production dates and line list",
         {2, false, false, false, false, false, false, true, true}},
        {"team: analytic, load list, traceability", {2, false, false, true, true}},
        {"team: synthetic by line, load list", {2, true, false, false, true}},
        {"team: synthetic by order, product", {2, true, true, false, false, false, true}},
        {"team: synthetic by line, load list, traceability", {2, true, false, true, true}},
        {"team: synthetic by order, order, traceability", {2, true, true, true, false, true}},
    };
    for (const auto& [name, criteria] : cases)
        QTest::newRow(name) << criteria;
}

void TestShippingLayoutsTotals::printedTotalsMatchTheTables()
{
    QFETCH(TotalsCase, criteria);
    const QString pdfPath = m_dir.filePath("report.pdf");
    QFile::remove(pdfPath);
    QProcess report;
    report.start(QStringLiteral(ZARNO_BINARY_DIR "/bin/expedicao-report"), arguments(criteria)
                                                                               << "--pdf" << pdfPath);
    QVERIFY(report.waitForFinished(120000));
    QVERIFY2(report.exitCode() == 0, report.readAllStandardError().constData());

    const TotalsByScope expected =
        expectedTotals(criteria, m_tables->rows(handQuery(criteria, m_picks.at(criteria.company))));
    QVERIFY2(expected.size() >= 3, "the criteria pick no rows");

    const PdfText pdf(pdfPath);
    QVERIFY(pdf.isValid());
    const PrintedTotals printed(pdf, criteria.synthetic);
    QVERIFY2(printed.twice.isEmpty(), qPrintable("printed twice: " + printed.twice.join(", ")));
    QVERIFY2(printed.unread.isEmpty(), qPrintable("not four figures: " + printed.unread.join(", ")));

    QStringList faults;
    for (const auto& [scope, want] : expected) {
        const auto got = printed.scopes.find(scope);
        if (got == printed.scopes.end())
            faults << QStringLiteral("%1: not printed (expected %2)").arg(scope, want.text());
        else if (!got->second.matches(want))
            faults << QStringLiteral("%1: printed %2, tables %3").arg(scope, got->second.text(), want.text());
    }
    for (const auto& [scope, got] : printed.scopes)
        if (!expected.count(scope))
            faults << QStringLiteral("%1: printed %2, not in the tables").arg(scope, got.text());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestShippingLayoutsTotals)
#include "tst_ShippingLayoutsTotals.moc"
