/*
 * Builds SQLite text for Oracle's implicit conversions by wrapping a fragment in an ora_ call and
 * retagging its type. convertTo does all the wrapping. harmonize and asResultType only decide
 * which side or target to pass it.
 */
#include "TypedSql.h"

namespace zarno::db::oracle {

namespace {

// Example: quoted("a'b", '\'') yields 'a''b'.
std::string quoted(const std::string& s, char quote)
{
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

} // namespace

bool isNumeric(SqlType type)
{
    return type == SqlType::Number || type == SqlType::Integer;
}

TypedSql convertTo(const TypedSql& s, SqlType target)
{
    // NULL converts to anything as it is, so it is never wrapped.
    if (s.type == SqlType::Null || s.type == target)
        return s;
    switch (target) {
    case SqlType::Number:
    case SqlType::Integer:
        // Only text and Unknown become numbers, and an Integer target still yields Number. A date
        // or any other source comes back unchanged.
        if (s.type == SqlType::Text || s.type == SqlType::Unknown)
            return {"ora_number(" + s.text + ")", SqlType::Number};
        return s;
    case SqlType::Text:
        if (isNumeric(s.type))
            return {"ora_text(" + s.text + ")", SqlType::Text};
        if (s.type == SqlType::Date)
            return {"ora_date_text(" + s.text + ")", SqlType::Text};
        return s;
    case SqlType::Date:
        if (s.type == SqlType::Text)
            return {"ora_to_date(" + s.text + ")", SqlType::Date};
        return s;
    default:
        return s;
    }
}

TypedSql asTextArgument(const TypedSql& s)
{
    if (s.type == SqlType::Date)
        return {"ora_date_text(" + s.text + ")", SqlType::Text};
    return s;
}

void harmonize(TypedSql& a, TypedSql& b)
{
    // Text against a number wins over text against a date. Two texts, two numbers and anything
    // Unknown are left as they are.
    if (a.type == SqlType::Text && isNumeric(b.type))
        a = convertTo(a, SqlType::Number);
    else if (b.type == SqlType::Text && isNumeric(a.type))
        b = convertTo(b, SqlType::Number);
    else if (a.type == SqlType::Text && b.type == SqlType::Date)
        a = convertTo(a, SqlType::Date);
    else if (b.type == SqlType::Text && a.type == SqlType::Date)
        b = convertTo(b, SqlType::Date);
}

TypedSql asResultType(const TypedSql& s, SqlType type)
{
    // An Integer branch type is widened to Number. For a Date or Unknown branch type the value
    // comes back unconverted.
    if (type == SqlType::Text || isNumeric(type))
        return convertTo(s, type == SqlType::Integer ? SqlType::Number : type);
    return s;
}

std::string quoteName(const std::string& name)
{
    return quoted(name, '"');
}
std::string quoteText(const std::string& text)
{
    return quoted(text, '\'');
}

} // namespace zarno::db::oracle
