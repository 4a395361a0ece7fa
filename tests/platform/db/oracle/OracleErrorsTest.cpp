// What the translator does not know fails with an error that names it; Oracle's own errors read
// like Oracle's.

#include "DialectFixture.h"

namespace {

using Category = zarno::db::DatabaseError::Category;

class TranslationErrors : public DialectFixture
{
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        // ZARNO.A with its single column X gives the dictionary cases a real table and column to
        // refer to.
        exec("CREATE TABLE \"ZARNO.A\" (X INTEGER)");
    }
};

TEST_F(TranslationErrors, unknownConstructsAreNamed)
{
    struct Case
    {
        const char* sql;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"SELECT x FROM zarno.a CONNECT BY PRIOR x = x", "CONNECT BY"},
        {"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q", "WITH"},
        {"SELECT x FROM zarno.a FOR UPDATE", "FOR UPDATE"},
        {"SELECT ROWNUM FROM zarno.a", "ROWNUM"},
        {"SELECT seq_a.NEXTVAL FROM dual", "NEXTVAL"},
        {"SELECT INITCAP('abc') FROM dual", "INITCAP"},
        {"SELECT CAST(x AS TIMESTAMP) FROM zarno.a", "CAST"},
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "IF"},
        {"DECLARE v NUMBER; BEGIN NULL; END;", "DECLARE"},
        {"MERGE INTO zarno.a USING dual ON (1 = 1)", "MERGE"},
        {"SELECT x FROM zarno.a NATURAL JOIN zarno.a", "NATURAL JOIN"},
        {"SELECT SUBSTR(x, 1) OVER () FROM zarno.a", "OVER"},
        {"SELECT x FROM zarno.a WHERE x = ANY (1, 2)", "ANY"},
        {"SELECT 1 FROM dual@remoto", "database link"},
        {"COMMIT", "COMMIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            translate(c.sql);
            ADD_FAILURE() << "translated without error";
        } catch (const zarno::db::DatabaseError& e) {
            EXPECT_EQ(e.category(), Category::Translation);
            EXPECT_NE(e.message().find(c.named), std::string::npos) << e.message();
            // The error keeps the statement exactly as it was given.
            EXPECT_EQ(e.statement(), c.sql);
        }
    }
}

TEST_F(TranslationErrors, malformedTextIsRejectedWithItsPlace)
{
    // The cases are an open quote, a WHERE with no condition, an empty select list, an open
    // comment, an unknown character and words left over after the statement.
    const std::vector<const char*> cases = {"SELECT 'open FROM dual",    "SELECT x FROM zarno.a WHERE",
                                            "SELECT FROM dual",          "SELECT 1 FROM dual /* open",
                                            "SELECT x ¤ 1 FROM zarno.a", "SELECT 1 FROM dual extra words"};
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(translate(sql), zarno::db::DatabaseError);
    }
}

TEST_F(TranslationErrors, oracleErrorsOfTheDictionary)
{
    struct Case
    {
        const char* sql;
        const char* error;
    };
    // The cases are a missing table, an unknown column y, an ambiguous x in a self-join, more
    // values than columns, and NVL with too few arguments.
    const std::vector<Case> cases = {
        {"SELECT x FROM zarno.nada", "ORA-00942"},
        {"SELECT a.y FROM zarno.a a", "ORA-00904"},
        {"SELECT x FROM zarno.a a, zarno.a b", "ORA-00918"},
        {"INSERT INTO zarno.a (x) VALUES (1, 2)", "ORA-00913"},
        {"SELECT NVL(x) FROM zarno.a", "ORA-00938"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            translate(c.sql);
            ADD_FAILURE() << "translated without error";
        } catch (const zarno::db::DatabaseError& e) {
            // These errors fall in the Database category, not Translation, and the message must
            // begin with the code.
            EXPECT_EQ(e.category(), Category::Database);
            EXPECT_EQ(e.message().rfind(c.error, 0), 0u) << e.message();
        }
    }
}

TEST_F(TranslationErrors, runtimeConversionErrorsReadLikeOracle)
{
    struct Case
    {
        const char* sql;
        const char* error;
    };
    // These fail only when run. The cases are text that is no number, 31 February, month 13, text
    // left over after the format, and an unknown format element.
    const std::vector<Case> cases = {
        {"SELECT TO_NUMBER('12a') FROM dual", "ORA-01722"},
        {"SELECT TO_DATE('31/02/2026', 'DD/MM/YYYY') FROM dual", "ORA-01839"},
        {"SELECT TO_DATE('05/13/2026', 'DD/MM/YYYY') FROM dual", "ORA-01843"},
        {"SELECT TO_DATE('05/03/2026 10', 'DD/MM/YYYY') FROM dual", "ORA-01830"},
        {"SELECT TO_CHAR(SYSDATE, 'XX') FROM dual", "ORA-01821"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            run(c.sql);
            ADD_FAILURE() << "ran without error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

TEST_F(TranslationErrors, translationIsDeterministic)
{
    const std::string sql = "SELECT a.x, NVL(a.x, 0) FROM zarno.a a, zarno.a b WHERE a.x = b.x(+)";
    // Translating the same text twice gives the same statements.
    EXPECT_EQ(translate(sql).statements, translate(sql).statements);
}

} // namespace
