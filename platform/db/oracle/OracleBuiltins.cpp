/*
 * Translates a call to a known Oracle built-in, whose arguments are already translated to SQL text
 * with a SqlType, into target SQL text and a result type. The static OracleBuiltins functions
 * classify names. translate builds a one-shot BuiltinCall that dispatches on the name, checks
 * argument counts and coerces arguments with convertTo, asTextArgument and asResultType. The
 * result is a CASE expression, an aggregate with its window text, or a call to an ora_* or plain
 * SQL function. The original Expr is consulted for how arguments were written (COUNT(*), DISTINCT,
 * a string literal as ROUND unit or TO_CHAR format). Errors are thrown as DatabaseError with ORA-
 * messages and the statement text.
 */
#include "OracleBuiltins.h"

#include "../DatabaseError.h"
#include "OracleFormat.h"

#include <cctype>
#include <set>

namespace zarno::db::oracle {

namespace {

// Holds references to the name, call, window and statement, so it must not outlive them. It owns
// m_args, which the branches rewrite in place before rendering.
class BuiltinCall
{
public:
    BuiltinCall(const std::string& name, const Expr& call, std::vector<TypedSql> args,
                const std::string& window, const std::string& statement)
        : m_name(name), m_call(call), m_args(std::move(args)), m_window(window), m_statement(statement)
    {}

    // Names no branch matches fall through to math(). Among the names in isKnown these are ABS,
    // SIGN, FLOOR, CEIL, POWER, SQRT, EXP and LN.
    TypedSql translate()
    {
        const std::string& n = m_name;
        if (n == "DECODE")
            return decode();
        if (n == "COUNT" || n == "SUM" || n == "AVG" || n == "MIN" || n == "MAX" || n == "ROW_NUMBER" ||
            n == "RANK" || n == "DENSE_RANK" || n == "LAG" || n == "LEAD")
            return aggregate();
        if (n == "NVL")
            return nvl();
        if (n == "NVL2") {
            // NVL2(a, b, c) becomes CASE WHEN a IS NOT NULL THEN b ELSE c END, with c converted to
            // b's type and the result typed as b.
            expectArgs(3, 3);
            return {"CASE WHEN " + m_args[0].text + " IS NOT NULL THEN " + m_args[1].text + " ELSE " +
                        asResultType(m_args[2], m_args[1].type).text + " END",
                    m_args[1].type};
        }
        if (n == "COALESCE")
            return coalesce();
        if (n == "GREATEST" || n == "LEAST")
            return greatestOrLeast();
        if (n == "SUBSTR")
            return textFunction("ora_substr", 2, 3, 1, SqlType::Text);
        if (n == "LENGTH")
            return textFunction("ora_length", 1, 1, 1, SqlType::Integer);
        if (n == "TRIM")
            return textFunction("ora_trim", 1, 1, 1, SqlType::Text);
        if (n == "TRIM BOTH")
            return textFunction("ora_trim", 2, 2, 2, SqlType::Text);
        if (n == "LTRIM")
            return textFunction("ora_ltrim", 1, 2, 2, SqlType::Text);
        if (n == "RTRIM")
            return textFunction("ora_rtrim", 1, 2, 2, SqlType::Text);
        if (n == "LPAD" || n == "RPAD") {
            // The pad string, argument 2, is made text here and textFunction then makes argument 0
            // text. The length, argument 1, is left as is.
            if (m_args.size() > 2)
                m_args[2] = asTextArgument(m_args[2]);
            return textFunction(n == "LPAD" ? "ora_lpad" : "ora_rpad", 2, 3, 1, SqlType::Text);
        }
        if (n == "UPPER")
            return textFunction("ora_upper", 1, 1, 1, SqlType::Text);
        if (n == "LOWER")
            return textFunction("ora_lower", 1, 1, 1, SqlType::Text);
        if (n == "INSTR")
            return textFunction("ora_instr", 2, 4, 2, SqlType::Integer);
        if (n == "REPLACE")
            return textFunction("ora_replace", 2, 3, 3, SqlType::Text);
        if (n == "ROUND" || n == "TRUNC")
            return roundOrTrunc(n == "ROUND");
        if (n == "TO_CHAR") {
            expectArgs(1, 2);
            return {toChar(), SqlType::Text};
        }
        if (n == "TO_DATE") {
            expectArgs(1, 2);
            // A numeric first argument, as in TO_DATE(n, 'YYYYMMDD'), is converted to text first.
            if (isNumeric(m_args[0].type))
                m_args[0] = convertTo(m_args[0], SqlType::Text);
            return {call("ora_to_date"), SqlType::Date};
        }
        if (n == "TO_NUMBER") {
            expectArgs(1, 2);
            // With a format, the value goes to ora_to_number as text. With one argument ora_number
            // is used.
            if (m_args.size() == 2)
                return {"ora_to_number(" + asTextArgument(m_args[0]).text + ", " + m_args[1].text + ")",
                        SqlType::Number};
            return {"ora_number(" + m_args[0].text + ")", SqlType::Number};
        }
        if (n == "ADD_MONTHS") {
            expectArgs(2, 2);
            m_args[0] = convertTo(m_args[0], SqlType::Date);
            m_args[1] = convertTo(m_args[1], SqlType::Number);
            return {call("ora_add_months"), SqlType::Date};
        }
        if (n == "LAST_DAY") {
            expectArgs(1, 1);
            m_args[0] = convertTo(m_args[0], SqlType::Date);
            return {call("ora_last_day"), SqlType::Date};
        }
        if (n == "MONTHS_BETWEEN") {
            expectArgs(2, 2);
            m_args[0] = convertTo(m_args[0], SqlType::Date);
            m_args[1] = convertTo(m_args[1], SqlType::Date);
            return {call("ora_months_between"), SqlType::Number};
        }
        if (n == "MOD") {
            expectArgs(2, 2);
            return {call("ora_mod"), SqlType::Number};
        }
        return math();
    }

private:
    // Throws a DatabaseError of category Database carrying the statement text. It never returns,
    // so checks need no early exit after calling it.
    [[noreturn]] void oracleError(const std::string& message) const
    {
        throw DatabaseError(DatabaseError::Category::Database, message, m_statement);
    }

    // Counts the translated arguments: too few gives ORA-00938 and too many ORA-00939.
    void expectArgs(std::size_t min, std::size_t max) const
    {
        if (m_args.size() < min)
            oracleError("ORA-00938: not enough arguments for function");
        if (m_args.size() > max)
            oracleError("ORA-00939: too many arguments for function");
    }

    // Renders "f(a, b)" from the current m_args, or "f()" when there are none.
    std::string call(const std::string& function) const
    {
        std::string out = function + "(";
        for (std::size_t i = 0; i < m_args.size(); ++i)
            out += (i ? ", " : "") + m_args[i].text;
        return out + ")";
    }

    // A character function whose first `textArgs` arguments are text.
    TypedSql textFunction(const char* function, std::size_t min, std::size_t max, std::size_t textArgs,
                          SqlType result)
    {
        // Only the first textArgs arguments are converted: INSTR converts the string and the
        // search, not the position and occurrence.
        expectArgs(min, max);
        for (std::size_t i = 0; i < textArgs && i < m_args.size(); ++i)
            m_args[i] = asTextArgument(m_args[i]);
        return {call(function), result};
    }

    TypedSql aggregate() const
    {
        const std::string& n = m_name;
        // COUNT(*) gives "COUNT(*)" and COUNT(DISTINCT x) gives "COUNT(DISTINCT x)". m_window is
        // appended after the closing parenthesis.
        std::string inner = m_call.starArg ? "*" : std::string(m_call.distinct ? "DISTINCT " : "");
        for (std::size_t i = 0; i < m_args.size(); ++i) {
            // A text first argument of SUM or AVG is converted to a number.
            const bool summed = (n == "SUM" || n == "AVG") && i == 0 && m_args[i].type == SqlType::Text;
            inner += (i ? ", " : "") + (summed ? convertTo(m_args[i], SqlType::Number).text : m_args[i].text);
        }
        // COUNT and the ranking functions give Integer. MIN, MAX, LAG and LEAD take the first
        // argument's type, or Unknown with none. SUM keeps Integer. Everything else is Number.
        SqlType type = SqlType::Number;
        if (n == "COUNT" || n == "ROW_NUMBER" || n == "RANK" || n == "DENSE_RANK")
            type = SqlType::Integer;
        else if (n == "MIN" || n == "MAX" || n == "LAG" || n == "LEAD")
            type = m_args.empty() ? SqlType::Unknown : m_args[0].type;
        else if (n == "SUM" && !m_args.empty() && m_args[0].type == SqlType::Integer)
            type = SqlType::Integer;
        return {n + "(" + inner + ")" + m_window, type};
    }

    TypedSql nvl() const
    {
        expectArgs(2, 2);
        const TypedSql& value = m_args[0];
        // When the first argument's type is known, the fallback is converted to it, with Integer
        // widened to Number so NVL(intcol, 0.5) keeps .5. The result keeps the first argument's
        // type. Otherwise the fallback is used unchanged and gives the type.
        const bool valueTyped = value.type != SqlType::Null && value.type != SqlType::Unknown;
        const SqlType target = value.type == SqlType::Integer ? SqlType::Number : value.type;
        const TypedSql fallback = valueTyped ? convertTo(m_args[1], target) : m_args[1];
        return {"coalesce(" + value.text + ", " + fallback.text + ")",
                valueTyped ? value.type : m_args[1].type};
    }

    TypedSql coalesce() const
    {
        expectArgs(1, 255);
        SqlType type = SqlType::Unknown;
        // The result type is that of the first argument typed neither Null nor Unknown, else
        // Unknown. A single argument is returned without a coalesce call.
        for (const TypedSql& a : m_args)
            if (type == SqlType::Unknown && a.type != SqlType::Null)
                type = a.type;
        return {m_args.size() == 1 ? m_args[0].text : call("coalesce"), type};
    }

    TypedSql greatestOrLeast()
    {
        expectArgs(1, 255);
        // Arguments after the first take its type. One argument is returned unchanged, and more
        // become a multi-argument max or min call.
        for (std::size_t i = 1; i < m_args.size(); ++i)
            m_args[i] = asResultType(m_args[i], m_args[0].type);
        if (m_args.size() == 1)
            return m_args[0];
        return {call(m_name == "GREATEST" ? "max" : "min"), m_args[0].type};
    }

    TypedSql roundOrTrunc(bool round)
    {
        expectArgs(1, 2);
        // A text unit ('MM', 'YYYY') only goes with a date: a number's places are a number.
        const bool unitGiven = m_call.args.size() > 1 && m_call.args[1]->kind == Expr::Kind::Literal &&
                               m_call.args[1]->literalKind == Expr::LiteralKind::String;
        if (m_args[0].type == SqlType::Date || unitGiven)
            return {call(round ? "ora_round_date" : "ora_trunc_date"), SqlType::Date};
        if (m_args[0].type == SqlType::Text)
            m_args[0] = convertTo(m_args[0], SqlType::Number);
        return {call(round ? "ora_round" : "ora_trunc"), SqlType::Number};
    }

    TypedSql math()
    {
        const std::string& n = m_name;
        // POWER takes one or two arguments and the others exactly one. The lower-cased name is the
        // function: SQRT(x) becomes sqrt(x). SIGN is typed Integer.
        expectArgs(1, n == "POWER" ? 2 : 1);
        for (TypedSql& a : m_args)
            if (a.type == SqlType::Text)
                a = convertTo(a, SqlType::Number);
        std::string function = n;
        for (char& c : function)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return {call(function), n == "SIGN" ? SqlType::Integer : SqlType::Number};
    }

    // DECODE(x, s1, r1, ..., [default]) as CASE WHEN x IS s THEN r: NULL matches NULL, later
    // searches are evaluated only when reached, x and the searches compare in the type of s1
    // and every result takes the type of r1.
    TypedSql decode() const
    {
        // Fewer than three arguments throws ORA-00938. There is no upper limit.
        if (m_args.size() < 3)
            oracleError("ORA-00938: not enough arguments for function");
        const TypedSql& subject = m_args[0];
        // Comparison uses the first search's type, or the subject's type when that search is NULL.
        // Integer is widened to Number.
        SqlType compareAs = m_args[1].type == SqlType::Null ? subject.type : m_args[1].type;
        if (compareAs == SqlType::Integer)
            compareAs = SqlType::Number;
        // Numbers wrap a non-numeric, non-null value in ora_number. Text converts everything. Date
        // converts only text. Any other value passes unchanged.
        const auto comparable = [&](const TypedSql& s) {
            if (compareAs == SqlType::Number && !isNumeric(s.type) && s.type != SqlType::Null)
                return TypedSql{"ora_number(" + s.text + ")", SqlType::Number};
            if (compareAs == SqlType::Text)
                return convertTo(s, SqlType::Text);
            if (compareAs == SqlType::Date && s.type == SqlType::Text)
                return convertTo(s, SqlType::Date);
            return s;
        };
        const TypedSql x = comparable(subject);
        // DECODE(x, 1, 'a', 2, 'b', 'z') has 5 arguments after x. That is odd, so 'z' is the
        // default, pairsEnd is 5, and the loop handles i = 1 and i = 3.
        const bool hasDefault = (m_args.size() - 1) % 2 == 1;
        const std::size_t pairsEnd = m_args.size() - (hasDefault ? 1 : 0);
        // Results take the type of the first result, or Text when that result is NULL.
        const SqlType resultType = m_args[2].type == SqlType::Null ? SqlType::Text : m_args[2].type;
        std::string out = "CASE";
        // Each WHEN repeats x's text. IS rather than = lets a NULL search match a NULL subject.
        for (std::size_t i = 1; i + 1 < pairsEnd; i += 2)
            out += " WHEN (" + x.text + " IS " + comparable(m_args[i]).text + ") THEN " +
                   asResultType(m_args[i + 1], resultType).text;
        if (hasDefault)
            out += " ELSE " + asResultType(m_args.back(), resultType).text;
        return {out + " END", resultType};
    }

    std::string toChar() const
    {
        const TypedSql& value = m_args[0];
        // A Date value or a numeric value picks its function directly, passing the format argument
        // if there is one. Without a format, text passes through unchanged and other types are
        // wrapped in ora_text.
        if (value.type == SqlType::Date)
            return call("ora_char_date");
        if (isNumeric(value.type))
            return call("ora_char_number");
        if (m_args.size() == 1)
            return value.type == SqlType::Text ? value.text : "ora_text(" + value.text + ")";
        // A value of another type with a format is decided by the format as written. TO_CHAR(:p,
        // 'YYYY-MM-DD') goes to ora_char_date. TO_CHAR(:p, '999'), or any format that is not a
        // string literal, goes to ora_char_number.
        const Expr& format = *m_call.args[1];
        const bool literal =
            format.kind == Expr::Kind::Literal && format.literalKind == Expr::LiteralKind::String;
        if (literal && !OracleFormat::isNumberFormat(format.text))
            return call("ora_char_date");
        return call("ora_char_number");
    }

    const std::string& m_name;
    const Expr& m_call;
    std::vector<TypedSql> m_args;
    const std::string& m_window;
    const std::string& m_statement;
};

} // namespace

// Exact, case-sensitive lookup against upper-case names. Every name here is handled by a branch of
// BuiltinCall::translate or by math().
bool OracleBuiltins::isKnown(const std::string& name)
{
    static const std::set<std::string> names = {
        "COUNT",      "SUM",      "AVG",           "MIN",     "MAX",       "ROW_NUMBER", "RANK",
        "DENSE_RANK", "LAG",      "LEAD",          "NVL",     "NVL2",      "COALESCE",   "GREATEST",
        "LEAST",      "DECODE",   "SUBSTR",        "LENGTH",  "TRIM",      "LTRIM",      "RTRIM",
        "TRIM BOTH",  "LPAD",     "RPAD",          "UPPER",   "LOWER",     "INSTR",      "REPLACE",
        "ROUND",      "TRUNC",    "TO_CHAR",       "TO_DATE", "TO_NUMBER", "MOD",        "ABS",
        "SIGN",       "FLOOR",    "CEIL",          "POWER",   "SQRT",      "EXP",        "LN",
        "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN"};
    return names.count(name) > 0;
}

bool OracleBuiltins::isUnsupported(const std::string& name)
{
    static const std::set<std::string> names = {"ASCII",
                                                "BITAND",
                                                "CHR",
                                                "CONCAT",
                                                "CONVERT",
                                                "CURRENT_DATE",
                                                "DUMP",
                                                "INITCAP",
                                                "LISTAGG",
                                                "NEXT_DAY",
                                                "NLSSORT",
                                                "NULLIF",
                                                "NUMTODSINTERVAL",
                                                "REGEXP_INSTR",
                                                "REGEXP_REPLACE",
                                                "REGEXP_SUBSTR",
                                                "SOUNDEX",
                                                "STDDEV",
                                                "SYS_CONTEXT",
                                                "SYS_GUID",
                                                "TO_CLOB",
                                                "TO_TIMESTAMP",
                                                "TRANSLATE",
                                                "USERENV",
                                                "VARIANCE",
                                                "WM_CONCAT",
                                                "XMLAGG",
                                                "FIRST_VALUE",
                                                "LAST_VALUE",
                                                "NTILE",
                                                "RATIO_TO_REPORT"};
    return names.count(name) > 0;
}

// These are the same ten names aggregate() renders with the window text.
bool OracleBuiltins::isAnalytic(const std::string& name)
{
    static const std::set<std::string> names = {"COUNT", "SUM", "AVG",  "MIN",        "MAX",
                                                "RANK",  "LAG", "LEAD", "ROW_NUMBER", "DENSE_RANK"};
    return names.count(name) > 0;
}

// The BuiltinCall is a temporary that lives through this full expression, so its reference members
// stay valid while it works.
TypedSql OracleBuiltins::translate(const std::string& name, const Expr& call, std::vector<TypedSql> args,
                                   const std::string& window, const std::string& statement)
{
    return BuiltinCall(name, call, std::move(args), window, statement).translate();
}

} // namespace zarno::db::oracle
