// Statements nested deeper than the dialect takes are refused with Oracle's error before they can
// exhaust the stack (of the parser, of the translator's walks, of SQLite's own parser), while long
// generated AND / OR condition lists, however many terms, still translate and run. Also built
// under the sanitizers (scripts/test.sh --sanitize), where a stack overflow is reported by name.

#include "DialectFixture.h"
#include "platform/db/oracle/OracleParser.h"

namespace {

using Category = zarno::db::DatabaseError::Category;
using zarno::db::oracle::OracleParser;

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string parentheses(int depth)
{
    return "SELECT " + repeated("(", depth) + "1" + repeated(")", depth) + " FROM dual";
}

std::string subqueries(int depth)
{
    return repeated("SELECT (", depth) + "SELECT 1 FROM dual" + repeated(") FROM dual", depth);
}

std::string conditions(const std::string& first, const std::string& op, const std::string& term, int count)
{
    return "SELECT 1 FROM dual WHERE " + first + repeated(" " + op + " " + term, count);
}

// The greatest depth the limit lets through, for shapes whose depth grows one level per unit.
// "SELECT (" + ... : the query and its select item take the first two levels.
constexpr int kDeepestParentheses = OracleParser::kMaxExpressionDepth - 2;

class Nesting : public DialectFixture
{
};

TEST_F(Nesting, deeperThanTheLimitIsRefusedWithOraclesError)
{
    struct Case
    {
        const char* name;
        std::string sql;
    };
    const std::vector<Case> cases = {
        {"20,000 nested parentheses", parentheses(20000)},
        {"one parenthesis past the limit", parentheses(kDeepestParentheses + 1)},
        {"20,000 signs", "SELECT " + repeated("- ", 20000) + "1 FROM dual"},
        {"20,000 NOT", "SELECT 1 FROM dual WHERE " + repeated("NOT ", 20000) + "1 = 1"},
        {"300 nested scalar subqueries", subqueries(300)},
        {"300 nested FROM subqueries",
         repeated("SELECT * FROM (", 300) + "SELECT 1 x FROM dual" + repeated(")", 300)},
        {"100,000 additions in a row", "SELECT 1" + repeated(" + 1", 100000) + " FROM dual"},
        {"10,000 concatenations in a row", "SELECT 'a'" + repeated(" || 'a'", 10000) + " FROM dual"},
        {"conditions nested 20,000 deep",
         "SELECT 1 FROM dual WHERE " + repeated("1 = 1 AND (", 20000) + "1 = 1" + repeated(")", 20000)},
        {"function calls nested 20,000 deep",
         "SELECT " + repeated("NVL(", 20000) + "1" + repeated(", 0)", 20000) + " FROM dual"},
        {"CASE nested 20,000 deep",
         "SELECT " + repeated("CASE WHEN 1 = 1 THEN ", 20000) + "1" + repeated(" END", 20000) + " FROM dual"},
        {"an anonymous block's call nested 20,000 deep",
         "BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(" + repeated("(", 20000) + "1" + repeated(")", 20000) +
             "); END;"},
    };
    const std::string expected =
        "ORA-03095: expression level is too deep, maximum " + std::to_string(OracleParser::kMaxExpressionDepth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            translate(c.sql);
            ADD_FAILURE() << "translated without error";
        } catch (const zarno::db::DatabaseError& e) {
            EXPECT_EQ(e.message(), expected);
            EXPECT_EQ(e.category(), Category::Database);
            EXPECT_EQ(e.statement(), c.sql);
        }
    }
}

TEST_F(Nesting, upToTheLimitTranslates)
{
    struct Case
    {
        const char* name;
        std::string sql;
    };
    const std::vector<Case> cases = {
        {"parentheses at the limit", parentheses(kDeepestParentheses)},
        {"200 signs", "SELECT " + repeated("- ", 200) + "1 FROM dual"},
        {"200 NOT", "SELECT 1 FROM dual WHERE " + repeated("NOT ", 200) + "1 = 1"},
        {"120 nested scalar subqueries", subqueries(120)},
        {"200 additions in a row", "SELECT 0" + repeated(" + 1", 200) + " FROM dual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(translate(c.sql));
    }
}

// SQLite's own parser takes less nesting than the dialect lets through; what it takes runs.
TEST_F(Nesting, moderateNestingRuns)
{
    struct Case
    {
        const char* name;
        std::string sql;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"parentheses at the limit", parentheses(kDeepestParentheses), "1"},
        {"20 signs", "SELECT " + repeated("- ", 20) + "1 FROM dual", "1"},
        {"3 nested scalar subqueries", subqueries(3), "1"},
        {"20 additions in a row", "SELECT 0" + repeated(" + 1", 20) + " FROM dual", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(scalar(c.sql), c.value);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Query builders join criteria with AND by the thousand; the chain is one level of the tree and
// SQLite receives it grouped in balanced pairs (its own limit is 1,000 levels).
TEST_F(Nesting, longConditionListsStillWork)
{
    struct Case
    {
        const char* name;
        std::string sql;
        std::size_t rows;
    };
    const std::vector<Case> cases = {
        {"100,000 AND, all true", conditions("1 = 1", "and", "1 = 1", 100000), 1},
        {"100,000 AND, one false in the middle",
         conditions("1 = 1", "AND", "1 = 1", 50000) + " AND 1 = 0" + repeated(" AND 1 = 1", 50000), 0},
        {"100,000 OR, all false", conditions("1 = 0", "OR", "1 = 0", 100000), 0},
        {"100,000 OR, the last one true", conditions("1 = 0", "OR", "1 = 0", 100000) + " OR 1 = 1", 1},
        {"AND binds tighter than OR across the chain",
         conditions("1 = 0", "OR", "1 = 0 AND 1 = 1", 5000) + " OR 1 = 1 OR 1 = 0 AND 1 = 0", 1},
        {"a NULL term in an AND chain keeps the row out",
         conditions("1 = 1", "AND", "1 = 1", 1000) + " AND NULL = NULL", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(run(c.sql).rows.size(), c.rows);
        } catch (const std::exception& e) {
            ADD_FAILURE() << std::string(e.what()).substr(0, 300);
        }
    }
}

// Short chains keep the form they always had; only long ones are regrouped.
TEST_F(Nesting, shortChainsKeepTheirForm)
{
    const auto where = [this](const std::string& sql) {
        const std::string text = translate(sql).statements.back();
        return text.substr(text.find(" WHERE ") + 7);
    };
    EXPECT_EQ(where("SELECT 1 FROM dual WHERE 1 = 1 AND 2 = 2 AND 3 = 3"), "(((1 = 1) AND (2 = 2)) AND (3 = 3))");
    EXPECT_EQ(where("SELECT 1 FROM dual WHERE 1 = 1 OR 2 = 2 AND 3 = 3"), "((1 = 1) OR ((2 = 2) AND (3 = 3)))");
}

} // namespace
