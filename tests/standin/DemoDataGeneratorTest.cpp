// The demo data generator: same seed, same rows; every case the report statements tell apart is
// present; the rows keep the keys and the storage rules of the stand-in.

#include "standin/DemoDataGenerator.h"

#include "standin/HostSchema.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>

using zarno::standin::DemoDataGenerator;
using zarno::standin::DemoOptions;
using zarno::standin::HostSchema;

namespace {

// Target number of shipped lot items for the shared build. The scale test accepts counts from this
// up to 100 above.
constexpr std::int64_t kScale = 4000;

// Owns one SQLite connection to its own in-memory database, opened on construction and closed on
// destruction. Each build therefore starts empty and shares nothing with other builds.
struct Connection
{
    sqlite3* db = nullptr;
    Connection() { sqlite3_open(":memory:", &db); }
    ~Connection() { sqlite3_close(db); }
};

// Generates demo data for the given seed and scale into a fresh in-memory database, with
// hashIterations set to 1000. The Connection is returned so the database lives until the caller
// drops it.
std::unique_ptr<Connection> build(std::uint64_t seed, std::int64_t scale = kScale)
{
    auto connection = std::make_unique<Connection>();
    DemoOptions options;
    options.seed = seed;
    options.scale = scale;
    options.hashIterations = 1000;
    DemoDataGenerator(options).generate(connection->db);
    return connection;
}

// Runs a query expected to return one number and gives the first column of its first row. It
// returns -1 both when the statement fails to prepare (also recording a test failure with the SQL)
// and when no row comes back. So -1 fails both the "> 0" and the "== 0" checks below.
long long count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
        return -1;
    }
    long long n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
}

// Digest of every row of every table, password hashes left out (they are salted at random).
QByteArray contentDigest(sqlite3* db)
{
    // SHA-256 over every table in HostSchema order, rows in rowid order, so equal content gives
    // equal digests. Each value is hashed as its storage-type code followed by its bytes. The type
    // code separates, for example, integer 1 from text '1', which produce the same bytes. A NULL
    // adds only its type code.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& table : HostSchema::tableNames()) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                if (std::string(sqlite3_column_name(stmt, i)) == "PASSWORD_HASH")
                    continue;
                hash.addData(QByteArray::number(sqlite3_column_type(stmt, i)));
                hash.addData(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                        sqlite3_column_bytes(stmt, i)));
            }
        }
        sqlite3_finalize(stmt);
    }
    return hash.result();
}

// Suite fixture whose database is built once, with seed 42 and kScale, before the first test and
// released after the last. Every test reads the same rows, so none may write to them. db() is
// valid only between the two hooks.
class DemoDataTest : public ::testing::Test
{
protected:
    // One build shared by the tests of the suite.
    static void SetUpTestSuite() { s_demo = build(42); }
    static void TearDownTestSuite() { s_demo.reset(); }
    sqlite3* db() const { return s_demo->db; }

    static std::unique_ptr<Connection> s_demo;
};

// Out-of-class definition of the static shared by the suite's tests.
std::unique_ptr<Connection> DemoDataTest::s_demo;

} // namespace

TEST(DemoDataDeterminism, SameSeedSameRowsOtherSeedOtherRows)
{
    // Each build is its own Connection, destroyed once its digest is taken. The same seed must
    // reproduce every non-password value exactly, and a different seed must change at least one.
    const QByteArray first = contentDigest(build(7, 1500)->db);
    EXPECT_EQ(contentDigest(build(7, 1500)->db), first);
    EXPECT_NE(contentDigest(build(8, 1500)->db), first);
}

TEST_F(DemoDataTest, ScaleIsAboutTheNumberOfShippedLotItems)
{
    // Counts lot items against the requested scale: at least kScale and at most kScale + 100.
    const long long lots = count(db(), "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\"");
    EXPECT_GE(lots, kScale);
    EXPECT_LE(lots, kScale + 100);
}

TEST_F(DemoDataTest, EveryCaseTheStatementsTellApartIsPresent)
{
    // A named SQL query counting rows that show one case. The name is printed when the case is
    // missing.
    struct Case
    {
        const char* name;
        const char* sql; // counts the rows of the case
    };
    // Each query counts rows of one situation the report statements treat differently (company
    // filter modes, display parameter 1/0/null, user region and team cases, entry lot and
    // traceability variants, duplicate moves, note shapes, load list gaps, logos, locked login).
    // Each must occur at least once in the seed-42 build.
    const Case cases[] = {
        {"orders of a region-mode company",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" P JOIN \"ZARNO_VEN.PARAMETROS\" M USING (CODIGO_EMPRESA)"
         " WHERE M.FILTRO_DIGITACAO_PEDIDO = 'R'"},
        {"orders of a team-mode company",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" P JOIN \"ZARNO_VEN.PARAMETROS\" M USING (CODIGO_EMPRESA)"
         " WHERE M.FILTRO_DIGITACAO_PEDIDO <> 'R'"},
        {"orders of a company without parameters", "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" P WHERE NOT "
                                                   "EXISTS (SELECT 1 FROM \"ZARNO_VEN.PARAMETROS\" M"
                                                   " WHERE M.CODIGO_EMPRESA = P.CODIGO_EMPRESA)"},
        {"EXIBE_PROD_EXPEDICAO 1",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" JOIN \"ZARNO_VEN.PARAMETROS\" USING (CODIGO_EMPRESA)"
         " WHERE EXIBE_PROD_EXPEDICAO = 1"},
        {"EXIBE_PROD_EXPEDICAO 0",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" JOIN \"ZARNO_VEN.PARAMETROS\" USING (CODIGO_EMPRESA)"
         " WHERE EXIBE_PROD_EXPEDICAO = 0"},
        {"EXIBE_PROD_EXPEDICAO null",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" JOIN \"ZARNO_VEN.PARAMETROS\" USING (CODIGO_EMPRESA)"
         " WHERE EXIBE_PROD_EXPEDICAO IS NULL"},
        {"user who sees all regions",
         "SELECT COUNT(*) FROM \"ZARNO_RH.FUNCIONARIO\" WHERE VISUALIZAR_REGIOES = 1"},
        {"user who sees some regions",
         "SELECT COUNT(*) FROM \"ZARNO_RH.FUNCIONARIO\" F WHERE VISUALIZAR_REGIOES = 0 AND EXISTS"
         " (SELECT 1 FROM \"ZARNO_FIN.REGIAO_USUARIO\" R WHERE R.USUARIO = F.USERNAME)"},
        {"user who sees no region",
         "SELECT COUNT(*) FROM \"ZARNO_RH.FUNCIONARIO\" F WHERE VISUALIZAR_REGIOES = 0 AND NOT EXISTS"
         " (SELECT 1 FROM \"ZARNO_FIN.REGIAO_USUARIO\" R WHERE R.USUARIO = F.USERNAME)"},
        {"user without employee record",
         "SELECT COUNT(*) FROM \"ZARNO.USUARIO\" U WHERE NOT EXISTS (SELECT 1 FROM \"ZARNO_RH.FUNCIONARIO\" F"
         " WHERE F.USERNAME = U.USERNAME)"},
        {"user with teams", "SELECT COUNT(DISTINCT USERNAME) FROM \"ZARNO_VEN.EQUIPE_VENDA_USUARIO\""},
        {"user without teams", "SELECT COUNT(*) FROM \"ZARNO.USUARIO\" U WHERE NOT EXISTS (SELECT 1 FROM"
                               " \"ZARNO_VEN.EQUIPE_VENDA_USUARIO\" E WHERE E.USERNAME = U.USERNAME)"},
        {"lot items of piece type 4",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I JOIN \"ZARNO_VEN.PRODUTO\" P USING"
         " (SEQUENCIAL_PRODUTO) WHERE P.TIPO_PECA = 4"},
        {"lot items with entry lot",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I WHERE EXISTS (SELECT 1 FROM"
         " \"ZARNO_PCP.LOTE_ENTRADA\" L WHERE L.ID_ITEM_PEDIDO_LOTE = I.ID_ITEM_PEDIDO_LOTE)"},
        {"lot items without entry lot",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I WHERE NOT EXISTS (SELECT 1 FROM"
         " \"ZARNO_PCP.LOTE_ENTRADA\" L WHERE L.ID_ITEM_PEDIDO_LOTE = I.ID_ITEM_PEDIDO_LOTE)"},
        {"entry lot of another product than its lot item",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" L JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I USING"
         " (ID_ITEM_PEDIDO_LOTE) WHERE L.SEQUENCIAL_PRODUTO <> I.SEQUENCIAL_PRODUTO"},
        {"lot item of another product than its order item",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I JOIN \"ZARNO_VEN.ITEM_PEDIDO\" P USING"
         " (SEQUENCIAL_ITEM_PEDIDO) WHERE I.SEQUENCIAL_PRODUTO <> P.SEQUENCIAL_PRODUTO"},
        {"entry lot of origin E", "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE ORIGEM = 'E'"},
        {"zero quantity in a lot item",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE QUANTIDADE = 0"},
        {"zero pieces in an entry lot",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE QUANTIDADE = 0"},
        {"entry lot without printing date",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE DATA_IMPRESSA IS NULL"},
        {"entry lot without real standard weight",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE PESO_PADRAO_REAL IS NULL"},
        {"entry lot without tare",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE TARA_TOTAL IS NULL"},
        {"traceability from the PCP item",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" L JOIN \"ZARNO_PCP.ITEM_TABELA_PCP\" T USING"
         " (ID_ITEM_TABELA_PCP) WHERE T.RASTREABILIDADE IS NOT NULL"},
        {"PCP item without traceability, slaughter date instead",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" L JOIN \"ZARNO_PCP.ITEM_TABELA_PCP\" T USING"
         " (ID_ITEM_TABELA_PCP) WHERE T.RASTREABILIDADE IS NULL AND L.DATA_ABATE IS NOT NULL"},
        {"quartering of a traced slaughter lot",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.QUARTEIO\" Q JOIN \"ZARNO_PEC.REGISTRO_ABATE\" R USING "
         "(ID_REGISTRO_ABATE)"
         " JOIN \"ZARNO_PEC.LOTE_ABATE\" A USING (ID_LOTE_ABATE) JOIN \"ZARNO_PCP.LOTE_ENTRADA\" L USING"
         " (ID_LOTE_ENTRADA) WHERE A.RASTREADO = 1 AND L.DATA_ABATE IS NULL AND L.ID_ITEM_TABELA_PCP IS "
         "NULL"},
        {"quartering of an untraced slaughter lot",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.QUARTEIO\" Q JOIN \"ZARNO_PEC.REGISTRO_ABATE\" R USING "
         "(ID_REGISTRO_ABATE)"
         " JOIN \"ZARNO_PEC.LOTE_ABATE\" A USING (ID_LOTE_ABATE) WHERE A.RASTREADO = 0"},
        {"entry lot without any traceability", "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" L WHERE "
                                               "L.ID_ITEM_TABELA_PCP IS NULL AND L.DATA_ABATE IS"
                                               " NULL AND NOT EXISTS (SELECT 1 FROM \"ZARNO_PCP.QUARTEIO\" Q "
                                               "WHERE Q.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA)"},
        {"the same box moved twice",
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE NUMERO_CAIXA IS NOT NULL"
         " GROUP BY SEQUENCIAL_ITEM_PEDIDO, NUMERO_CAIXA HAVING COUNT(*) > 1)"},
        {"lot item without box number",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE NUMERO_CAIXA IS NULL"},
        {"lot item on a shelf",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE ID_ITEM_PRATELEIRA IS NOT NULL"},
        {"long order note", "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE LENGTH(OBSERVACAO) > 100"},
        {"blank order note", "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE TRIM(OBSERVACAO) = ''"},
        {"indented order note",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE OBSERVACAO LIKE ' %' AND TRIM(OBSERVACAO) <> ''"},
        {"missing order note", "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE OBSERVACAO IS NULL"},
        {"load list without plate",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE PLACA_VEICULO IS NULL"},
        {"load list without seal", "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE NUMERO_LACRE IS NULL"},
        {"load list with plate and seal", "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE PLACA_VEICULO "
                                          "IS NOT NULL AND NUMERO_LACRE IS NOT NULL"},
        {"load list with container",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE NUMERO_CONTAINER IS NOT NULL"},
        {"load list without driver",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE CODIGO_MOTORISTA IS NULL"},
        {"order without invoice",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" P WHERE NOT EXISTS (SELECT 1 FROM "
         "\"ZARNO_MAT.NOTA_SAIDA\" N"
         " WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) AND P.DATA_FATURAMENTO IS NULL"},
        {"order without load list",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE SEQUENCIAL_ROMANEIO IS NULL"},
        {"order without sales team",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE ID_EQUIPE_VENDA IS NULL"},
        {"company with logo", "SELECT COUNT(*) FROM \"ZARNO_FIS.EMPRESA\" WHERE LOGOTIPO IS NOT NULL"},
        {"company without logo", "SELECT COUNT(*) FROM \"ZARNO_FIS.EMPRESA\" WHERE LOGOTIPO IS NULL"},
        {"locked login", "SELECT COUNT(*) FROM \"SYS.STANDIN_USER\" WHERE ACCOUNT_STATUS = 'LOCKED'"},
        {"slaughter-lot summary rows", "SELECT COUNT(*) FROM \"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO\""},
    };
    // A missing case (count 0) or a broken query (count -1) fails, and the message names the case.
    for (const Case& c : cases)
        EXPECT_GT(count(db(), c.sql), 0) << c.name;
}

TEST_F(DemoDataTest, RowsKeepTheStandInsStorageRules)
{
    // A named query that counts the rows breaking one rule. Every count must be zero.
    struct Case
    {
        const char* name;
        const char* sql; // counts the rows that break the rule
    };
    // Rules the generated rows must keep. In the first rule, company 1 boxes may end in '101' or
    // '102' and every other company has one suffix. For the others, the second CASE yields '',
    // which a box number of at least 16 characters never ends in. "IS NOT" makes a NULL load list
    // on both invoice and order count as a match. A missing print date is compared as day 0.
    // "Whole seconds" allows 1e-3 seconds of rounding on day counts times 86400.
    const Case cases[] = {
        {"box number ends in the company's plant unit",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" I JOIN \"ZARNO_VEN.ITEM_PEDIDO\" USING"
         " (SEQUENCIAL_ITEM_PEDIDO) JOIN \"ZARNO_VEN.PEDIDO\" P USING (SEQUENCIAL_PEDIDO)"
         " WHERE SUBSTR(I.NUMERO_CAIXA, -3) NOT IN (CASE P.CODIGO_EMPRESA WHEN 1 THEN '101' WHEN 2 THEN '201'"
         " WHEN 3 THEN '301' ELSE '401' END, CASE P.CODIGO_EMPRESA WHEN 1 THEN '102' ELSE '' END)"},
        {"box numbers long enough for the hindquarter rewrite",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE LENGTH(NUMERO_CAIXA) < 16"},
        {"invoice of the order's load list", "SELECT COUNT(*) FROM \"ZARNO_MAT.NOTA_SAIDA\" N JOIN "
                                             "\"ZARNO_VEN.PEDIDO\" P USING (SEQUENCIAL_PEDIDO)"
                                             " WHERE N.SEQUENCIAL_ROMANEIO IS NOT P.SEQUENCIAL_ROMANEIO"},
        {"one entry lot per lot item",
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"ZARNO_PCP.LOTE_ENTRADA\" GROUP BY ID_ITEM_PEDIDO_LOTE"
         " HAVING COUNT(*) > 1)"},
        {"one employee record per login",
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"ZARNO_RH.FUNCIONARIO\" WHERE USERNAME IS NOT NULL"
         " GROUP BY USERNAME HAVING COUNT(*) > 1)"},
        {"expiry after production",
         "SELECT COUNT(*) FROM \"ZARNO_PCP.LOTE_ENTRADA\" WHERE DATA_VALIDADE <= COALESCE(DATA_IMPRESSA, 0)"},
        {"dates as day counts", "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" WHERE "
                                "TYPEOF(DATA_MOVIMENTACAO) NOT IN ('real', 'integer')"
                                " OR TYPEOF(DATA_PRODUCAO) NOT IN ('real', 'integer')"},
        {"whole seconds",
         "SELECT COUNT(*) FROM \"ZARNO_VEN.ROMANEIO\" WHERE ABS(DATA * 86400 - ROUND(DATA * 86400)) > 1e-3"},
    };
    // A count of -1 from a broken query also fails here, not only a positive count.
    for (const Case& c : cases)
        EXPECT_EQ(count(db(), c.sql), 0) << c.name;
}

// The lot view names the production table of an entry lot's production item, and nothing for an
// entry lot without one: the same rows as the entry lots outer-joined to their production items.
TEST_F(DemoDataTest, LotViewGivesEachEntryLotItsProductionTable)
{
    // The view's lot-item, entry-lot and production-table triples, compared with entry lots joined
    // to their lot items and outer-joined to their production items.
    const std::string view = "SELECT ID_ITEM_PEDIDO_LOTE, ID_LOTE_ENTRADA, ID_TABELA_PCP"
                             " FROM \"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO\"";
    const std::string joined =
        "SELECT LE.ID_ITEM_PEDIDO_LOTE, LE.ID_LOTE_ENTRADA, T.ID_TABELA_PCP"
        " FROM \"ZARNO_PCP.LOTE_ENTRADA\" LE"
        " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"
        " LEFT JOIN \"ZARNO_PCP.ITEM_TABELA_PCP\" T ON T.ID_ITEM_TABELA_PCP = LE.ID_ITEM_TABELA_PCP";
    // EXCEPT both ways proves the two queries give the same set of rows. Since EXCEPT drops
    // duplicates, the equal total counts next are what rule out a row repeated on one side.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM (" + view + " EXCEPT " + joined + ")"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM (" + joined + " EXCEPT " + view + ")"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM (" + view + ")"),
              count(db(), "SELECT COUNT(*) FROM (" + joined + ")"));
    // Both branches must occur: entry lots with a production table and entry lots without one.
    for (const char* production : {"IS NULL", "IS NOT NULL"})
        EXPECT_GT(count(db(), "SELECT COUNT(*) FROM (" + view + ") WHERE ID_TABELA_PCP " + production), 0)
            << production;
}

TEST_F(DemoDataTest, NoEmptyTextAndNoBrokenReference)
{
    for (const std::string& table : HostSchema::tableNames()) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(
            db(), ("SELECT name FROM pragma_table_info('" + table + "') WHERE type LIKE 'VARCHAR2%'").c_str(),
            -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The column name goes into the query unquoted, next to the quoted table name.
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM \"" + table + "\" WHERE " + column + " = ''"), 0)
                << table << "." << column << " holds '' (Oracle stores NULL)";
        }
        sqlite3_finalize(stmt);
    }
    // Checks every foreign key in the database at once. An empty result means no row points at a
    // missing parent.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
}

TEST(DemoDataFile, BuildsAFileAndReplacesAnOldOne)
{
    // The temporary directory, and the file built in it, are removed when the test ends.
    QTemporaryDir dir;
    const std::string path = dir.filePath("demo.db").toStdString();
    {
        // Writes a non-database file at the target path first, so generateFile must replace an
        // existing file. The block closes it before the generator runs.
        std::FILE* old = std::fopen(path.c_str(), "w");
        std::fputs("not a database", old);
        std::fclose(old);
    }
    DemoOptions options;
    options.scale = 300;
    // A small scale of 300 with the default seed. The report of generated rows must cover at least
    // the requested number of lot items.
    options.hashIterations = 1000;
    DemoDataGenerator generator(options);
    generator.generateFile(path);
    EXPECT_GE(generator.rowCounts().at("ZARNO_VEN.ITEM_PEDIDO_LOTE"), 300);
    sqlite3* db = nullptr;
    // The built file must open read-only as a database. Its lot-item count must equal what the
    // generator reported, and ANALYZE statistics must be present in sqlite_stat1.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\""),
              generator.rowCounts().at("ZARNO_VEN.ITEM_PEDIDO_LOTE"));
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM sqlite_stat1"), 0) << "statistics gathered for the planner";
    sqlite3_close(db);
    // No ".building" file may be left next to the finished database.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".building")));
}
