// Oracle's rules where a plain SQLite answer would be silently wrong: run-time errors Oracle
// raises, large whole numbers, blank-padded literal comparison and the date functions. Each case
// carries the answer Oracle documents; "ORA-nnnnn" means the statement fails with that error.

#include "DialectFixture.h"

namespace {

// One rule check: a label for failure messages, the statement, and the expected outcome in the
// form outcome() produces.
struct RuleCase
{
    const char* name;
    const char* sql;      // a whole statement
    const char* expected; // the rows as "a|b;c|d", or the Oracle error code
};

// The tables are created with quoted names of the form "ZARNO.NAME", and statements reach them as
// zarno.caixa and so on.
class OracleRules : public DialectFixture
{
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        exec("CREATE TABLE \"ZARNO.CAIXA\" (ID INTEGER, NUMERO VARCHAR2(20), CODIGO NUMBER, PESO NUMBER)");
        // The 18-digit code is stored both as text and as NUMBER so the large-number cases can
        // compare the two. Row 2 has weight 0 for the division cases and a text number with
        // leading zeros.
        exec("INSERT INTO \"ZARNO.CAIXA\" VALUES (1, '123456789012345678', 123456789012345678, 10.5),"
             " (2, '000000000000000001', 1, 0)");
        // The same lot weighed twice: 0.1 + 0.2 and 0 + 0.3 are one amount to Oracle.
        exec("CREATE TABLE \"ZARNO.PESAGEM\" (LOTE INTEGER, TARA NUMBER, PESO NUMBER)");
        // As doubles, 0.1 + 0.2 and 0.3 differ in the last bit, and the decimal cases below depend
        // on that difference.
        exec("INSERT INTO \"ZARNO.PESAGEM\" VALUES (7, 0.1, 0.2), (7, 0, 0.3)");
        exec("CREATE TABLE \"ZARNO.T\" (K INTEGER, C VARCHAR2(10), N NUMBER, D DATE)");
        // D holds day counts 46086 and 46087, one day apart; the type-mismatch cases use it as the
        // date column.
        exec("INSERT INTO \"ZARNO.T\" VALUES (1, 'x', 2.5, 46086), (2, 'y', 0.1, 46087)");
    }

    // The rows of a statement as "a|b;c|d", or the first Oracle error code of its failure.
    std::string outcome(const std::string& sql)
    {
        // Any exception becomes the outcome rather than a test failure, so cases expecting an
        // error and cases expecting rows share one comparison.
        try {
            std::string out;
            for (const auto& row : run(sql).rows) {
                // Rows are joined by ; and columns by |, so a result with no rows is the empty
                // string, which is how the cases expect it.
                if (!out.empty())
                    out += ";";
                for (std::size_t c = 0; c < row.size(); ++c)
                    out += (c ? "|" : "") + row[c];
            }
            return out;
        } catch (const std::exception& e) {
            const std::string message = e.what();
            // Only ORA- plus five digits is kept (nine characters), so the message wording does
            // not matter. A message with no code is returned whole, and the ROWNUM checks rely on
            // this.
            const auto at = message.find("ORA-");
            return at == std::string::npos ? message : message.substr(at, 9);
        }
    }

    // Cases run in list order and continue after a failure, so a session setting changed by an
    // earlier case applies to the later ones.
    void expectOutcomes(const std::vector<RuleCase>& cases)
    {
        for (const RuleCase& c : cases)
            EXPECT_EQ(outcome(c.sql), c.expected) << c.name << "\n" << c.sql;
    }
};

// Errors are raised only for rows actually evaluated: 1 / 0 under a false WHERE returns no rows,
// and a NULL divisor gives NULL. A scalar subquery may yield one row or none (NULL), but two rows
// fail with ORA-01427, both in the select list and in a comparison.
TEST_F(OracleRules, runTimeErrors)
{
    expectOutcomes({
        {"division by zero", "SELECT 1 / 0 FROM dual", "ORA-01476"},
        {"division by a zero column", "SELECT 10 / peso FROM zarno.caixa WHERE id = 2", "ORA-01476"},
        {"division by zero never reached", "SELECT 1 / 0 FROM dual WHERE 1 = 0", ""},
        {"division by NULL", "SELECT 1 / NULL FROM dual", "NULL"},
        {"division", "SELECT 21 / peso FROM zarno.caixa WHERE id = 1", "2"},
        {"scalar subquery of two rows", "SELECT (SELECT id FROM zarno.caixa) FROM dual", "ORA-01427"},
        {"scalar subquery of one row", "SELECT (SELECT id FROM zarno.caixa WHERE peso > 0) FROM dual", "1"},
        {"scalar subquery of no row", "SELECT (SELECT id FROM zarno.caixa WHERE peso < 0) FROM dual", "NULL"},
        {"correlated scalar subquery",
         "SELECT c.id, (SELECT d.numero FROM zarno.caixa d WHERE d.id = c.id) FROM zarno.caixa c ORDER BY "
         "c.id",
         "1|123456789012345678;2|000000000000000001"},
        {"scalar subquery compared", "SELECT 1 FROM dual WHERE 1 = (SELECT id FROM zarno.caixa)",
         "ORA-01427"},
    });
}

// Two literals compare as if the shorter one were padded with blanks, so trailing blanks affect
// neither equality nor ordering ('a ' < 'a' is false). Leading blanks still count, and a VARCHAR2
// column compared with a literal gets no padding.
TEST_F(OracleRules, textLiteralsCompareWithBlanksPadded)
{
    expectOutcomes({
        {"trailing blanks", "SELECT 1 FROM dual WHERE 'a' = 'a  '", "1"},
        {"trailing blanks unequal", "SELECT 1 FROM dual WHERE 'a' <> 'a '", ""},
        {"ordering ignores them", "SELECT 1 FROM dual WHERE 'a ' < 'a'", ""},
        {"leading blanks count", "SELECT 1 FROM dual WHERE ' a' = 'a'", ""},
        {"a column is not padded", "SELECT 1 FROM zarno.caixa WHERE numero = '000000000000000001 '", ""},
    });
}

// NUMBER keeps 38 digits; a double only 15 to 17. Whole numbers stored as integers or written as
// text keep every digit (18-digit box numbers).
TEST_F(OracleRules, largeWholeNumbersKeepTheirDigits)
{
    // Row 1's code has 18 digits, more than a double holds exactly, and TO_CHAR, concatenation,
    // LPAD, a format model and TO_NUMBER must all give back every digit. The count of 2 shows text
    // and number compare equal on both rows, including '000000000000000001' = 1. The format-model
    // result has a blank in front for the sign.
    expectOutcomes({
        {"integer as text", "SELECT TO_CHAR(codigo) FROM zarno.caixa WHERE id = 1", "123456789012345678"},
        {"integer concatenated", "SELECT 'C=' || codigo FROM zarno.caixa WHERE id = 1",
         "C=123456789012345678"},
        {"integer padded", "SELECT LPAD(codigo, 20, '0') FROM zarno.caixa WHERE id = 1",
         "00123456789012345678"},
        {"integer with a format",
         "SELECT TO_CHAR(codigo, '000000000000000000000') FROM zarno.caixa WHERE id = 1",
         " 000123456789012345678"},
        {"text to number", "SELECT TO_NUMBER(numero) FROM zarno.caixa WHERE id = 1", "123456789012345678"},
        {"text to number and back", "SELECT TO_CHAR(TO_NUMBER(numero)) FROM zarno.caixa WHERE id = 1",
         "123456789012345678"},
        {"text compared with the number", "SELECT COUNT(*) FROM zarno.caixa WHERE numero = codigo", "2"},
        {"leading zeros dropped", "SELECT TO_NUMBER(numero) FROM zarno.caixa WHERE id = 2", "1"},
        {"negative", "SELECT TO_NUMBER(' -123456789012345678 ') FROM dual", "-123456789012345678"},
    });
}

// NUMBER is decimal: computed amounts are compared, grouped, made DISTINCT and returned as the
// decimal they stand for (15 significant digits).
TEST_F(OracleRules, computedNumbersAreDecimal)
{
    // DISTINCT and GROUP BY must fold both lot 7 rows into one, so the sum over distinct rows is
    // 0.3, while summing every row gives 0.6. The last case checks that the stored 0.1 is still
    // matched exactly as written.
    expectOutcomes({
        {"compared", "SELECT 1 FROM dual WHERE 0.1 + 0.2 = 0.3", "1"},
        {"compared in BETWEEN", "SELECT 1 FROM dual WHERE 0.3 BETWEEN 0.1 + 0.2 AND 0.3", "1"},
        {"DISTINCT", "SELECT COUNT(*) FROM (SELECT DISTINCT lote, tara + peso FROM zarno.pesagem)", "1"},
        {"a lot counted once",
         "SELECT SUM(pb) FROM (SELECT DISTINCT lote, tara + peso pb FROM zarno.pesagem)", "0.3"},
        {"GROUP BY", "SELECT COUNT(*) FROM (SELECT tara + peso FROM zarno.pesagem GROUP BY tara + peso)",
         "1"},
        {"returned", "SELECT COUNT(*) FROM (SELECT tara + peso s FROM zarno.pesagem) x WHERE x.s = 0.3", "2"},
        {"a sum returned",
         "SELECT COUNT(*) FROM (SELECT SUM(tara + peso) s FROM zarno.pesagem) x WHERE x.s = 0.6", "1"},
        {"stored values untouched", "SELECT COUNT(*) FROM zarno.pesagem WHERE tara = 0.1", "1"},
    });
}

// Statements Oracle refuses are refused here too; valid ones built the same way still run.
TEST_F(OracleRules, statementsOracleRefuses)
{
    // Every selected column must be grouped or built only from grouped expressions, constants or
    // binds; a qualified, differently cased or parenthesised form of a grouped expression still
    // counts. UNION and CASE branches must agree in type, with NULL and binds fitting any type.
    // Quoted identifiers match only in their exact case, for columns, tables and schemas alike.
    expectOutcomes({
        {"selected column not grouped", "SELECT k, c FROM zarno.t GROUP BY k", "ORA-00979"},
        {"column beside an aggregate", "SELECT c, COUNT(*) FROM zarno.t GROUP BY k", "ORA-00979"},
        {"built from grouped columns",
         "SELECT k + 1, UPPER(c) || '!', SUM(n) FROM zarno.t GROUP BY k, c ORDER BY 1", "2|X!|2.5;3|Y!|0.1"},
        {"qualified and unqualified", "SELECT t.k, MAX(c) FROM zarno.t t GROUP BY k ORDER BY 1", "1|x;2|y"},
        {"same expression", "SELECT K+1 FROM zarno.t GROUP BY (k + 1) ORDER BY 1", "2;3"},
        {"constants and binds", "SELECT :p, 'a', COUNT(*) FROM zarno.t GROUP BY k", "NULL|a|1;NULL|a|1"},
        {"grouped CASE",
         "SELECT CASE WHEN k = 1 THEN c END, COUNT(*) FROM zarno.t "
         "GROUP BY CASE WHEN K = 1 THEN C END ORDER BY 2, 1",
         "x|1;NULL|1"},
        {"UNION of number and text", "SELECT k FROM zarno.t UNION SELECT c FROM zarno.t", "ORA-01790"},
        {"UNION of date and text", "SELECT d FROM zarno.t UNION ALL SELECT c FROM zarno.t", "ORA-01790"},
        {"UNION of integer and number",
         "SELECT k FROM zarno.t WHERE k = 1 UNION SELECT n FROM zarno.t WHERE k = 1", "1;2.5"},
        {"UNION with NULL", "SELECT NULL FROM dual UNION ALL SELECT c FROM zarno.t WHERE k = 1", "NULL;x"},
        {"CASE of text and number", "SELECT CASE WHEN k = 1 THEN 'a' ELSE 1 END FROM zarno.t", "ORA-00932"},
        {"CASE of date and number", "SELECT CASE k WHEN 1 THEN d ELSE n END FROM zarno.t", "ORA-00932"},
        {"CASE with NULL", "SELECT CASE WHEN k = 1 THEN c ELSE NULL END FROM zarno.t ORDER BY k", "x;NULL"},
        {"CASE with a bind", "SELECT CASE WHEN k = 1 THEN :p ELSE 1 END FROM zarno.t ORDER BY k", "NULL;1"},
        {"DECODE converts", "SELECT DECODE(k, 1, 'a', 2) FROM zarno.t ORDER BY k", "a;2"},
        {"quoted name in another case", "SELECT \"c\" FROM zarno.t", "ORA-00904"},
        {"qualified quoted name", "SELECT t.\"c\" FROM zarno.t t", "ORA-00904"},
        {"quoted name in its case", "SELECT \"C\" FROM zarno.t WHERE k = 1", "x"},
        {"quoted table in another case", "SELECT k FROM zarno.\"t\"", "ORA-00942"},
        {"quoted schema in another case", "SELECT k FROM \"zarno\".t", "ORA-00942"},
        {"quoted table in its case", "SELECT k FROM \"ZARNO\".\"T\" WHERE k = 1", "1"},
    });
}

// NUMBER(p, s), NUMBER(p) and INTEGER round half away from zero to their scale, so -2.5 becomes
// -3. Text that is not a number fails with ORA-01722, casts between numbers and dates fail with
// ORA-00932, and a date cast to text gives 05/03/2026 with no time.
TEST_F(OracleRules, castToNumberTextAndDate)
{
    expectOutcomes({
        {"text to NUMBER", "SELECT CAST('12.5' AS NUMBER) FROM dual", "12.5"},
        {"NUMBER(p, s) rounds to the scale", "SELECT CAST(2.567 AS NUMBER(10, 2)) FROM dual", "2.57"},
        {"NUMBER(p) rounds to a whole number", "SELECT CAST(2.5 AS NUMBER(5)) FROM dual", "3"},
        {"INTEGER", "SELECT CAST(-2.5 AS INTEGER) FROM dual", "-3"},
        {"text that is no number", "SELECT CAST('12a' AS NUMBER) FROM dual", "ORA-01722"},
        {"number to VARCHAR2", "SELECT CAST(7 AS VARCHAR2(10)) || 'x' FROM dual", "7x"},
        {"fraction to VARCHAR2", "SELECT CAST(0.5 AS VARCHAR2(10)) FROM dual", ".5"},
        {"date to VARCHAR2", "SELECT CAST(TO_DATE('05/03/2026', 'DD/MM/YYYY') AS VARCHAR2(10)) FROM dual",
         "05/03/2026"},
        {"text to DATE", "SELECT TO_CHAR(CAST('05/03/2026' AS DATE), 'DD/MM/YYYY HH24:MI') FROM dual",
         "05/03/2026 00:00"},
        {"number to DATE", "SELECT CAST(1 AS DATE) FROM dual", "ORA-00932"},
        {"date to NUMBER", "SELECT CAST(TO_DATE('05/03/2026', 'DD/MM/YYYY') AS NUMBER) FROM dual",
         "ORA-00932"},
    });
}

// The cases share one session. After NLS_NUMERIC_CHARACTERS = ',.', D and G mean comma and point,
// so '1.234,56' reads where it failed before, while a literal , or . in a model keeps its meaning.
// An accepted ALTER SESSION reads as NULL; identical characters, an unreadable date format and an
// unknown setting are refused.
TEST_F(OracleRules, sessionSettingsAndNumberFormats)
{
    expectOutcomes({
        {"group and decimal", "SELECT TO_NUMBER('1,234.56', '9G999D99') FROM dual", "1234.56"},
        {"literal comma and point", "SELECT TO_NUMBER('1,234.5', '9,999.9') FROM dual", "1234.5"},
        {"whole number", "SELECT TO_NUMBER('-1,234', '9G999') FROM dual", "-1234"},
        {"other decimal character", "SELECT TO_NUMBER('1.234,56', '9G999D99') FROM dual", "ORA-01722"},
        {"bad format", "SELECT TO_NUMBER('1', 'XYZ') FROM dual", "ORA-01481"},
        {"comma decimals", "ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.'", "NULL"},
        {"read with comma decimals", "SELECT TO_NUMBER('1.234,56', '9G999D99') FROM dual", "1234.56"},
        {"written with comma decimals", "SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM dual", "1.234,50"},
        {"literal characters stay", "SELECT TO_CHAR(1234.5, '9,990.00') FROM dual", " 1,234.50"},
        {"same characters refused", "ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '..'", "ORA-12705"},
        {"date format", "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'", "NULL"},
        {"date printed in it", "SELECT 'D=' || TO_DATE('05/03/2026', 'DD/MM/YYYY') FROM dual",
         "D=2026-03-05"},
        {"date read in it", "SELECT TO_CHAR(TO_DATE('2026-03-05'), 'DD/MM/YYYY') FROM dual", "05/03/2026"},
        {"bad date format", "ALTER SESSION SET NLS_DATE_FORMAT = 'XX'", "ORA-01821"},
        {"unknown setting", "ALTER SESSION SET TIME_ZONE = '-03:00'", "ORA-00922"},
    });
}

// ROWNUM numbers the rows WHERE keeps, before any sorting of the same block.
TEST_F(OracleRules, rownumFiltersBeforeSorting)
{
    // The key is written N while the statement uses :n, and the bind still resolves.
    binds["N"] = 1;
    // ROWNUM numbers, from 1, only the rows the rest of WHERE keeps. So < 1 and = 2 never match,
    // because the first candidate is always numbered 1 and is then dropped; k = 2 AND ROWNUM = 1
    // returns row 2. Sorting must happen in a subquery before the outer block counts.
    expectOutcomes({
        {"first rows", "SELECT COUNT(*) FROM (SELECT k FROM zarno.t WHERE ROWNUM <= 1)", "1"},
        {"first row", "SELECT COUNT(*) FROM (SELECT k FROM zarno.t WHERE rownum = 1)", "1"},
        {"written the other way", "SELECT COUNT(*) FROM (SELECT k FROM zarno.t WHERE 1 >= ROWNUM AND k > 0)",
         "1"},
        {"less than", "SELECT COUNT(*) FROM (SELECT k FROM zarno.t WHERE ROWNUM < 3)", "2"},
        {"a bound count", "SELECT COUNT(*) FROM (SELECT k FROM zarno.t WHERE ROWNUM <= :n)", "1"},
        {"never below one", "SELECT k FROM zarno.t WHERE ROWNUM < 1", ""},
        {"never the second alone", "SELECT k FROM zarno.t WHERE ROWNUM = 2", ""},
        {"after the filter", "SELECT k FROM zarno.t WHERE k = 2 AND ROWNUM = 1", "2"},
        {"sorted inside, counted outside",
         "SELECT k FROM (SELECT k FROM zarno.t ORDER BY k DESC) WHERE ROWNUM = 1", "2"},
    });
    // Each of these is expected to yield a message naming ROWNUM: ROWNUM with ORDER BY in the same
    // block, under an aggregate, in the select list, and in > or inside OR.
    for (const char* refused :
         {"SELECT k FROM zarno.t WHERE ROWNUM <= 1 ORDER BY k DESC",
          "SELECT COUNT(*) FROM zarno.t WHERE ROWNUM <= 1", "SELECT ROWNUM FROM zarno.t",
          "SELECT k FROM zarno.t WHERE ROWNUM > 1 OR k = 1"})
        EXPECT_NE(outcome(refused).find("ROWNUM"), std::string::npos) << refused;
}

// Dates print as DD/MM/YYYY HH24:MI:SS here.
TEST_F(OracleRules, dateFunctions)
{
    // The base date, a Thursday afternoon, 05/03/2026 14:07:09.
    const std::string d = "TO_DATE('05/03/2026 14:07:09', 'DD/MM/YYYY HH24:MI:SS')";
    // shown prints a date with its time, so the time a function keeps or drops is visible; on
    // builds a midnight date.
    auto shown = [](const std::string& date) {
        return "SELECT TO_CHAR(" + date + ", 'DD/MM/YYYY HH24:MI:SS') FROM dual";
    };
    auto on = [](const char* text) { return "TO_DATE('" + std::string(text) + "', 'DD/MM/YYYY')"; };
    // ADD_MONTHS clamps to the target month's last day (31/01 + 1 gives 28/02) and keeps a
    // month-end at month-end (28/02/2025 + 1 gives 31/03); 30/04 + 1.9 gives 31/05, so the count
    // is cut to 1. MONTHS_BETWEEN is whole when the days match or both are month-ends, otherwise
    // it counts 31-day months. So 02/02 against 01/01 is 1 + 1/31 = 1.032258065, and d against
    // 04/03 is (1 + 50829/86400) / 31.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {shown("ADD_MONTHS(" + d + ", 1)"), "05/04/2026 14:07:09"},
        {shown("ADD_MONTHS(" + d + ", -3)"), "05/12/2025 14:07:09"},
        {shown("ADD_MONTHS(" + on("31/01/2026") + ", 1)"), "28/02/2026 00:00:00"},
        {shown("ADD_MONTHS(" + on("29/02/2024") + ", 12)"), "28/02/2025 00:00:00"},
        {shown("ADD_MONTHS(" + on("28/02/2025") + ", 1)"), "31/03/2025 00:00:00"}, // last day stays last
        {shown("ADD_MONTHS(" + on("30/04/2026") + ", 1.9)"), "31/05/2026 00:00:00"},
        {shown("LAST_DAY(" + on("05/02/2024") + ")"), "29/02/2024 00:00:00"},
        {shown("LAST_DAY(" + d + ")"), "31/03/2026 14:07:09"},
        {"SELECT MONTHS_BETWEEN(" + on("02/02/1995") + ", " + on("01/01/1995") + ") FROM dual",
         "1.032258065"},
        {"SELECT MONTHS_BETWEEN(" + on("31/03/2026") + ", " + on("28/02/2026") + ") FROM dual", "1"},
        {"SELECT MONTHS_BETWEEN(" + on("15/01/2026") + ", " + on("15/03/2026") + ") FROM dual", "-2"},
        {"SELECT MONTHS_BETWEEN(" + d + ", " + on("04/03/2026") + ") FROM dual", "0.05123543907"},
        {shown("TRUNC(" + d + ", 'MM')"), "01/03/2026 00:00:00"},
        {shown("TRUNC(" + d + ", 'YYYY')"), "01/01/2026 00:00:00"},
        {shown("TRUNC(" + d + ", 'year')"), "01/01/2026 00:00:00"},
        {shown("TRUNC(" + d + ", 'Q')"), "01/01/2026 00:00:00"},
        {shown("ROUND(" + d + ", 'MM')"), "01/03/2026 00:00:00"},
        {shown("ROUND(" + on("16/03/2026") + ", 'MM')"), "01/04/2026 00:00:00"},
        {shown("ROUND(" + on("01/07/2026") + ", 'YYYY')"), "01/01/2027 00:00:00"},
        {shown("ROUND(" + on("16/02/2026") + ", 'Q')"), "01/04/2026 00:00:00"},
        {shown("TRUNC(" + d + ")"), "05/03/2026 00:00:00"},
        {"SELECT TO_CHAR(" + on("01/01/2026") + ", 'IW') FROM dual", "01"}, // a Thursday
        {"SELECT TO_CHAR(" + on("01/01/2021") + ", 'IW') FROM dual", "53"}, // a Friday: last week of 2020
        {"SELECT TO_CHAR(" + on("30/12/2024") + ", 'IW') FROM dual", "01"}, // Monday of week 1 of 2025
        {"SELECT TO_CHAR(" + on("28/12/2026") + ", 'IW') FROM dual", "53"},
        {"SELECT TO_CHAR(" + d + ", 'Q') FROM dual", "1"},
        {"SELECT TO_CHAR(" + on("01/10/2026") + ", 'Q/YYYY') FROM dual", "4/2026"},
        {"SELECT ADD_MONTHS(" + on("05/03/2026") + ", 1e18) FROM dual", "ORA-01841"},
        {"SELECT ADD_MONTHS(" + on("05/03/2026") + ", -24315) FROM dual", "ORA-01841"},
        {"SELECT TO_DATE('31/02/2026', 'DD/MM/YYYY') FROM dual", "ORA-01839"},
        {"SELECT TO_DATE('29/02/2025', 'DD/MM/YYYY') FROM dual", "ORA-01839"},
        {"SELECT TO_DATE('32/01/2026', 'DD/MM/YYYY') FROM dual", "ORA-01847"},
        {"SELECT TO_DATE('00/01/2026', 'DD/MM/YYYY') FROM dual", "ORA-01847"},
    };
    // Each case is checked on its own, with the statement printed on failure.
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(outcome(sql), expected) << sql;
}

} // namespace
