// The dialect's SQL functions against the frozen copy of their earlier, slower form
// (reference/ReferenceFunctions): every function runs over every combination of a table of
// awkward arguments through both, and the two must agree byte for byte on the value, its SQLite
// type and the error text. Multi-row runs check the per-statement caches: a constant format over
// many rows, and a format that changes from row to row. Inputs whose answer changed on purpose
// since then (whole numbers beyond 15 digits keep their digits, a day the month lacks is ORA-01839,
// the Q element and date units other than the day) are left out here and checked against
// Oracle's answers in OracleRulesTest.

#include "platform/db/oracle/OracleFunctions.h"
#include "reference/ReferenceFunctions.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Domain = std::vector<std::string>;

// SQL literals. Texts include blanks, '' (NULL for Oracle), multi-byte UTF-8, a text that is not
// valid UTF-8, numbers written as text and numbers of every storage class.
const Domain kTexts = {
    "NULL",
    "''",
    "' '",
    "'  ab  '",
    "'abc'",
    "'ABCD'",
    "'0012'",
    "'000'",
    "'aaa'",
    "'a%b_c'",
    "'ção'",
    "'Ünïcödé ÀÉ'",
    "'日本語テキスト'",
    "'ØØØØ'",
    "'ß straße'",
    "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'",
    "'12.50'",
    "' 7 '",
    "'-0.5'",
    "'1e3'",
    "CAST(x'80616263' AS TEXT)",
    "CAST(x'61C3' AS TEXT)",
    "0",
    "123",
    "-12",
    "0.5",
    "-0.5",
    "2.5",
    "1e20",
    "1.0e-7",
    "123.456"};

const Domain kNumbers = {
    "NULL", "0",    "1",    "-1",     "2",       "3",    "-2",      "15",    "0.5",
    "2.5",  "-2.5", "4.7",  "-4.7",   "1e9",     "40",   "32768",   "'3'",   "' 2 '",
    "'x'",  "''",   "1e18", "2.0005", "-0.0005", "0.15", "999.995", "1e-20", "123456789012.345"};

const Domain kPlaces = {"NULL", "-2", "-1", "0", "1", "2", "3", "15", "20", "2.7", "'1'"};

const Domain kNumberFormats = {
    "'09'",   "'999999'",  "'0000'",  "'FM999G990D00'", "'S9999'", "'9,999.99'",
    "'99.9'", "'FM0.000'", "'D99'",   "'9G999'",        "''",      "NULL",
    "'XYZ'",  "'FM'",      "'990D0'", "'fm9990d00'",    "'s9'",    "'999G999G999D999'",
    "'0'",    "'.99'"};

const Domain kDateFormats = {"'DD/MM/YYYY'",
                             "'HH24:MI:SS'",
                             "'DDMMYY'",
                             "'FMDD/MM/YYYY'",
                             "'Month DD, YYYY'",
                             "'MON-YY'",
                             "'Dy DAY dy'",
                             "'DDD D'",
                             "'HH12:MI AM'",
                             "'HH:MI p.m.'",
                             "'RR RRRR YYY Y'",
                             "'\"Dia\" DD'",
                             "'\"unterminated'",
                             "'XX'",
                             "NULL",
                             "''",
                             "'YYYY-MM-DD\"T\"HH24:MI:SS'",
                             "'fmMonth fmDD'",
                             "'month mon'",
                             "'DD.MM;YY'"};

const Domain kDates = {
    "NULL", "0",       "46086.588298611", "46086",   "46086.99999", "46086.999999999", "-1",
    "1",    "2958465", "36525.5",         "'46086'", "'x'",         "45000.25",        "60",
    "61",   "46081.75"};

const Domain kDateTexts = {
    "'05/03/2026'",  "'5/3/2026'",   "'05-03-2026'",   "'32/01/2026'",          "'2026'",
    "'x'",           "''",           "NULL",           "'05/03/2026 14:07:09'", "46086.5",
    "'MAR 05 2026'", "'12:30 PM'",   "'29/02/2024'",

    "'05/03/26'",    "'05/13/2026'", "' 05/03/2026 '", "'05/03/2026 25:00:00'"};

const Domain kDateTextFormats = {"'DD/MM/YYYY'",
                                 "'DD/MM/YYYY HH24:MI:SS'",
                                 "'MON DD YYYY'",
                                 "'HH:MI AM'",
                                 "'YYYY'",
                                 "'RR'",
                                 "'DD/MM/RR'",
                                 "NULL",
                                 "'DD/MM/RRRR'",
                                 "'DD/MM/YY'",
                                 "'Q'"};

const Domain kTrimSets = {"' '", "'0'", "'ab'", "'a'", "'Ø'", "NULL", "''", "'日本'"};
const Domain kPadWidths = {"0", "1", "3", "6", "20", "-1", "NULL", "2.9", "40000", "'4'"};
const Domain kFills = {"'0'", "' '", "'ab'", "'Ø'", "NULL", "''", "0", "'日本'"};
const Domain kSought = {"'a'", "'b'", "'ab'", "'ØØ'", "''", "NULL", "'aa'", "'ç'", "0"};
const Domain kStarts = {"1", "2", "-1", "-3", "0", "100", "NULL", "-100"};
const Domain kOccurrences = {"1", "2", "0", "NULL"};
const Domain kPatterns = {"'a%'",    "'%b%'",  "'a_c'", "'%'",     "'_'",   "''",      "NULL",
                          "'a\\%b'", "'ção%'", "'%%x'", "'%\\_c'", "'日%'", "'a\\\\'", "'%a'"};
const Domain kEscapes = {"'\\'", "''", "NULL", "'ab'"};
const Domain kDateUnits = {"'DD'", "'dd'", "'DDD'", "'J'", "'XX'", "NULL"};

class FunctionRewrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_TRUE(zarno::db::oracle::OracleFunctions::install(m_db));
        ASSERT_TRUE(zarno::db::oracle::reference::ReferenceFunctions::install(m_db));
    }
    void TearDown() override { sqlite3_close(m_db); }

    // The outcome of a statement as text: every row as type and value, or the error message.
    std::string outcome(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "prepare: " + std::string(sqlite3_errmsg(m_db));
        std::string out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                out += cell(stmt, c) + "|";
            out += "\n";
        }
        if (rc != SQLITE_DONE)
            out += "error: " + std::string(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return out;
    }

    // Runs `pattern` with "fn" replaced by the function's new and reference names.
    void expectSame(const std::string& function, const std::string& pattern)
    {
        const std::string ours = outcome(withName(pattern, "ora_" + function));
        const std::string reference = outcome(withName(pattern, "ref_" + function));
        if (ours != reference && ++m_mismatches <= 25)
            ADD_FAILURE() << pattern << "\n  now:    " << ours << "  before: " << reference;
    }

    // Every combination of the domains as the arguments of one call.
    void expectSameOverAll(const std::string& function, const std::vector<Domain>& domains)
    {
        std::vector<std::size_t> at(domains.size(), 0);
        while (true) {
            std::string args;
            for (std::size_t i = 0; i < domains.size(); ++i)
                args += (i ? ", " : "") + domains[i][at[i]];
            expectSame(function, "SELECT fn(" + args + ")");
            std::size_t k = 0;
            while (k < domains.size() && ++at[k] == domains[k].size())
                at[k++] = 0;
            if (k == domains.size())
                break;
        }
    }

    // A table "v" with one column "x" holding the values in order.
    void fillValues(const Domain& values)
    {
        exec("DROP TABLE IF EXISTS v; CREATE TABLE v (id INTEGER PRIMARY KEY, x)");
        for (const std::string& value : values)
            exec("INSERT INTO v (x) VALUES (" + value + ")");
    }

    void exec(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), 0);
    }

    sqlite3* m_db = nullptr;
    int m_mismatches = 0;

private:
    static std::string withName(std::string pattern, const std::string& name)
    {
        for (std::size_t at; (at = pattern.find("fn(")) != std::string::npos;)
            pattern.replace(at, 2, name);
        return pattern;
    }

    static std::string cell(sqlite3_stmt* stmt, int c)
    {
        char buf[64];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL:
            return "null";
        case SQLITE_INTEGER:
            std::snprintf(buf, sizeof buf, "int %lld", static_cast<long long>(sqlite3_column_int64(stmt, c)));
            return buf;
        case SQLITE_FLOAT:
            std::snprintf(buf, sizeof buf, "real %.17g", sqlite3_column_double(stmt, c));
            return buf;
        default:
            return "text '" +
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))) +
                   "'";
        }
    }
};

TEST_F(FunctionRewrite, characterFunctions)
{
    expectSameOverAll("substr", {kTexts, kNumbers});
    expectSameOverAll("substr", {kTexts, kStarts, kPadWidths});
    expectSameOverAll("length", {kTexts});
    expectSameOverAll("trim", {kTexts});
    expectSameOverAll("trim", {kTexts, kTrimSets});
    expectSameOverAll("ltrim", {kTexts});
    expectSameOverAll("ltrim", {kTexts, kTrimSets});
    expectSameOverAll("rtrim", {kTexts});
    expectSameOverAll("rtrim", {kTexts, kTrimSets});
    expectSameOverAll("lpad", {kTexts, kPadWidths});
    expectSameOverAll("lpad", {kTexts, kPadWidths, kFills});
    expectSameOverAll("rpad", {kTexts, kPadWidths, kFills});
    expectSameOverAll("upper", {kTexts});
    expectSameOverAll("lower", {kTexts});
    expectSameOverAll("instr", {kTexts, kSought});
    expectSameOverAll("instr", {kTexts, kSought, kStarts, kOccurrences});
    expectSameOverAll("replace", {kTexts, kSought});
    expectSameOverAll("replace", {kTexts, kSought, kFills});
    expectSameOverAll("like", {kTexts, kPatterns});
    expectSameOverAll("like", {kTexts, kPatterns, kEscapes});
    expectSameOverAll("text", {kTexts});
    expectSame("concat", "SELECT fn()");
    expectSameOverAll("concat", {kTexts});
    expectSameOverAll("concat", {kTexts, kTexts});
    expectSameOverAll("concat", {kFills, kTexts, kFills});
    expectSameOverAll("concat", {kDates, kTrimSets, kNumbers, kFills});
}

TEST_F(FunctionRewrite, numberFunctions)
{
    expectSameOverAll("number", {kTexts});
    expectSameOverAll("number", {kNumbers});
    expectSameOverAll("round", {kNumbers});
    expectSameOverAll("round", {kNumbers, kPlaces});
    expectSameOverAll("round", {kTexts, kPlaces});
    expectSameOverAll("trunc", {kNumbers});
    expectSameOverAll("trunc", {kNumbers, kPlaces});
    expectSameOverAll("mod", {kNumbers, kNumbers});
    expectSameOverAll("char_number", {kNumbers});
    expectSameOverAll("char_number", {kTexts});
    expectSameOverAll("char_number", {kNumbers, kNumberFormats});
    expectSameOverAll("char_number", {kTexts, kNumberFormats});
}

TEST_F(FunctionRewrite, dateFunctions)
{
    expectSameOverAll("date_text", {kDates});
    expectSameOverAll("whole_seconds", {kDates});
    expectSameOverAll("char_date", {kDates});
    expectSameOverAll("char_date", {kDates, kDateFormats});
    expectSameOverAll("round_date", {kDates});
    expectSameOverAll("round_date", {kDates, kDateUnits});
    expectSameOverAll("trunc_date", {kDates, kDateUnits});
    expectSameOverAll("to_date", {kDateTexts});
    expectSameOverAll("to_date", {kDateTexts, kDateTextFormats});
    expectSameOverAll("to_date", {kDates, kDateTextFormats});
}

// The session's date format is read at every call: changing it between statements changes the
// next statement's text, and an invalid format is refused without replacing the current one.
TEST_F(FunctionRewrite, sessionDateFormat)
{
    for (const char* format : {"'YYYY-MM-DD HH24:MI:SS'", "'XX'", "'FMDD/MM/YYYY'", "NULL", "'DD/MM/YYYY'"}) {
        const std::string setting = std::string("SELECT fn('NLS_DATE_FORMAT', ") + format + ")";
        expectSame("set_nls", setting);
        expectSameOverAll("date_text", {kDates});
        expectSameOverAll("char_date", {kDates});
        expectSameOverAll("to_date", {kDates});
        expectSameOverAll("concat", {kTexts, kDates});
    }
    expectSame("set_nls", "SELECT fn('NLS_LANGUAGE', 'x')");
}

// A constant format over many rows (what a report statement does), then a format that changes
// on every row: a kept, parsed format must never be used for another format text.
TEST_F(FunctionRewrite, formatsOverManyRows)
{
    fillValues(kNumbers);
    for (const std::string& format : kNumberFormats)
        expectSame("char_number", "SELECT fn(x, " + format + ") FROM v ORDER BY id");
    fillValues(kDates);
    for (const std::string& format : kDateFormats)
        expectSame("char_date", "SELECT fn(x, " + format + ") FROM v ORDER BY id");
    for (const std::string& pattern : kPatterns)
        expectSame("like", "SELECT fn(x, " + pattern + ") FROM v ORDER BY id");

    exec("CREATE TABLE f (id INTEGER PRIMARY KEY, fmt)");
    for (const char* format : {"'09'", "'FM999G990D00'", "'DD/MM/YYYY'", "'S9999'", "'HH24:MI:SS'", "'0000'",
                               "'Month DD'", "'9,999.99'", "'DDMMYY'"})
        exec(std::string("INSERT INTO f (fmt) VALUES (") + format + ")");
    fillValues({"46086.588298611", "0", "1", "-1", "2.5", "1234", "-0.5", "36525.5"});
    expectSame("char_number",
               "SELECT fn(v.x, f.fmt) FROM v, f WHERE f.fmt NOT LIKE '%D%M%' AND f.fmt NOT LIKE '%H%' "
               "AND f.fmt NOT LIKE 'Month%' ORDER BY v.id, f.id");
    expectSame("char_date", "SELECT fn(v.x, f.fmt) FROM v, f WHERE f.fmt GLOB '*[DHM]*' AND f.fmt NOT GLOB "
                            "'*9*' AND f.fmt <> '0000' ORDER BY v.id, f.id");
    expectSame("like", "SELECT fn(f.fmt, v.x || '%') FROM v, f ORDER BY v.id, f.id");
}

} // namespace
