// Oracle statements run on SQLite through the dialect: each construct is a table of cases with
// the result Oracle gives, on small fixtures built here.

#include "DialectFixture.h"

using zarno::db::FieldType;

namespace {

struct ValueCase
{
    const char* name;
    const char* sql;      // a select list item, or a whole statement when it starts with SELECT
    const char* expected; // the value as the fixture prints it
};

class OracleDialect : public DialectFixture
{
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        // One row of every kind of column; D is 2026-03-05 14:07:09.
        exec("CREATE TABLE \"ZARNO.T\" (K INTEGER, C VARCHAR2(10), N NUMBER, D DATE, Z VARCHAR2(10))");
        // The name is quoted with the dot inside, so zarno.t in the dialect's statements must
        // reach this single table "ZARNO.T". D takes kNow as a day serial, and Z is left NULL for
        // the null cases.
        exec("INSERT INTO \"ZARNO.T\" VALUES (1, '0123', 5, " + std::to_string(kNow) + ", NULL)");
    }

    void expectValues(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The prefix test is case-sensitive, so only a whole statement written with upper-case
            // SELECT is run as is. Any other text, such as "LENGTH('')", becomes "SELECT
            // LENGTH('') FROM zarno.t", which yields one value because ZARNO.T holds one row.
            const std::string sql = std::string(c.sql).rfind("SELECT", 0) == 0
                                        ? c.sql
                                        : "SELECT " + std::string(c.sql) + " FROM zarno.t";
            // The error is caught per case and turned into a failure, so the cases after a
            // throwing one still run.
            try {
                EXPECT_EQ(scalar(sql), c.expected) << sql;
            } catch (const std::exception& e) {
                ADD_FAILURE() << sql << "\n" << e.what();
            }
        }
    }
};

TEST_F(OracleDialect, emptyStringIsNull)
{
    // Oracle reads '' as NULL. That makes LENGTH('') NULL, and it makes c = '' OR c <> '' count 0,
    // because both comparisons with NULL are unknown. TRIM, LTRIM and SUBSTR results that would be
    // empty text come back as NULL too.
    expectValues({
        {"'' IS NULL", "CASE WHEN '' IS NULL THEN 'yes' ELSE 'no' END", "yes"},
        {"LENGTH('')", "LENGTH('')", "NULL"},
        {"c = '' never true", "SELECT COUNT(*) FROM zarno.t WHERE c = '' OR c <> ''", "0"},
        {"DECODE matches '' as null", "DECODE(z, '', 'a', z)", "a"},
        {"DECODE keeps a value", "DECODE(c, '', 'a', c)", "0123"},
        {"NVL of ''", "NVL('', 'z')", "z"},
        {"TRIM of blanks", "TRIM('  ')", "NULL"},
        {"LTRIM of all", "LTRIM('000', '0')", "NULL"},
        {"SUBSTR past the end", "SUBSTR('abc', 4)", "NULL"},
        {"SUBSTR of nothing", "SUBSTR('abc', 2, 0)", "NULL"},
    });
}

TEST_F(OracleDialect, decode)
{
    // ZARNO.K has the single row k = 2, so the two "first result sets" cases take their second
    // branch.
    exec("CREATE TABLE \"ZARNO.K\" (K INTEGER)");
    exec("INSERT INTO \"ZARNO.K\" VALUES (2)");
    // The first result fixes the type. With 10 first, '20' is turned into a number and + 0 gives
    // 20. With 'A' first, 3 comes back as text, so || '' gives "3". A search is evaluated only
    // while no earlier one matched, so 1/0 is never reached.
    expectValues({
        {"two nulls match", "DECODE(NULL, NULL, 'a')", "a"},
        {"null matches no value", "DECODE(NULL, 1, 'a')", "NULL"},
        {"text compared as the number searched", "DECODE('01', 1, 'one', 'other')", "one"},
        {"number compared as the text searched", "DECODE(1, '01', 'one', 'other')", "other"},
        {"first result sets number", "SELECT DECODE(k, 1, 10, 2, '20') + 0 FROM zarno.k", "20"},
        {"first result sets text", "SELECT DECODE(k, 1, 'A', 2, 3) || '' FROM zarno.k", "3"},
        {"later searches not evaluated", "DECODE(1, 1, 'a', 1/0, 'b')", "a"},
        {"default", "DECODE(3, 1, 'a', 2, 'b', 'c')", "c"},
        {"no default gives null", "DECODE(3, 1, 'a')", "NULL"},
    });
}

TEST_F(OracleDialect, concatenation)
{
    // Numbers turn into Oracle's text form when concatenated. There is no zero before the point
    // (0.5 gives ".5") and no ".0" on a whole number. A null operand acts as empty text unless
    // every operand is null.
    expectValues({
        {"null is empty", "'a' || NULL", "a"},
        {"all null is null", "NULL || NULL", "NULL"},
        {"fraction without leading zero", "'Q=' || 0.5", "Q=.5"},
        {"whole number without point", "1.0 || ''", "1"},
        {"negative fraction", "-0.5 || ''", "-.5"},
        {"date in the session format", "'D=' || d", "D=05/03/2026"},
        {"number column", "n || '/' || k", "5/1"},
    });
}

TEST_F(OracleDialect, characterFunctions)
{
    // SUBSTR treats start 0 as 1 and a negative start as counting from the end. With 'AB', LENGTH
    // - 2 = 0 starts at the first character and gives "AB". With 'A', -1 takes the last character,
    // "A". A start of -5 on three characters lies before the text and gives NULL. LENGTH and
    // SUBSTR count characters, not bytes. LPAD turns a number into text before padding, and it
    // cuts text longer than the width.
    expectValues({
        {"NVL of text takes text", "NVL(z, 0) || 'x'", "0x"},
        {"NVL of number takes number", "NVL(n, '5') + 1", "6"},
        {"TRIM", "TRIM('  ab  ')", "ab"},
        {"LTRIM set", "LTRIM('0012', '0')", "12"},
        {"SUBSTR from 0", "SUBSTR('ABCD', 0, 3)", "ABC"},
        {"SUBSTR from the end", "SUBSTR('ABCD', -2, 3)", "CD"},
        {"SUBSTR last three", "SUBSTR('ABCDE', LENGTH('ABCDE') - 2, 3)", "CDE"},
        {"SUBSTR last three of two", "SUBSTR('AB', LENGTH('AB') - 2, 3)", "AB"},
        {"SUBSTR last three of one", "SUBSTR('A', LENGTH('A') - 2, 3)", "A"},
        {"SUBSTR before the start", "SUBSTR('ABC', -5, 2)", "NULL"},
        {"SUBSTR counts characters", "SUBSTR('ÇÃOX', 2, 2)", "ÃO"},
        {"LENGTH counts characters", "LENGTH('ØØØØ')", "4"},
        {"LPAD of a number", "LPAD(123, 20, 0)", "00000000000000000123"},
        {"LPAD of a fraction", "LPAD(0.5, 6, 0)", "0000.5"},
        {"LPAD of a negative", "LPAD(-12, 6, 0)", "000-12"},
        {"LPAD cuts", "LPAD('123456', 4, '0')", "1234"},
        {"LPAD of null", "LPAD(NULL, 20, 0)", "NULL"},
        {"UPPER of accents", "UPPER('joão')", "JOÃO"},
        {"LOWER", "LOWER('ABC')", "abc"},
        {"INSTR", "INSTR('A/B/C', '/', 1, 2)", "4"},
        {"REPLACE removes", "REPLACE('a-b-c', '-')", "abc"},
    });
}

TEST_F(OracleDialect, numbers)
{
    // ROUND takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. MOD by 0 returns the
    // dividend. c holds '0123', which as a number is 123, so it matches 123 and c + 1 gives 124.
    expectValues({
        {"ROUND half up", "ROUND(2.0005, 3)", "2.001"},
        {"ROUND half away", "ROUND(2.5)", "3"},
        {"ROUND negative half away", "ROUND(-2.5)", "-3"},
        {"division is not integer division", "7 / 2", "3.5"},
        {"MOD", "MOD(7, 3)", "1"},
        {"MOD by zero", "MOD(7, 0)", "7"},
        {"SUM of nulls", "SELECT SUM(z) FROM zarno.t", "NULL"},
        {"text compared with a number", "SELECT COUNT(*) FROM zarno.t WHERE c = 123", "1"},
        {"text column in arithmetic", "c + 1", "124"},
        {"TO_NUMBER", "TO_NUMBER(' 12.5 ') * 2", "25"},
    });
}

TEST_F(OracleDialect, toCharOfNumbers)
{
    // One leading place is kept for the sign, so positive values start with a blank: 5 with '09'
    // gives " 05". A value with too many digits fills the whole width with '#', one for each
    // format digit plus the sign place. For example, 100 with '09' gives "###", 1234567 with
    // '999999' gives seven, and 12345 with '0000' gives five.
    expectValues({
        {"5 '09'", "TO_CHAR(5, '09')", " 05"},
        {"-5 '09'", "TO_CHAR(-5, '09')", "-05"},
        {"0 '09'", "TO_CHAR(0, '09')", " 00"},
        {"2.5 '09' rounds", "TO_CHAR(2.5, '09')", " 03"},
        {"100 '09' overflows", "TO_CHAR(100, '09')", "###"},
        {"null", "TO_CHAR(NULL, '09')", "NULL"},
        {"123 '999999'", "TO_CHAR(123, '999999')", "    123"},
        {"-123 '999999'", "TO_CHAR(-123, '999999')", "   -123"},
        {"0 '999999'", "TO_CHAR(0, '999999')", "      0"},
        {"1234567 '999999'", "TO_CHAR(1234567, '999999')", "#######"},
        {"42 '0000'", "TO_CHAR(42, '0000')", " 0042"},
        {"12345 '0000'", "TO_CHAR(12345, '0000')", "#####"},
        {"number column", "TO_CHAR(n, '09')", " 05"},
        {"text column as number", "TO_CHAR(c, '09999')", " 00123"},
        {"no format", "TO_CHAR(0.25)", ".25"},
    });
}

TEST_F(OracleDialect, dates)
{
    // Rows 1, 2 and 4 are midnights and row 3 carries kNow's time. The cases below count rows
    // against those times.
    exec("CREATE TABLE \"ZARNO.EV\" (ID INTEGER, QUANDO DATE)");
    // 01/03 00:00, 05/03 00:00, 05/03 14:07:09, 06/03 00:00
    exec("INSERT INTO \"ZARNO.EV\" VALUES (1, 46082), (2, 46086), (3, " + std::to_string(kNow) +
         "), (4, 46087)");
    // A date printed without TO_CHAR shows as its day serial, 46086 for 05/03/2026. The difference
    // in days is 46087 - 46082 = 5. A TO_DATE upper bound is midnight, so row 3 at 14:07:09 falls
    // outside the first BETWEEN, leaving rows 1 and 2. Adding 0.99999 takes in rows 2 and 3. Text
    // compared with a date is read in the session format as midnight, so it equals only row 2.
    // SYSDATE is expected to read kNow's moment.
    expectValues({
        {"TO_CHAR date", "TO_CHAR(d, 'DD/MM/YYYY')", "05/03/2026"},
        {"TO_CHAR time", "TO_CHAR(d, 'HH24:MI:SS')", "14:07:09"},
        {"TO_CHAR DDMMYY", "TO_CHAR(d, 'DDMMYY')", "050326"},
        {"TO_DATE", "TO_DATE('05/03/2026', 'DD/MM/YYYY')", "46086"},
        {"TO_DATE short numbers", "TO_DATE('5/3/2026', 'DD/MM/YYYY')", "46086"},
        {"TO_DATE other separator", "TO_DATE('05-03-2026', 'DD/MM/YYYY')", "46086"},
        {"TO_DATE of a date truncates", "TO_DATE(d, 'DD/MM/YYYY')", "46086"},
        {"TRUNC", "TRUNC(d)", "46086"},
        {"TRUNC plus almost a day", "TO_CHAR(TRUNC(d) + 0.99999, 'HH24:MI:SS')", "23:59:59"},
        {"next day same time", "TO_CHAR(d + 1, 'DD/MM/YYYY HH24:MI:SS')", "06/03/2026 14:07:09"},
        {"difference in days", "SELECT MAX(quando) - MIN(quando) FROM zarno.ev", "5"},
        {"BETWEEN counts the time",
         "SELECT COUNT(*) FROM zarno.ev WHERE quando BETWEEN TO_DATE('01/03/2026', 'DD/MM/YYYY') "
         "AND TO_DATE('05/03/2026', 'DD/MM/YYYY')",
         "2"},
        {"BETWEEN with the end of day",
         "SELECT COUNT(*) FROM zarno.ev WHERE quando BETWEEN TO_DATE('05/03/2026', 'DD/MM/YYYY') "
         "AND TO_DATE('05/03/2026', 'DD/MM/YYYY') + 0.99999",
         "2"},
        {"text compared with a date", "SELECT COUNT(*) FROM zarno.ev WHERE quando = '05/03/2026'", "1"},
        {"SYSDATE", "TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS')", "05/03/2026 14:07:09"},
        {"DATE literal", "DATE '2026-03-05'", "46086"},
    });
}

TEST_F(OracleDialect, sysdateIsOneValuePerStatement)
{
    // Each INSERT ... SELECT doubles the table, from 1 to 2 to 4 rows.
    exec("INSERT INTO \"ZARNO.T\" SELECT * FROM \"ZARNO.T\"");
    exec("INSERT INTO \"ZARNO.T\" SELECT * FROM \"ZARNO.T\"");
    // Four rows give one distinct time only if SYSDATE is taken once for the whole statement.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT TO_CHAR(SYSDATE, 'HH24:MI:SS')) FROM zarno.t"), "1");
}

TEST_F(OracleDialect, analyticMinAndMaxOnEveryRow)
{
    exec("CREATE TABLE \"ZARNO.LOTE\" (NUMERO INTEGER, VALIDADE DATE)");
    exec("INSERT INTO \"ZARNO.LOTE\" VALUES (1, 46090), (2, NULL), (3, 46080), (4, 46100)");
    // The WHERE drops row 4 (46100), so the window sees 46090, NULL and 46080. The NULL is
    // skipped, which gives 46080 and 46090 on all three rows, row 2 included.
    const auto r = run("SELECT numero, MIN(validade) OVER () menor, MAX(validade) OVER () maior "
                       "FROM zarno.lote WHERE numero < 4 ORDER BY numero");
    ASSERT_EQ(r.rows.size(), 3u);
    for (const auto& row : r.rows) {
        EXPECT_EQ(row[1], "46080");
        EXPECT_EQ(row[2], "46090");
    }
    // The analytic MIN and MAX keep the date type of VALIDADE.
    EXPECT_EQ(r.hints[1], FieldType::DateTime);
    EXPECT_EQ(r.hints[2], FieldType::DateTime);
}

TEST_F(OracleDialect, likeIsCaseSensitive)
{
    expectValues({
        {"case differs", "CASE WHEN 'a' LIKE 'A' THEN 1 ELSE 0 END", "0"},
        {"percent and underscore", "CASE WHEN 'Picanha' LIKE 'P_c%a' THEN 1 ELSE 0 END", "1"},
        {"asterisks are plain", "CASE WHEN '*BDE*LANGUAGE' LIKE '*BDE*%' THEN 1 ELSE 0 END", "1"},
        {"escape", "CASE WHEN '10%' LIKE '10\\%' ESCAPE '\\' THEN 1 ELSE 0 END", "1"},
        {"NOT LIKE", "CASE WHEN 'abc' NOT LIKE 'a%' THEN 1 ELSE 0 END", "0"},
    });
}

TEST_F(OracleDialect, nullsSortAsTheLargestValue)
{
    exec("CREATE TABLE \"ZARNO.S\" (V INTEGER)");
    exec("INSERT INTO \"ZARNO.S\" VALUES (2), (NULL), (1)");
    // NULL sorts last when ascending and first when descending, and NULLS FIRST moves it to the
    // front of an ascending order.
    EXPECT_EQ(column("SELECT v FROM zarno.s ORDER BY v"), (std::vector<std::string>{"1", "2", "NULL"}));
    EXPECT_EQ(column("SELECT v FROM zarno.s ORDER BY v DESC"), (std::vector<std::string>{"NULL", "2", "1"}));
    EXPECT_EQ(column("SELECT v FROM zarno.s ORDER BY v NULLS FIRST"),
              (std::vector<std::string>{"NULL", "1", "2"}));
}

TEST_F(OracleDialect, reportedColumnNames)
{
    const auto r = run("SELECT k \"Romaneio\", c Observacao, X.Observacao2, t.* FROM zarno.t t "
                       "CROSS JOIN (SELECT 1 observacao2 FROM dual) x");
    // Unquoted aliases and columns come back upper case, so Observacao becomes OBSERVACAO, while a
    // quoted alias keeps its case. t.* expands to ZARNO.T's columns in table order.
    EXPECT_EQ(r.names,
              (std::vector<std::string>{"Romaneio", "OBSERVACAO", "OBSERVACAO2", "K", "C", "N", "D", "Z"}));
}

TEST_F(OracleDialect, quotedNamesMatchExactly)
{
    const auto r = run("SELECT x.\"Descrição_Agente\" FROM (SELECT c \"Descrição_Agente\" FROM zarno.t) x");
    EXPECT_EQ(r.names, std::vector<std::string>{"Descrição_Agente"});
    // A quoted name matches only with the same case, so the upper-case spelling of the alias
    // raises DatabaseError.
    EXPECT_THROW(run("SELECT x.\"DESCRIÇÃO_AGENTE\" FROM (SELECT c \"Descrição_Agente\" FROM zarno.t) x"),
                 zarno::db::DatabaseError);
}

TEST_F(OracleDialect, starExpandsInFromOrder)
{
    exec("CREATE TABLE \"ZARNO.A\" (X INTEGER, Y VARCHAR2(5))");
    exec("INSERT INTO \"ZARNO.A\" VALUES (1, 'um')");
    const auto r =
        run("SELECT * FROM (SELECT y \"Nome\", x FROM zarno.a) WHERE \"Nome\" LIKE 'u%' ORDER BY \"Nome\"");
    // The outer star lists the subquery's columns in select order. The quoted "Nome" keeps its
    // case and x comes back as X.
    EXPECT_EQ(r.names, (std::vector<std::string>{"Nome", "X"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], (std::vector<std::string>{"um", "1"}));
}

TEST_F(OracleDialect, resultTypes)
{
    const auto r =
        run("SELECT TRUNC(d), NVL(d, d), MAX(d), SYSDATE, TO_DATE('05/03/2026', 'DD/MM/YYYY'), d + 1, "
            "x.dd, k, n * 2, TO_CHAR(n), d "
            "FROM zarno.t, (SELECT d dd FROM zarno.t) x GROUP BY TRUNC(d), d, x.dd, k, n");
    // Hints follow the select list one for one. A date stays DateTime through TRUNC, NVL, MAX,
    // TO_DATE, adding a number and a subquery column. SYSDATE is DateTime as well. The INTEGER k
    // gives Unknown, n * 2 gives Float and TO_CHAR gives Text.
    EXPECT_EQ(r.hints, (std::vector<FieldType>{FieldType::DateTime, FieldType::DateTime, FieldType::DateTime,
                                               FieldType::DateTime, FieldType::DateTime, FieldType::DateTime,
                                               FieldType::DateTime, FieldType::Unknown, FieldType::Float,
                                               FieldType::Text, FieldType::DateTime}));
}

TEST_F(OracleDialect, dualWithAndWithoutSchema)
{
    EXPECT_EQ(scalar("SELECT dummy FROM dual"), "X");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SYS.DUAL"), "1");
    EXPECT_EQ(scalar("select 1 from DUAL d where d.dummy = 'X'"), "1");
    // Each dual has one row, so the cross join yields one row and COUNT gives 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM dual, dual"), "1")
        << "the same name twice is fine until a column is ambiguous";
    // Naming dual.dummy with two duals in FROM is ambiguous and fails already at translation.
    EXPECT_THROW(translate("SELECT dual.dummy FROM dual, dual"), zarno::db::DatabaseError);
}

TEST_F(OracleDialect, tableWithoutAliasQualifiesItsColumns)
{
    exec("CREATE TABLE \"ZARNO_FIS.EMPRESA\" (CODIGO_EMPRESA INTEGER, RAZAO_SOCIAL VARCHAR2(60))");
    exec("INSERT INTO \"ZARNO_FIS.EMPRESA\" VALUES (1, 'Frigo'), (2, 'Outra')");
    // A table given as schema.table can be qualified by its bare table name, or by schema.table as
    // in the next case.
    EXPECT_EQ(column("select razao_social from zarno_fis.empresa where empresa.codigo_empresa = 2"),
              std::vector<std::string>{"Outra"});
    EXPECT_EQ(column("SELECT RAZAO_SOCIAL FROM ZARNO_FIS.EMPRESA WHERE ZARNO_FIS.EMPRESA.CODIGO_EMPRESA = 1"),
              std::vector<std::string>{"Frigo"});
}

TEST_F(OracleDialect, rowidNamesTheRowOfATable)
{
    exec("INSERT INTO \"ZARNO.T\" VALUES (2, 'x', 6, NULL, NULL)");
    // With rows k = 1 and k = 2, ROWID reads "1" and "2" in k order.
    EXPECT_EQ(column("SELECT ROWID FROM zarno.t ORDER BY k"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(column("SELECT t.rowid r FROM zarno.t t WHERE t.k = 2"), std::vector<std::string>{"2"});
    EXPECT_EQ(scalar("SELECT c FROM zarno.t WHERE ROWID = '2'"), "x") << "compared as text";
    EXPECT_EQ(run("SELECT t.ROWID, ROWID FROM zarno.t t").names, (std::vector<std::string>{"ROWID", "ROWID"}));
    // ROWID is refused where it could name a row of more than one table, and on a subquery, which
    // has no rows of its own.
    EXPECT_THROW(translate("SELECT ROWID FROM zarno.t a, zarno.t b"), zarno::db::DatabaseError)
        << "ambiguous in a join";
    EXPECT_THROW(translate("SELECT v.ROWID FROM (SELECT k FROM zarno.t) v"), zarno::db::DatabaseError);
}

TEST_F(OracleDialect, sessionStatements)
{
    // Get_Empresa starts at 1. The SET_EMPRESA block changes what later statements on the same
    // connection read.
    EXPECT_EQ(scalar("select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual"), "1");
    run("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(7); END;");
    const auto r = run("select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual");
    EXPECT_EQ(r.names, std::vector<std::string>{"EMPRESA"});
    EXPECT_EQ(r.rows[0][0], "7");

    const auto user = run("select user \"USER\" from dual");
    EXPECT_EQ(user.names, std::vector<std::string>{"USER"});
    EXPECT_EQ(user.rows[0][0], "ANA");

    const auto now = run("SELECT SYSDATE \"Data\" FROM DUAL");
    EXPECT_EQ(now.names, std::vector<std::string>{"Data"});
    EXPECT_EQ(now.hints, std::vector<FieldType>{FieldType::DateTime});

    run("SET ROLE zarno_user IDENTIFIED BY Segredo1");
    run("SET ROLE \"Mixed\" IDENTIFIED BY \"p w\"");
    // An unquoted role name is upper-cased and a quoted one is kept as written. The password
    // reaches roleCalls without its quotes, after a slash.
    EXPECT_EQ(roleCalls, (std::vector<std::string>{"ZARNO_USER/Segredo1", "Mixed/p w"}));
}

TEST_F(OracleDialect, routineNames)
{
    struct Case
    {
        const char* oracle;
        const char* sqlite;
    };
    const std::vector<Case> cases = {
        {"SELECT ZARNO.PKG_ZARNO.GET_EMPRESA FROM dual", "\"ZARNO.PKG_ZARNO.GET_EMPRESA\"()"},
        {"SELECT zarno.permissao_empresa(1) FROM dual", "\"ZARNO.PERMISSAO_EMPRESA\"(1)"},
        {"SELECT zarno.pkg_erro.mensagem_erro(:1) mensagem FROM dual",
         "\"ZARNO.PKG_ERRO.MENSAGEM_ERRO\"(:1)"},
        {"SELECT minha_funcao(1) FROM dual", "\"ZARNO.MINHA_FUNCAO\"(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oracle);
        const auto t = translate(c.oracle);
        ASSERT_EQ(t.statements.size(), 1u);
        // Routines become calls to quoted upper-case names. A name without a schema gets ZARNO, a
        // call without parentheses gets (), and :1 is passed on. Only the presence of that call in
        // the statement is checked.
        EXPECT_NE(t.statements[0].find(c.sqlite), std::string::npos) << t.statements[0];
    }
}

TEST_F(OracleDialect, blocksBecomeOneStatementEach)
{
    exec("CREATE TABLE \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\" (ID INTEGER)");
    const auto grava = translate("BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(
        grava.statements,
        std::vector<std::string>{"SELECT \"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()"});
    // Each step of a BEGIN ... END block becomes its own statement. The routine becomes a SELECT
    // of its call, and DELETE without FROM gains FROM and the quoted table.
    const auto zera = translate("BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                "  DELETE ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    ASSERT_EQ(zera.statements.size(), 2u);
    EXPECT_EQ(zera.statements[0], "SELECT \"ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"()");
    // rfind at position 0 checks only the start of the DELETE, leaving the rest of the statement
    // free.
    EXPECT_EQ(zera.statements[1].rfind("DELETE FROM \"ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO\"", 0), 0u);
    const auto nls = translate("BEGIN ZARNO.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(nls.statements, std::vector<std::string>{"SELECT \"ZARNO.SET_NLS_PARAMETERS\"()"});
}

TEST_F(OracleDialect, dmlWithoutFromAndWithImplicitConversions)
{
    exec("CREATE TABLE \"ZARNO.ZARNO_SESSION\" (NAME VARCHAR2(100), C_VALUE VARCHAR2(4000), N_VALUE NUMBER, "
         "D_VALUE DATE)");
    // The implicit conversions store '' as NULL, '2' as the number 2 and '05/03/2026' as the date
    // serial 46086.
    run("INSERT INTO zarno.zarno_session (name, c_value, n_value, d_value) VALUES ('*BDE*LANGUAGE', '', '2', "
        "'05/03/2026')");
    run("INSERT INTO zarno.zarno_session VALUES ('*bde*X', 'x', 1, NULL)");
    // LIKE is case-sensitive, so '*bde*X' is left out here and also survives the delete below.
    const auto r = run("select * from zarno.zarno_session where name like '*BDE*%' order by n_value");
    EXPECT_EQ(r.names, (std::vector<std::string>{"NAME", "C_VALUE", "N_VALUE", "D_VALUE"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], (std::vector<std::string>{"*BDE*LANGUAGE", "NULL", "2", "46086"}));
    run("UPDATE zarno.zarno_session s SET s.c_value = 'y' WHERE s.name = '*bde*X'");
    EXPECT_EQ(scalar("SELECT c_value FROM zarno.zarno_session WHERE name = '*bde*X'"), "y");
    run("delete zarno.zarno_session where name like '*BDE*%'");
    EXPECT_EQ(column("SELECT name FROM zarno.zarno_session"), std::vector<std::string>{"*bde*X"});
}

TEST_F(OracleDialect, commentsAndMarkersAreIgnored)
{
    // Block comments, a line comment holding "(+)" and comment-only trailing lines are all dropped
    // before translation.
    EXPECT_EQ(scalar("SELECT /*PRG# 344*/ 1 -- line comment (+)\n"
                     "FROM dual\n/* Clausula WHERE */\n/* Clausula ORDER BY */"),
              "1");
}

TEST_F(OracleDialect, unionAllAndSubqueries)
{
    exec("CREATE TABLE \"ZARNO.A\" (X INTEGER)");
    exec("INSERT INTO \"ZARNO.A\" VALUES (1), (2), (3)");
    // The IN subquery keeps 2 and 3, and UNION ALL adds 9. ORDER BY 1 sorts the whole union.
    EXPECT_EQ(column("SELECT x FROM zarno.a WHERE x IN (SELECT x FROM zarno.a WHERE x > 1) "
                     "UNION ALL SELECT 9 FROM dual ORDER BY 1"),
              (std::vector<std::string>{"2", "3", "9"}));
    // EXISTS holds for x = 1 and x = 2, because each has a row x + 1. NOT IN (2) then leaves only
    // 1.
    EXPECT_EQ(column("SELECT a.x FROM zarno.a a WHERE EXISTS (SELECT 1 FROM zarno.a b WHERE b.x = a.x + 1) "
                     "AND a.x NOT IN (2) ORDER BY a.x"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(column("SELECT x FROM zarno.a MINUS SELECT 2 FROM dual"), (std::vector<std::string>{"1", "3"}));
}

} // namespace
