#pragma once
// A piece of translated SQLite text with the Oracle type of the value it computes, and Oracle's
// implicit conversions between text, numbers and dates, written as calls of the ora_ functions
// (OracleFunctions). Unknown is a value whose type only the running statement knows (a bound
// parameter, a routine's result, a column of a table the translator could not read).

#include <string>

namespace zarno::db::oracle {

enum class SqlType
{
    Unknown,
    Null,
    Text,
    Number,
    Integer,
    Date
};

struct TypedSql
{
    std::string text;
    SqlType type = SqlType::Unknown;
};

bool isNumeric(SqlType type);

// The value converted as Oracle converts it implicitly to `target` (text → number raises
// ORA-01722 at run time for text that is no number; dates become text in the session's format).
TypedSql convertTo(const TypedSql& value, SqlType target);
// The argument of a character function: a date goes through the session's date format.
TypedSql asTextArgument(const TypedSql& value);
// Both sides of a comparison: text against a number compares as numbers, against a date as dates.
void harmonize(TypedSql& a, TypedSql& b);
// A branch of CASE or DECODE in the type of the first branch.
TypedSql asResultType(const TypedSql& value, SqlType type);

std::string quoteName(const std::string& name); // "name" with inner quotes doubled
std::string quoteText(const std::string& text); // 'text' with inner quotes doubled

} // namespace zarno::db::oracle
