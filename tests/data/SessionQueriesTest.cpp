// The session queries on a stand-in database attached as "Data_Base", with the statements they
// send recorded; and the two text functions that rewrite statements at marked places.

#include "data/U_ZARNO.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "tests/data/support/RecordingDriver.h"
#include "tests/data/support/StandinDatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace zarno;

namespace {

class SessionQueries : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_database = new test::StandinDatabase();
        // Rows 90 and 91 are added next to the database's own rows. Company 90 has a name with
        // accented small letters and a logo of bytes that are no picture, and company 91 has a
        // null logo.
        s_database->rawSql(QStringLiteral(
            "INSERT INTO \"ZARNO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES "
            "(90, 'Açougue são joão & cia', X'00112233'), (91, 'abc', NULL)"));
        s_log = new std::shared_ptr<test::StatementLog>(test::RecordingDriver::install());
    }
    static void TearDownTestSuite()
    {
        delete s_log;
        delete s_database;
    }
    void SetUp() override
    {
        // Each test attaches a new host connection under "Data_Base", the name the session
        // functions use to reach their database.
        m_host = s_database->openHostConnection();
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_host);
        log().clear();
    }
    void TearDown() override
    {
        // The Database object is released before its handle is closed.
        m_database.reset();
        db::EngineSession::instance().closeDatabase(m_host);
    }

    static test::StatementLog& log() { return **s_log; }
    // Runs SET_EMPRESA on the same named connection, binding the company as a float. The log is
    // cleared afterwards so that each test sees only its own statements.
    void setCompany(double company)
    {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().add(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;"));
        query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
        query.execSQL();
        log().clear();
    }

    db::DbHandle m_host = nullptr;
    std::unique_ptr<db::Database> m_database;
    static test::StandinDatabase* s_database;
    static std::shared_ptr<test::StatementLog>* s_log;
};

test::StandinDatabase* SessionQueries::s_database = nullptr;
std::shared_ptr<test::StatementLog>* SessionQueries::s_log = nullptr;

TEST_F(SessionQueries, EmpresaAtualIsZeroWithoutACompanyAndFollowsTheSession)
{
    // With no company set, the result is an int holding 0, not an invalid QVariant.
    const QVariant none = EmpresaAtual();
    EXPECT_EQ(none.typeId(), QMetaType::Int);
    EXPECT_EQ(none.toInt(), 0);
    setCompany(3);
    EXPECT_EQ(EmpresaAtual().toInt(), 3);
    // Each call reads Get_Empresa from the session anew.
    EXPECT_EQ(log().statements.back(), "select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual");
}

TEST_F(SessionQueries, NomeEmpresa)
{
    struct Case
    {
        const char* title;
        double code;
        QString expected;
        bool runsStatement;
    };
    // Codes of 0 or less give "<Todas>" without a statement. Only a to z are capitalized, so "são"
    // becomes "SãO". An unknown code still runs the query and gives an empty string.
    const std::vector<Case> cases = {
        {"zero is every company", 0, QStringLiteral("<Todas>"), false},
        {"negative is every company", -4, QStringLiteral("<Todas>"), false},
        {"capitals for a to z only", 1, QStringLiteral("FRIGORíFICO BOM CORTE LTDA"), true},
        {"accented small letters stay", 90, QStringLiteral("AçOUGUE SãO JOãO & CIA"), true},
        {"no such company", 777, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        EXPECT_EQ(NomeEmpresa(c.code), c.expected);
        EXPECT_EQ(log().statements.empty(), !c.runsStatement);
    }
}

TEST_F(SessionQueries, LogotipoEmpresaNeverFails)
{
    struct Case
    {
        const char* title;
        std::optional<double> company;
        bool hasLogo;
    };
    const std::vector<Case> cases = {
        {"company with a bitmap", 1, true},          {"null logo", 91, false},
        {"content that is no picture", 90, false},   {"company without a row", 555, false},
        {"no current company", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        db::DbHandle fresh = nullptr;
        // Without a company, a new connection is attached, whose session has none. The original
        // connection is attached again after the call.
        if (c.company) {
            setCompany(*c.company);
        } else {
            fresh = s_database->openHostConnection();
            m_database->attach(fresh);
        }
        const std::optional<QImage> logo = LogotipoEmpresa();
        EXPECT_EQ(logo.has_value(), c.hasLogo);
        if (logo) {
            EXPECT_FALSE(logo->isNull());
        }
        if (fresh) {
            m_database->attach(m_host);
            db::EngineSession::instance().closeDatabase(fresh);
        }
    }
    // Even with the database closed, LogotipoEmpresa gives no image instead of throwing.
    m_database->close();
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "a login failure is swallowed too";
}

TEST_F(SessionQueries, UserAndServerClock)
{
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("ZARNO"));
    // Offsets are in seconds: 5400 is an hour and a half, and -86400 a day back.
    for (long long offset : {0LL, 5400LL, -86400LL}) {
        SCOPED_TRACE(offset);
        s_database->setClockOffset(offset);
        // toDayCount measures in days, so the difference times 86400 is in seconds, allowed 2
        // seconds of drift.
        const double local = db::toDayCount(QDateTime::currentDateTime());
        const double server = DataHoraServidor();
        EXPECT_NEAR((server - local) * 86400.0, static_cast<double>(offset), 2.0);
        // The server time times 86400 is a whole number, so it carries no fractions of a second.
        EXPECT_DOUBLE_EQ(server * 86400.0, std::round(server * 86400.0)) << "whole seconds";
    }
    s_database->setClockOffset(0);
}

TEST_F(SessionQueries, BuscaCampo)
{
    struct Case
    {
        const char* title;
        QString condition;
        QVariant key;
        QVariant expected;
        std::vector<std::string> lines;
    };
    const QString table = QStringLiteral("ZARNO_FIS.EMPRESA");
    const QString column = QStringLiteral("RAZAO_SOCIAL");
    const QString key = QStringLiteral("CODIGO_EMPRESA");
    // The integer 2 and the text "2" find the same row. A condition becomes a second line, "AND
    // (condition)". A null key is bound as empty text and finds nothing.
    const std::vector<Case> cases = {
        {"one line without condition",
         QString(),
         2,
         QStringLiteral("Carnes Serra Azul S.A."),
         {"SELECT RAZAO_SOCIAL FROM ZARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1"}},
        {"second line with the condition",
         QStringLiteral("UF = 'MT'"),
         QStringLiteral("2"),
         QStringLiteral("Carnes Serra Azul S.A."),
         {"SELECT RAZAO_SOCIAL FROM ZARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\nAND (UF = 'MT')"}},
        {"condition rules the row out", QStringLiteral("UF = 'GO'"), 2, QVariant(), {}},
        {"no matching row is null", QString(), 999, QVariant(), {}},
        {"null key value binds empty text", QString(), QVariant(), QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log().clear();
        const QVariant found = BuscaCampo(table, column, key, c.condition, c.key);
        EXPECT_EQ(found.isValid(), c.expected.isValid());
        EXPECT_EQ(found.toString(), c.expected.toString());
        // The statement is compared only in the cases that list one.
        if (!c.lines.empty()) {
            EXPECT_EQ(log().statements, c.lines);
        }
    }
    // A numeric column comes back as a Double.
    EXPECT_EQ(BuscaCampo(table, QStringLiteral("SIF"), key, QString(), 2).typeId(), QMetaType::Double);
}

TEST_F(SessionQueries, BuscaCampoBindsTheKeyAndNeverWritesItIn)
{
    log().clear();
    // A key that tries to extend the condition reaches the database as one text value: compared with a
    // number column it is not a number (as Oracle answers), and no row leaks through.
    try {
        BuscaCampo(QStringLiteral("ZARNO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                   QStringLiteral("CODIGO_EMPRESA"), QString(), QStringLiteral("2' or '1'='1"));
        FAIL() << "a text that is not a number was compared with a number column";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("ORA-01722"))) << error.what();
    }
    // The log holds only the placeholder :1, so the key text was never written into the statement.
    EXPECT_EQ(log().statements, std::vector<std::string>{
                                    "SELECT RAZAO_SOCIAL FROM ZARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1"});
}

TEST_F(SessionQueries, ErrorsReachTheCaller)
{
    // An unknown table raises DatabaseError instead of returning null.
    EXPECT_THROW(BuscaCampo(QStringLiteral("ZARNO_FIS.NAO_EXISTE"), QStringLiteral("X"), QStringLiteral("Y"),
                            QString(), 1),
                 db::DatabaseError);
}

TEST(SubstituiTexto, ReplacesEveryOccurrenceOnce)
{
    struct Case
    {
        const char* title;
        QString text, pattern, replacement, expected;
    };
    // Replacement scans left to right, never rescans inserted text, and respects letter case.
    // "aaa" with "aa" gives "ba", and an empty pattern changes nothing.
    const std::vector<Case> cases = {
        {"every occurrence", QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+"),
         QStringLiteral("a+b+c")},
        {"replacement holding the pattern is not rescanned", QStringLiteral("xAx"), QStringLiteral("x"),
         QStringLiteral("xx"), QStringLiteral("xxAxx")},
        {"letter case respected", QStringLiteral("Where where"), QStringLiteral("where"), QStringLiteral("W"),
         QStringLiteral("Where W")},
        {"empty pattern finds nothing", QStringLiteral("abc"), QString(), QStringLiteral("z"),
         QStringLiteral("abc")},
        {"overlapping occurrences taken left to right", QStringLiteral("aaa"), QStringLiteral("aa"),
         QStringLiteral("b"), QStringLiteral("ba")},
        {"replacement may be empty", QStringLiteral("/* M */x"), QStringLiteral("/* M */"), QString(),
         QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(SubstituiTexto(c.text, c.pattern, c.replacement), c.expected);
    }
}

TEST_F(SessionQueries, SubstituiMarcadorSQLRewritesEveryLineAndClosesTheQuery)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setLines({QStringLiteral("select codigo_empresa"), QStringLiteral("  from zarno_fis.empresa"),
                          QStringLiteral("/* Clausula WHERE */"),
                          QStringLiteral("order by 1 /* Clausula WHERE */")});
    query.open();
    ASSERT_TRUE(query.isActive());
    // The marker is replaced on every line, including inside "order by 1 ...", and the open query
    // is closed.
    SubstituiMarcadorSQL(query, QStringLiteral("/* Clausula WHERE */"),
                         QStringLiteral("where codigo_empresa = 2"));
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(query.sql().lines(), (QStringList{QStringLiteral("select codigo_empresa"),
                                                QStringLiteral("  from zarno_fis.empresa"),
                                                QStringLiteral("where codigo_empresa = 2"),
                                                QStringLiteral("order by 1 where codigo_empresa = 2")}));

    query.sql().setLines({QStringLiteral("select codigo_empresa from zarno_fis.empresa"),
                          QStringLiteral("/* Clausula WHERE */"), QStringLiteral("order by 1")});
    // Rewriting an inactive query works too, and reopening it returns the single row for company
    // 2.
    SubstituiMarcadorSQL(query, QStringLiteral("/* Clausula WHERE */"),
                         QStringLiteral("where codigo_empresa = 2"));
    query.open();
    EXPECT_EQ(query.recordCount(), 1);
    const QStringList before = query.sql().lines();
    // A marker absent from every line leaves the lines unchanged.
    SubstituiMarcadorSQL(query, QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("desc"));
    EXPECT_EQ(query.sql().lines(), before);
}

} // namespace
