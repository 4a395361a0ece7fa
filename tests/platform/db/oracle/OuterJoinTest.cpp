// Old-style outer joins (+): rows as Oracle returns them, on a load-list fixture.

#include "DialectFixture.h"

#include <algorithm>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Load-list fixture: each rom row misses a different link, so every outer-join path shows up as a
// distinct row.
class OuterJoin : public DialectFixture
{
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        exec("CREATE TABLE \"ZARNO.ROM\" (ID INTEGER, CLI_ID INTEGER, VEIC_ID INTEGER, TRANSP_ID INTEGER)");
        exec("CREATE TABLE \"ZARNO.CLI\" (ID INTEGER, NOME VARCHAR2(20))");
        exec("CREATE TABLE \"ZARNO.VEIC\" (ID INTEGER, PLACA VARCHAR2(8), MOT_ID INTEGER)");
        exec("CREATE TABLE \"ZARNO.MOT\" (ID INTEGER, NOME VARCHAR2(20), ATIVO VARCHAR2(1))");
        exec("CREATE TABLE \"ZARNO.TRANSP\" (ID INTEGER)");
        exec("INSERT INTO \"ZARNO.CLI\" VALUES (1, 'Cliente')");
        exec("INSERT INTO \"ZARNO.TRANSP\" VALUES (1)");
        exec("INSERT INTO \"ZARNO.VEIC\" VALUES (1, 'AAA1111', 1), (2, 'BBB2222', 2), (3, 'CCC3333', NULL)");
        exec("INSERT INTO \"ZARNO.MOT\" VALUES (1, 'Ana', 'S'), (2, 'Bia', 'N')");
        // 1 active driver, 2 inactive driver, 3 no driver, 4 vehicle not found, 5 no vehicle,
        // 6 customer not found.
        exec("INSERT INTO \"ZARNO.ROM\" VALUES (1, 1, 1, 1), (2, 1, 2, 1), (3, 1, 3, 1), (4, 1, 99, 1), "
             "(5, 1, NULL, 1), (6, 99, 1, 1)");
    }

    // Rows are sorted as strings before comparison, so the tests do not depend on the order the
    // query returns.
    Rows rows(const std::string& sql)
    {
        Rows r = run(sql).rows;
        std::sort(r.begin(), r.end());
        return r;
    }

    // veic and mot are optional, and mot also carries a marked constant condition. An inactive
    // driver therefore gives a NULL name instead of dropping the row, while row 6 disappears
    // because customer 99 fails the unmarked join to cli.
    static constexpr const char* kFiveTables =
        "SELECT r.id, v.placa, m.nome FROM rom r, cli c, veic v, mot m, transp t WHERE r.cli_id = c.id AND "
        "r.veic_id = v.id(+) AND v.mot_id = m.id(+) AND m.ativo(+) = 'S' AND r.transp_id = t.id";
};

TEST_F(OuterJoin, chainWithAConstantConditionOnTheOptionalTable)
{
    EXPECT_EQ(rows(kFiveTables), (Rows{{"1", "AAA1111", "Ana"},
                                       {"2", "BBB2222", "NULL"},
                                       {"3", "CCC3333", "NULL"},
                                       {"4", "NULL", "NULL"},
                                       {"5", "NULL", "NULL"}}));
}

TEST_F(OuterJoin, joinsAreEmittedInDependencyOrder)
{
    // The translation must be a single statement. veic must be joined before mot, since mot's
    // condition refers to v, inner tables such as transp must come ahead of both, and no (+) may
    // remain.
    const auto t = translate(kFiveTables);
    ASSERT_EQ(t.statements.size(), 1u);
    const std::string& sql = t.statements[0];
    const auto veic = sql.find("LEFT JOIN \"ZARNO.VEIC\"");
    const auto mot = sql.find("LEFT JOIN \"ZARNO.MOT\"");
    ASSERT_NE(veic, std::string::npos) << sql;
    ASSERT_NE(mot, std::string::npos) << sql;
    EXPECT_LT(veic, mot);
    EXPECT_LT(sql.find("\"ZARNO.TRANSP\""), veic) << "inner tables come first";
    EXPECT_EQ(sql.find("(+)"), std::string::npos);
}

TEST_F(OuterJoin, constantConditionWithoutMarkFiltersTheNullExtendedRows)
{
    // Without the mark, m.ativo = 'S' filters after the joins, so the NULL-extended rows fail it
    // and only row 1 is left.
    EXPECT_EQ(
        rows("SELECT r.id FROM rom r, cli c, veic v, mot m WHERE r.cli_id = c.id AND r.veic_id = v.id(+) "
             "AND v.mot_id = m.id(+) AND m.ativo = 'S'"),
        (Rows{{"1"}}));
}

TEST_F(OuterJoin, unmarkedJoinTermMakesItAnInnerJoin)
{
    // Oracle keeps the unmarked predicate as a filter: the result is the inner join's.
    EXPECT_EQ(rows("SELECT r.id FROM rom r, veic v WHERE r.veic_id = v.id(+) AND r.veic_id = v.id"),
              (Rows{{"1"}, {"2"}, {"3"}, {"6"}}));
}

TEST_F(OuterJoin, markOnTheLeftSide)
{
    // Here veic is the preserved side, and the marked r.cli_id(+) = 99 becomes part of the join
    // condition, so only vehicle 1 finds a row (row 6).
    EXPECT_EQ(rows("SELECT v.placa, r.id FROM rom r, veic v WHERE r.veic_id(+) = v.id AND r.cli_id(+) = 99"),
              (Rows{{"AAA1111", "6"}, {"BBB2222", "NULL"}, {"CCC3333", "NULL"}}));
}

TEST_F(OuterJoin, oneTableOptionalToTwo)
{
    exec("CREATE TABLE \"ZARNO.PRECO\" (CLI_ID INTEGER, TRANSP_ID INTEGER, VALOR NUMBER)");
    exec("INSERT INTO \"ZARNO.PRECO\" VALUES (1, 1, 10)");
    exec("INSERT INTO \"ZARNO.TRANSP\" VALUES (2)");
    // preco is optional to both cli and transp, so transp 2, added without a price, still pairs
    // with customer 1 and gets NULL.
    EXPECT_EQ(rows("SELECT c.id, t.id, p.valor FROM cli c, transp t, preco p "
                   "WHERE c.id = p.cli_id(+) AND t.id = p.transp_id(+)"),
              (Rows{{"1", "1", "10"}, {"1", "2", "NULL"}}));
}

TEST_F(OuterJoin, subqueryAliasAndMarkInsideAnExpression)
{
    EXPECT_EQ(rows("SELECT r.id, s.placa FROM rom r, (SELECT id, placa FROM veic WHERE id < 3) s "
                   "WHERE r.veic_id = s.id(+) AND r.id <= 3"),
              (Rows{{"1", "AAA1111"}, {"2", "BBB2222"}, {"3", "NULL"}}));
    // Marks inside an expression join on the whole expression. Row 1 gives 2 = 1 + 1; row 3 gives
    // 4 = 2 + 2; row 2 matches nothing, since vehicle 3's NULL driver makes its sum NULL.
    EXPECT_EQ(
        rows("SELECT r.id, v.placa FROM rom r, veic v WHERE r.id + 1 = v.id(+) + v.mot_id(+) AND r.id < 4"),
        (Rows{{"1", "AAA1111"}, {"2", "NULL"}, {"3", "BBB2222"}}));
}

TEST_F(OuterJoin, unqualifiedMarkedColumnIsResolvedThroughTheSchema)
{
    // mot_id is unqualified, but of rom and veic only veic has it, so the mark attaches to veic;
    // row 3 finds no vehicle with driver 3.
    EXPECT_EQ(rows("SELECT r.id, placa FROM rom r, veic v WHERE r.veic_id = mot_id(+) AND r.id IN (1, 3)"),
              (Rows{{"1", "AAA1111"}, {"3", "NULL"}}));
}

TEST_F(OuterJoin, markAgainstTheOuterQueryIsAPlainPredicate)
{
    // The marked column belongs to the subquery and the other side to the outer query, so the
    // condition is a plain equality: rows 4 and 5 have no matching vehicle and fail EXISTS.
    EXPECT_EQ(rows("SELECT r.id FROM rom r WHERE EXISTS (SELECT 1 FROM veic v WHERE v.id(+) = r.veic_id) "
                   "ORDER BY r.id"),
              (Rows{{"1"}, {"2"}, {"3"}, {"6"}}));
}

TEST_F(OuterJoin, oracleErrors)
{
    // Each refused statement must fail in translate with a Database-category error whose message
    // starts with the Oracle code.
    struct Case
    {
        const char* name;
        const char* sql;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"two tables marked", "SELECT 1 FROM rom r, veic v WHERE r.veic_id(+) = v.id(+)", "ORA-01468"},
        {"cycle", "SELECT 1 FROM rom r, veic v WHERE r.veic_id = v.id(+) AND r.id(+) = v.mot_id",
         "ORA-01416"},
        {"inside OR", "SELECT 1 FROM rom r, veic v WHERE r.veic_id = v.id(+) OR r.id = 1", "ORA-01719"},
        {"inside IN", "SELECT 1 FROM rom r, veic v WHERE r.veic_id = v.id(+) AND v.mot_id(+) IN (1, 2)",
         "ORA-01719"},
        {"outside WHERE", "SELECT v.placa(+) FROM veic v", "ORA-30563"},
        {"with an ANSI join",
         "SELECT 1 FROM rom r JOIN cli c ON c.id = r.cli_id, veic v WHERE r.veic_id = v.id(+)", "ORA-25156"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            translate(c.sql);
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const zarno::db::DatabaseError& e) {
            EXPECT_EQ(e.category(), zarno::db::DatabaseError::Category::Database);
            // rfind from position 0 checks only that the message begins with the code.
            EXPECT_EQ(e.message().rfind(c.error, 0), 0u) << e.message();
        }
    }
}

} // namespace
