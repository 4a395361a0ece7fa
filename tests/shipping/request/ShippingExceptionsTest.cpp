// The exceptions of a shipping run on fixture databases: the demo database with a few rows of one
// clean load list changed, one fixture per kind. Each exception is found once with its values, a
// clean load list has none, the items of every kind are those a hand-written query finds over a
// whole company, and expedicao-report prints them, fails on them when asked to and writes them to
// the workbook's sheet "Exceções" (read back with openpyxl).

#include "DemoDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/ParamList.h"
#include "shipping/request/ExceptionsSummary.h"
#include "shipping/request/ShippingExceptions.h"
#include "standin/DemoDataGenerator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

using namespace zarno::shipping;

namespace {

// A clean load list of demo company 1 (scale 2,000, seed 1): nine items, each with an entry lot,
// at least nine days of shelf life, a gross weight not below its net weight and a box of its own.
constexpr int kCleanLoadList = 2;
// A load list of the same company with items of its own.
constexpr int kOtherLoadList = 3;

const char* const kAllMovements = "01/01/2000 00:00:00,31/12/2099 23:59:59";

// The items of a load list as "SELECT ID_ITEM_PEDIDO_LOTE ..." for the fixtures' changes.
std::string itemsOf(int loadList)
{
    // The items are ordered by ID so that a LIMIT/OFFSET over this statement always picks the same
    // row of the load list, whatever order the table stores them in.
    return "SELECT IPL.ID_ITEM_PEDIDO_LOTE FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
           " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
           " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
           " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO = " +
           std::to_string(loadList) + " ORDER BY IPL.ID_ITEM_PEDIDO_LOTE";
}

// The result is wrapped in parentheses so it can be used as a scalar subquery inside a WHERE, an
// IN list or a bare SELECT; n counts from 0. An offset past the last item yields NULL, and "=
// NULL" then matches no row.
std::string nthItem(int loadList, int n)
{
    return "(" + itemsOf(loadList) + " LIMIT 1 OFFSET " + std::to_string(n) + ")";
}

// Opens a raw SQLite connection to a database file, so the fixtures can change rows and read back
// expected values without going through the session the code under test uses. The handle is closed
// when the object goes out of scope.
class SqliteFile
{
public:
    explicit SqliteFile(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
    }
    ~SqliteFile() { sqlite3_close(m_db); }

    void exec(const std::string& sql)
    {
        char* error = nullptr;
        // sqlite3_exec runs every statement of a semicolon-separated string, which the
        // multi-UPDATE change strings of the fixtures rely on.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases SQLite's buffer; a failure
            // without a message still throws, with an empty text before the SQL.
            const std::string message = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }

    // Collects the first column of every row as a 64-bit ID. A std::set drops duplicates and
    // sorts, so it compares directly with the sets of found items whatever order either side
    // produced.
    std::set<qint64> ids(const std::string& sql)
    {
        std::set<qint64> out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
        // The loop ends at the first step that is not a row, normally SQLITE_DONE.
        while (sqlite3_step(statement) == SQLITE_ROW)
            out.insert(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        return out;
    }

    std::string text(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
        std::string value;
        // With no row, or a NULL first column, the result stays an empty string; a NULL box number
        // therefore reads as "".
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }

    double number(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
        // With no row the result is 0, and a NULL column also reads as 0.0 from
        // sqlite3_column_double.
        const double value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_double(statement, 0) : 0;
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// Shares one generated demo database per suite in a temporary directory. Each test copies it into
// a named fixture file, applies its changes and opens a session on the copy, so no test sees
// another's changes.
class ShippingExceptionsTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite. The scale and seed must stay 2000 and 1, because
    // kCleanLoadList and kOtherLoadList describe the rows this particular generation produces.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        zarno::standin::DemoOptions options;
        options.scale = 2000;
        options.seed = 1;
        options.hashIterations = 1000;
        // Requires s_dir to exist first, since basePath() reads it.
        zarno::standin::DemoDataGenerator(options).generateFile(basePath().toStdString());
        // Written for the command's --password-file option, which command() always passes.
        QFile password(s_dir->filePath("password"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write(zarno::standin::DemoOptions::kDefaultUserPassword);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the directory with the base file, every fixture copy
        // and the workbook.
        delete s_dir;
        s_dir = nullptr;
    }
    // Drops the session each test opened through fixture(), so no session outlives its test.
    void TearDown() override { m_database.reset(); }

    static QString basePath() { return s_dir->filePath("demo.db"); }

    // A copy of the demo database with `changes` applied, logged in as `user` through "Data_Base".
    QString fixture(const std::string& name, const std::string& changes, const QString& user = "ZARNO")
    {
        // Each fixture name maps to one file, so reusing a name overwrites the earlier copy. The
        // remove is needed because QFile::copy does not overwrite an existing file.
        const QString path = s_dir->filePath(QString::fromStdString(name) + ".db");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(basePath(), path));
        // The temporary SqliteFile is closed at the end of this statement, so the changes are on
        // disk before the session below opens the file.
        if (!changes.empty())
            SqliteFile(path).exec(changes);
        // The old session is released before the new one is created, so at most one session is
        // open at a time.
        m_database.reset();
        m_database = shipping_test::demoSession(path, user);
        return path;
    }

    // Team mode is switched on exactly for company 2, which is how TeamModeCompanyIsChecked
    // reaches the team statement.
    static ShippingCriteria loadList(int number, double company = 1)
    {
        ShippingCriteria criteria;
        criteria.empresa = company;
        criteria.teamMode = company == 2;
        criteria.number("romaneio") = {true, static_cast<double>(number)};
        return criteria;
    }

    // Passes minimumShelfDays to checksFor, which builds the list of checks for these criteria;
    // find runs them through the "Data_Base" session opened by fixture().
    static std::vector<ShippingException> find(const ShippingCriteria& criteria, int minimumShelfDays = 0)
    {
        return ShippingExceptions::find("Data_Base", criteria,
                                        ShippingExceptions::checksFor(criteria, minimumShelfDays));
    }

    struct CommandResult
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Every run gets the database, the user ZARNO, the suite's password file and company 1; the
    // callers append only the options of the case. ZARNO_BINARY_DIR is a string literal joined to
    // the path at compile time.
    static CommandResult command(const QString& database, const QStringList& arguments)
    {
        QProcess process;
        process.start(ZARNO_BINARY_DIR "/bin/expedicao-report",
                      QStringList{"--db", database, "--user", "ZARNO", "--password-file",
                                  s_dir->filePath("password"), "--empresa", "1"} +
                          arguments);
        // Waits up to 120 s. On a timeout the expectation fails, but the exit code and whatever
        // output was read are still returned.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QTemporaryDir* s_dir;
    std::unique_ptr<zarno::db::Database> m_database;
};

QTemporaryDir* ShippingExceptionsTest::s_dir = nullptr;

// One fixture per kind: the rows changed in the clean load list, the run's options and the one
// exception expected with the words of its values.
struct KindCase
{
    const char* name;
    std::string changes;
    // Passed to find(); the expected ValidadeCurta cases set it above the days left.
    int minimumShelfDays;
    // Copied into criteria.rastreabilidade; only the SemLoteEntrada case sets it.
    bool traceability;
    ExceptionKind kind;
    const char* detail; // the exception's detail text; weights and dates as the fixture sets them
};

// These are SQL subqueries, not IDs: the first and second item by ID of the clean load list. They
// are evaluated inside each fixture's statements.
const std::string kFirst = nthItem(kCleanLoadList, 0);
const std::string kSecond = nthItem(kCleanLoadList, 1);

// Sets the first item's net weight, standard real weight and tare.
std::string weights(const char* net, const char* standard, const char* tare)
{
    // Sets the three weights that the hand-written queries combine into the gross weight, tare
    // plus (standard or else net). For example ("20.5", "19.2", "1.299") gives 1.299 + 19.2 =
    // 20.499, below the net 20.5; with tare "1.3" the gross is 20.5, equal to the net.
    return std::string("UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET PESO = ") + net +
           " WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst +
           "; UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET PESO_PADRAO_REAL = " + standard + ", TARA_TOTAL = " + tare +
           " WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst + ";";
}

// Sets the first item's movement to 10/12/2026 10:30 and its lot's expiry date.
std::string expiry(const char* date)
{
    // 46366.4375 is day 46366 plus 0.4375 × 24 = 10.5 hours, i.e. 10:30. The date argument is
    // spliced in raw, so callers pass day counts or NULL.
    return "UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET DATA_MOVIMENTACAO = 46366.4375 WHERE ID_ITEM_PEDIDO_LOTE = " +
           kFirst + "; UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET DATA_VALIDADE = " + date +
           " WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst + ";";
}

// The function-local static builds the cases once, on first call, after kFirst already exists.
// Worked days: 46365 is one day before the movement ("vencido há 1 dia"); 46369 leaves 3 days,
// under minimum 5; 46366 leaves 0, under minimum 1. In the thousands case 1234.5 + 0.05 = 1234.55,
// printed with '.' for thousands and ',' for decimals.
const std::vector<KindCase>& kindCases()
{
    // Day counts: 46366 is 10/12/2026.
    static const std::vector<KindCase> cases = {
        {"expired the day before", expiry("46365"), 0, false, ExceptionKind::LoteVencido,
         "Validade 09/12/2026 anterior à movimentação 10/12/2026 (vencido há 1 dia(s))"},
        {"short shelf life", expiry("46369"), 5, false, ExceptionKind::ValidadeCurta,
         "Validade 13/12/2026: restam 3 dia(s) na movimentação 10/12/2026, mínimo 5"},
        {"expiring on the movement day, minimum 1", expiry("46366"), 1, false, ExceptionKind::ValidadeCurta,
         "Validade 10/12/2026: restam 0 dia(s) na movimentação 10/12/2026, mínimo 1"},
        {"gross below net", weights("20.5", "19.2", "1.299"), 0, false, ExceptionKind::PesoInvalido,
         "Peso bruto 20,499 kg menor que o peso líquido 20,500 kg"},
        {"gross below net, weights in thousands and millions", weights("1234567.8", "1234.5", "0.05"), 0, false,
         ExceptionKind::PesoInvalido, "Peso bruto 1.234,550 kg menor que o peso líquido 1.234.567,800 kg"},
        {"net weight zero", weights("0", "NULL", "0.8"), 0, false, ExceptionKind::PesoInvalido,
         "Peso líquido zero"},
        {"net weight missing", weights("NULL", "NULL", "0.8"), 0, false, ExceptionKind::PesoInvalido,
         "Peso líquido ausente"},
        {"no entry lot with traceability",
         "DELETE FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst + ";", 0, true,
         ExceptionKind::SemLoteEntrada, "Sem lote de entrada: fora do relatório com rastreabilidade"},
    };
    return cases;
}

// gtest calls this overload in failure messages, which then show the case name instead of the
// struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExceptionKinds : public ShippingExceptionsTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(ExceptionKinds, FoundOnceWithItsValues)
{
    const KindCase& c = GetParam();
    // Every case uses the name "kind", so each parameter overwrites the previous case's file.
    const QString path = fixture("kind", c.changes);
    ShippingCriteria criteria = loadList(kCleanLoadList);
    criteria.rastreabilidade = c.traceability;
    const std::vector<ShippingException> found = find(criteria, c.minimumShelfDays);
    // On a size mismatch, the summary text of what was found is printed.
    ASSERT_EQ(found.size(), 1u) << ExceptionsSummary::text(found, {}).toStdString();
    const ShippingException& e = found.front();
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.detalhe.toStdString(), c.detail);
    SqliteFile file(path);
    // "SELECT " + kFirst evaluates the subquery in the fixture file, giving the ID of the changed
    // item.
    EXPECT_EQ(e.item, static_cast<qint64>(file.number("SELECT " + kFirst)));
    EXPECT_EQ(e.romaneio, std::optional<double>(kCleanLoadList));
    const std::string ofItem = " WHERE IPL.ID_ITEM_PEDIDO_LOTE = " + std::to_string(e.item);
    EXPECT_EQ(e.pedido, file.number("SELECT ITP.SEQUENCIAL_PEDIDO FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
                                    " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP"
                                    " ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO" +
                                    ofItem));
    // text() returns "" for a NULL box number, so it compares equal to an empty QString.
    EXPECT_EQ(e.caixa.toStdString(), file.text("SELECT NUMERO_CAIXA FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL" + ofItem));
    EXPECT_FALSE(e.cliente.isEmpty());
    EXPECT_FALSE(e.produto.isEmpty());
    // The SemLoteEntrada fixture deletes the entry lot row, so only that kind has no lot.
    EXPECT_EQ(e.lote.has_value(), c.kind != ExceptionKind::SemLoteEntrada);
}

// gtest test names allow only letters, digits and underscores. For example "gross below net,
// weights in ..." becomes "gross_below_net__weights_in_...". The unsigned char cast keeps
// std::isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Fixtures, ExceptionKinds, ::testing::ValuesIn(kindCases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The edges of each rule: a lot that expires on the movement day is not expired, exactly the
// minimum days left is enough, gross equal to net is fine, and without traceability an item without
// an entry lot is none of the run's exceptions.
TEST_F(ShippingExceptionsTest, NoneOnACleanLoadListOrAtTheEdgesOfTheRules)
{
    const struct
    {
        const char* name;
        std::string changes;
        int minimumShelfDays;
        bool traceability;
    } cases[] = {
        {"clean", "", 9, true},
        {"expires on the movement day", expiry("46366"), 0, false},
        {"exactly the minimum left", expiry("46369"), 3, false},
        {"gross equal to net", weights("20.5", "19.2", "1.3"), 0, false},
        {"no entry lot without traceability",
         "DELETE FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst + ";", 0, false},
        {"the same box on another load list",
         "UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET NUMERO_CAIXA = (SELECT NUMERO_CAIXA FROM "
         "\"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE ID_ITEM_PEDIDO_LOTE = " +
             kFirst + ") WHERE ID_ITEM_PEDIDO_LOTE = " + nthItem(kOtherLoadList, 0) + ";",
         0, false},
    };
    // All cases reuse the file name "edge" and are checked against the clean load list only.
    // "exactly the minimum left" has 46369 − 46366 = 3 days against minimum 3; "clean" relies on
    // the nine days of shelf life noted at kCleanLoadList. In the last case the box is repeated
    // only across load lists, and the run covers just one of them.
    for (const auto& c : cases) {
        fixture("edge", c.changes);
        ShippingCriteria criteria = loadList(kCleanLoadList);
        criteria.rastreabilidade = c.traceability;
        const std::vector<ShippingException> found = find(criteria, c.minimumShelfDays);
        EXPECT_TRUE(found.empty()) << c.name << "\n" << ExceptionsSummary::text(found, {}).toStdString();
    }
}

// One box number on two rows of the run: each row is an exception naming both weights.
TEST_F(ShippingExceptionsTest, BoxOnTwoRowsIsFoundOnEachRowWithEveryWeight)
{
    // Puts both items in one box with distinct weights. With PESO_PADRAO_REAL set to NULL, the
    // gross weight in the hand-written formula follows the new net weight instead of the lot's
    // standard weight.
    fixture("box", "UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET NUMERO_CAIXA = 'CX-DUPLA', PESO = 19.546"
                   " WHERE ID_ITEM_PEDIDO_LOTE = " + kFirst +
                   "; UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET NUMERO_CAIXA = 'CX-DUPLA', PESO = 19.555"
                   " WHERE ID_ITEM_PEDIDO_LOTE = " + kSecond +
                   "; UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET PESO_PADRAO_REAL = NULL WHERE ID_ITEM_PEDIDO_LOTE IN (" +
                   kFirst + ", " + kSecond + ");");
    const std::vector<ShippingException> found = find(loadList(kCleanLoadList));
    ASSERT_EQ(found.size(), 2u) << ExceptionsSummary::text(found, {}).toStdString();
    for (const ShippingException& e : found) {
        EXPECT_EQ(e.kind, ExceptionKind::CaixaRepetida);
        EXPECT_EQ(e.caixa, "CX-DUPLA");
        EXPECT_EQ(e.linhasCaixa, 2);
        // Both weights are printed with comma decimals and three places, in row order, before the
        // row's own part.
        EXPECT_TRUE(e.detalhe.startsWith("Caixa em 2 linhas (pesos 19,546 kg + 19,555 kg); esta linha "))
            << e.detalhe.toStdString();
    }
    EXPECT_NE(found[0].item, found[1].item);
    // Adding the two bools counts the details ending in the first weight; exactly 1 means each
    // row's tail names a different weight.
    EXPECT_EQ(found[0].detalhe.endsWith("19,546 kg") + found[1].detalhe.endsWith("19,546 kg"), 1);

    // Across the two load lists of a wider run the box is still on two rows of it.
    ShippingCriteria month;
    month.empresa = 1;
    // A range wide enough to take every movement of company 1, so this run spans several load
    // lists. Two rows still means no other moved row of the company carries "CX-DUPLA".
    month.dateTimes("movimento") = {true, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                    QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};
    int boxRows = 0;
    for (const ShippingException& e : find(month))
        boxRows += e.caixa == "CX-DUPLA" ? 1 : 0;
    EXPECT_EQ(boxRows, 2);
}

// The run's company, permissions and criteria restrict the items as the report statement does.
TEST_F(ShippingExceptionsTest, OnlyTheItemsOfTheRunAreChecked)
{
    // The same change is applied in two fixtures: one for a user without access and one for
    // criteria that exclude the item.
    const std::string expired = expiry("46365");
    // A user who may see no region of company 1 gets nothing.
    fixture("permission", expired, "JOAO");
    EXPECT_TRUE(find(loadList(kCleanLoadList)).empty());
    // Another load list or another product does not hold the item.
    fixture("criteria", expired);
    int expiredElsewhere = 0;
    // Only LoteVencido is counted, because that load list may have other kinds of its own in the
    // demo data.
    for (const ShippingException& e : find(loadList(kOtherLoadList)))
        expiredElsewhere += e.kind == ExceptionKind::LoteVencido ? 1 : 0;
    EXPECT_EQ(expiredElsewhere, 0);
    ShippingCriteria otherProduct = loadList(kCleanLoadList);
    // A product filter that the changed item does not match, so the clean load list yields
    // nothing.
    otherProduct.number("produto") = {true, -1};
    EXPECT_TRUE(find(otherProduct).empty());
}

// A load list of the company in sales-team mode is checked through the team statement.
TEST_F(ShippingExceptionsTest, TeamModeCompanyIsChecked)
{
    // Reads the base file before any fixture exists. The fixture is a byte copy and its update
    // changes no IDs, so IDs read here match the fixture's.
    SqliteFile base(basePath());
    const double teamLoadList = base.number(
        "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED WHERE PED.CODIGO_EMPRESA = 2"
        " AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL ORDER BY 1 LIMIT 1");
    // The inner join with LOTE_ENTRADA picks an item that has an entry lot, so the UPDATE below
    // changes a row.
    const std::string item =
        "(SELECT IPL.ID_ITEM_PEDIDO_LOTE FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
        " JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
        " WHERE PED.SEQUENCIAL_ROMANEIO = " +
        std::to_string(static_cast<long long>(teamLoadList)) + " ORDER BY 1 LIMIT 1)";
    // Sets that item's expiry to the fixed day count 40000, expected to make it LoteVencido.
    fixture("team", "UPDATE \"ZARNO_PCP.LOTE_ENTRADA\" SET DATA_VALIDADE = 40000 WHERE ID_ITEM_PEDIDO_LOTE = " +
                        item + ";");
    std::vector<qint64> expired;
    // Company 2 turns on teamMode through loadList().
    for (const ShippingException& e : find(loadList(static_cast<int>(teamLoadList), 2)))
        if (e.kind == ExceptionKind::LoteVencido)
            expired.push_back(e.item);
    // Exactly one means no other item of that load list is expired in the demo data.
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired.front(), static_cast<qint64>(base.number("SELECT " + item)));
}

// Over every movement of company 1, with traceability and a minimum of 30 days, the items of each
// kind are those plain SQL finds.
TEST_F(ShippingExceptionsTest, EveryKindMatchesAHandWrittenQuery)
{
    // Two changes, one statement list: the first item expires on 46360, six days before its
    // movement on 46366, and the second item's net weight becomes 0. Expiry's trailing ";" lets
    // the second UPDATE follow.
    const QString path = fixture("company", expiry("46360") + " UPDATE \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" SET PESO = 0"
                                                              " WHERE ID_ITEM_PEDIDO_LOTE = " +
                                                kSecond + ";");
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.rastreabilidade = true;
    criteria.dateTimes("movimento") = {true, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};
    std::map<ExceptionKind, std::set<qint64>> found;
    // insert() returns false for an ID already in the set, so the same item found twice under one
    // kind fails.
    for (const ShippingException& e : find(criteria, 30))
        EXPECT_TRUE(found[e.kind].insert(e.item).second) << "item twice in one kind: " << e.item;

    // A shared FROM/WHERE fragment, used both for the ID list and inside the repeated-box
    // subquery. It ends in a space so "AND ..." can follow, and it keeps only moved items, as the
    // movement-date criterion does.
    const std::string items =
        "FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
        " LEFT JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
        " WHERE PED.CODIGO_EMPRESA = 1 AND IPL.DATA_MOVIMENTACAO IS NOT NULL ";
    const std::string select = "SELECT IPL.ID_ITEM_PEDIDO_LOTE " + items;
    // The CAST drops the time of day, e.g. 46366.4375 → 46366, so expiry 46360 gives −6, counted
    // as expired.
    const std::string days = "(LE.DATA_VALIDADE - CAST(IPL.DATA_MOVIMENTACAO AS INTEGER))";
    SqliteFile file(path);
    // Weights are compared in rounded grams. For example 20.499 → 20499 is below 20.5 → 20500,
    // while equal gram counts are not flagged.
    const std::map<ExceptionKind, std::string> expected = {
        {ExceptionKind::LoteVencido, select + "AND " + days + " < 0"},
        {ExceptionKind::ValidadeCurta, select + "AND " + days + " >= 0 AND " + days + " < 30"},
        {ExceptionKind::PesoInvalido,
         select + "AND (IPL.PESO IS NULL OR ROUND(IPL.PESO * 1000) = 0 OR "
                  "ROUND((COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)) * 1000) "
                  "< ROUND(IPL.PESO * 1000))"},
        {ExceptionKind::CaixaRepetida, select + "AND IPL.NUMERO_CAIXA IN (SELECT IPL.NUMERO_CAIXA " + items +
                                           "GROUP BY IPL.NUMERO_CAIXA HAVING COUNT(*) > 1)"},
        {ExceptionKind::SemLoteEntrada, select + "AND LE.ID_LOTE_ENTRADA IS NULL"},
    };
    for (const auto& [kind, sql] : expected) {
        const std::set<qint64> byHand = file.ids(sql);
        // Each kind must match at least one item, so that equal sets are not just two empty ones.
        EXPECT_FALSE(byHand.empty()) << ShippingExceptions::kindName(kind).toStdString();
        EXPECT_EQ(found[kind], byHand) << ShippingExceptions::kindName(kind).toStdString();
    }
}

// The command: the summary on standard output alone or beside a workbook, the exit code of
// --excecoes-falham, the sheet "Exceções" typed, filtered and frozen.
TEST_F(ShippingExceptionsTest, CommandPrintsFailsAndWritesTheSheet)
{
    const QString path = fixture("command", expiry("46365"));
    // Releases this test's session before the external command opens the same fixture file.
    m_database.reset();
    const QString romaneio = QString::number(kCleanLoadList);

    // Without --validade-minima and --rastreabilidade, those two kinds are reported as not checked
    // rather than counted.
    const CommandResult alone = command(path, {"--romaneio", romaneio, "--excecoes"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = alone.out.split('\n', Qt::SkipEmptyParts);
    // Seven lines: the total, one line per each of the five kinds, and the one exception.
    ASSERT_EQ(lines.size(), 7) << alone.out.toStdString();
    EXPECT_EQ(lines[0], "Exceções da expedição: 1");
    EXPECT_EQ(lines[1], "  Lote vencido: 1");
    EXPECT_EQ(lines[2], "  Validade curta: não verificada (sem --validade-minima)");
    EXPECT_EQ(lines[3], "  Peso inválido: 0");
    EXPECT_EQ(lines[4], "  Caixa repetida: 0");
    EXPECT_EQ(lines[5], "  Sem lote de entrada: não verificado (sem rastreabilidade)");
    EXPECT_TRUE(lines[6].startsWith("Lote vencido; romaneio 2; pedido ")) << lines[6].toStdString();
    EXPECT_TRUE(lines[6].endsWith("; Validade 09/12/2026 anterior à movimentação 10/12/2026 (vencido há 1 dia(s))"))
        << lines[6].toStdString();

    // --excecoes-falham changes only the exit code (5 when there are exceptions); standard output
    // is identical.
    const CommandResult failing = command(path, {"--romaneio", romaneio, "--excecoes", "--excecoes-falham"});
    EXPECT_EQ(failing.exitCode, 5) << failing.err.toStdString();
    EXPECT_EQ(failing.out, alone.out);
    // The untouched base file, with every check enabled, exits 0.
    const CommandResult clean = command(basePath(), {"--romaneio", romaneio, "--excecoes", "--excecoes-falham",
                                                     "--rastreabilidade", "--validade-minima", "9"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    EXPECT_TRUE(clean.out.startsWith("Exceções da expedição: 0\n")) << clean.out.toStdString();

    const QString book = s_dir->filePath("excecoes.xlsx");
    const CommandResult workbook =
        command(path, {"--romaneio", romaneio, "--excecoes", "--excecoes-falham", "--xlsx", book});
    EXPECT_EQ(workbook.exitCode, 5) << workbook.err.toStdString();
    EXPECT_EQ(workbook.out, alone.out);
    QProcess reader;
    // The script prints the workbook as JSON, with its sheets and their cells, types, formats,
    // freeze pane and filter.
    reader.start("/usr/bin/python3", {ZARNO_SOURCE_DIR "/tests/forms/export/read_workbook.py", book});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object()["sheets"].toArray();
    // Three report sheets plus "Exceções" as the fourth, at index 3.
    ASSERT_EQ(sheets.size(), 4);
    const QJsonObject sheet = sheets[3].toObject();
    EXPECT_EQ(sheet["name"].toString(), "Exceções");
    EXPECT_EQ(sheet["freeze"].toString(), "A2");
    // The filter covers the header row and the one exception row across columns A to Q.
    EXPECT_EQ(sheet["filter"].toString(), "A1:Q2");
    const QJsonObject cells = sheet["cells"].toObject();
    const auto cell = [&cells](const char* at) { return cells[at].toObject(); };
    EXPECT_EQ(cell("A1")["value"].toString(), "Tipo");
    EXPECT_EQ(cell("A2")["value"].toString(), "Lote vencido");
    EXPECT_EQ(cell("B2")["type"].toString(), "n");
    EXPECT_EQ(cell("B2")["value"].toDouble(), kCleanLoadList);
    EXPECT_EQ(cell("J2")["type"].toString(), "d");
    // The movement 46366.4375 appears as 10:30, and the expiry in K2 as a date-only value.
    EXPECT_EQ(cell("J2")["value"].toString(), "2026-12-10T10:30:00");
    EXPECT_EQ(cell("K2")["type"].toString(), "d");
    EXPECT_EQ(cell("K2")["value"].toString(), "2026-12-09T00:00:00");
    EXPECT_EQ(cell("K2")["format"].toString(), "dd/mm/yyyy");
    // Days left: 46365 − 46366 = −1.
    EXPECT_EQ(cell("L2")["value"].toDouble(), -1);
    EXPECT_EQ(cell("M2")["type"].toString(), "n");
    EXPECT_EQ(cell("M2")["format"].toString(), "#,##0.000");
    EXPECT_EQ(cell("O2")["type"].toString(), ""); // a box of its own: no count
    EXPECT_EQ(cell("Q2")["value"].toString(),
              "Validade 09/12/2026 anterior à movimentação 10/12/2026 (vencido há 1 dia(s))");

    // Without --excecoes the workbook has its three sheets only.
    const CommandResult plain = command(path, {"--romaneio", romaneio, "--xlsx", book});
    // Without --excecoes there is nothing to print, and the exit code is 0.
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.isEmpty());
}

TEST_F(ShippingExceptionsTest, CommandRefusesOptionsWithoutExceptions)
{
    // Each argument list is expected to exit 2: an exceptions option without --excecoes,
    // --excecoes with --explain, and a minimum of 0 or a non-integer.
    for (const QStringList& arguments :
         {QStringList{"--romaneio", "2", "--validade-minima", "5"}, QStringList{"--romaneio", "2", "--excecoes-falham"},
          QStringList{"--romaneio", "2", "--excecoes", "--explain"},
          QStringList{"--romaneio", "2", "--excecoes", "--validade-minima", "0"},
          QStringList{"--romaneio", "2", "--excecoes", "--validade-minima", "1.5"}}) {
        const CommandResult result = command(basePath(), arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
    }
}

} // namespace
