// Oracle statements through the engine: a query on an "ORACLE" connection translates, binds the
// module's named parameters and types its fields as Oracle would.

#include "../EngineFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteConnection.h"

using namespace zarno::db;

namespace {

class OracleThroughEngine : public EngineFixture
{
protected:
    // The tables are built on the host first; only then is the "ORACLE" connection opened and
    // attached to the Database that Query("Data_Base") uses.
    void SetUp() override
    {
        EngineFixture::SetUp();
        hostExec("CREATE TABLE \"ZARNO_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO INTEGER, CODIGO_EMPRESA INTEGER, "
                 "DATA_EMISSAO DATE, OBSERVACAO VARCHAR2(200))");
        hostExec(
            "CREATE TABLE \"ZARNO_VEN.ROMANEIO\" (SEQUENCIAL_ROMANEIO INTEGER, PLACA_VEICULO VARCHAR2(8))");
        // The added column comes last, so SEQUENCIAL_ROMANEIO is the fifth value in the INSERT
        // below.
        hostExec("ALTER TABLE \"ZARNO_VEN.PEDIDO\" ADD COLUMN SEQUENCIAL_ROMANEIO INTEGER");
        // Order 1 has romaneio 10 and leading blanks in OBSERVACAO. Order 2 has no romaneio. Order
        // 3 belongs to empresa 2.
        hostExec("INSERT INTO \"ZARNO_VEN.PEDIDO\" VALUES (1, 1, 46086.5, '  Primeiro', 10), "
                 "(2, 1, 46087, NULL, NULL), (3, 2, 46088, 'Outra empresa', 10)");
        hostExec("INSERT INTO \"ZARNO_VEN.ROMANEIO\" VALUES (10, 'ABC1234')");
        addServerLogin();
        m_oracleHandle = EngineSession::instance().openDatabase("ORACLE", hostParams());
        m_db = std::make_unique<Database>("Data_Base", "ORACLE");
        m_db->attach(m_oracleHandle);
    }

    void TearDown() override
    {
        // The Database attached to the handle is released before the handle is closed.
        m_db.reset();
        EngineSession::instance().closeDatabase(m_oracleHandle);
        EngineFixture::TearDown();
    }

    DbHandle m_oracleHandle = nullptr;
    std::unique_ptr<Database> m_db;
};

TEST_F(OracleThroughEngine, outerJoinWithParametersAndTypedDates)
{
    Query q("Data_Base");
    // The (+) keeps order 2, which has no romaneio, with a null plate. DECODE makes SEQ_PED = 0
    // select every order, and both :SEQ_PED places take the one parameter.
    q.sql().setLines({"SELECT PED.SEQUENCIAL_PEDIDO \"Pedido\", TRUNC(PED.DATA_EMISSAO) EMISSAO,",
                      "       MAX(PED.DATA_EMISSAO) OVER () ULTIMA, ROM.PLACA_VEICULO,",
                      "       SUBSTR(LTRIM(PED.Observacao),1,100) Observacao",
                      "  FROM zarno_ven.pedido ped, zarno_ven.romaneio rom",
                      " WHERE PED.SEQUENCIAL_ROMANEIO = ROM.SEQUENCIAL_ROMANEIO(+)",
                      "   AND PED.CODIGO_EMPRESA = :EMPRESA",
                      "   AND PED.SEQUENCIAL_PEDIDO = DECODE(:SEQ_PED, 0, PED.SEQUENCIAL_PEDIDO, :SEQ_PED)",
                      " ORDER BY PED.SEQUENCIAL_PEDIDO"});
    q.paramByName("EMPRESA").setAsFloat(1);
    q.paramByName("SEQ_PED").setAsFloat(0);
    q.open();
    EXPECT_EQ(q.fieldNames(), (QStringList{"Pedido", "EMISSAO", "ULTIMA", "PLACA_VEICULO", "OBSERVACAO"}));
    EXPECT_EQ(q.fieldByName("EMISSAO").type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("ULTIMA").type(), FieldType::DateTime);
    // Empresa 1 has orders 1 and 2.
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName("EMISSAO").asDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    // TRUNC of 46086.5 is 05/03 at midnight. MAX over both rows is 46087, 06/03 at midnight, and
    // it is the same on every row.
    EXPECT_EQ(q.fieldByName("ULTIMA").asDateTime(), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("PLACA_VEICULO").asString(), "ABC1234");
    // LTRIM strips the two leading blanks before SUBSTR.
    EXPECT_EQ(q.fieldByName("OBSERVACAO").asString(), "Primeiro");
    q.next();
    EXPECT_TRUE(q.fieldByName("PLACA_VEICULO").isNull());
    EXPECT_TRUE(q.fieldByName("OBSERVACAO").isNull());
    q.close();

    // After close, the new parameter value applies on the next open, and only order 2 passes the
    // DECODE.
    q.paramByName("SEQ_PED").setAsFloat(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("Pedido").asInteger(), 2);
}

TEST_F(OracleThroughEngine, unknownConstructFailsAsATranslationError)
{
    Query q("Data_Base");
    q.sql().add("SELECT SEQUENCIAL_PEDIDO FROM zarno_ven.pedido CONNECT BY PRIOR 1 = 1");
    try {
        q.open();
        FAIL() << "opened";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Translation);
        EXPECT_NE(e.message().find("CONNECT BY"), std::string::npos) << e.message();
    }
    // A failed translation leaves the query inactive.
    EXPECT_FALSE(q.isActive());
}

TEST_F(OracleThroughEngine, translationsOfEverNewTextsStayBoundedAndStillAnswer)
{
    auto connection =
        std::dynamic_pointer_cast<SqliteConnection>(EngineSession::instance().connection(m_oracleHandle));
    ASSERT_NE(connection, nullptr);
    // Three times the cache size, each text made new by the number put in %1.
    const size_t texts = 3 * SqliteConnection::kTranslationsKept;
    Query q("Data_Base");
    for (size_t n = 0; n < texts; ++n) {
        q.sql().setLines({QStringLiteral("SELECT NVL(MAX(SEQUENCIAL_PEDIDO), 0) + %1 TOTAL").arg(n),
                          "  FROM zarno_ven.pedido WHERE CODIGO_EMPRESA = :EMPRESA"});
        q.paramByName("EMPRESA").setAsFloat(1);
        q.open();
        // MAX for empresa 1 is 2, so TOTAL is 2 + n.
        ASSERT_EQ(q.fieldByName("TOTAL").asInteger(), static_cast<qint64>(2 + n)) << n;
        q.close();
        // The number of kept translations never rises past kTranslationsKept, whatever the
        // iteration.
        ASSERT_LE(connection->translationsKept(), SqliteConnection::kTranslationsKept) << n;
    }
    // A text translated long ago answers again after the cache has started over.
    q.sql().setLines({"SELECT NVL(MAX(SEQUENCIAL_PEDIDO), 0) + 0 TOTAL",
                      "  FROM zarno_ven.pedido WHERE CODIGO_EMPRESA = :EMPRESA"});
    q.paramByName("EMPRESA").setAsFloat(2);
    q.open();
    // Empresa 2's only order is 3, so TOTAL is 3 + 0.
    EXPECT_EQ(q.fieldByName("TOTAL").asInteger(), 3);
}

} // namespace

// Both the dialect and SQLite limit how deep a statement nests; either way the engine answers with
// Oracle's error for a statement too complex, and the connection goes on.
TEST_F(OracleThroughEngine, statementsNestedTooDeepFailWithOraclesError)
{
    struct Case
    {
        const char* name;
        std::string sql;
        std::string error;
    };
    // A hundred unary minus signs.
    std::string signs;
    for (int i = 0; i < 100; ++i)
        signs += "- ";
    const std::vector<Case> cases = {
        {"deeper than the dialect takes", "SELECT " + std::string(20000, '(') + "1" + std::string(20000, ')') +
                                              " FROM dual",
         "ORA-03095: expression level is too deep, maximum 255"},
        {"deeper than SQLite's parser takes", "SELECT " + signs + "1 FROM dual",
         "ORA-03095: expression level is too deep (parser stack overflow)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query q("Data_Base");
        q.sql().setText(QString::fromStdString(c.sql));
        try {
            q.open();
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), c.error);
        }
        // After each failure a fresh query on the same database must still open and answer.
        Query after("Data_Base");
        after.sql().setText("SELECT 2 N FROM dual");
        after.open();
        EXPECT_EQ(after.fieldByName("N").asInteger(), 2);
    }
}
