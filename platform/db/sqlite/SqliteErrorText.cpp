/*
 * Rewrites a SQLite error text as the Oracle error a client expects. It tries the cases in turn: a
 * text that already has an Oracle code, the missing-object prefixes, the extended constraint
 * codes, the nesting limits and syntax errors. The first match wins, and anything else comes back
 * unchanged.
 */
#include "SqliteErrorText.h"

#include <sqlite3.h>

namespace zarno::db {

namespace {
// rfind from position 0 can only match at the start, so this tests the prefix without searching
// the rest of the text.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Assumes the text begins with the prefix and returns what follows it: "no such table: CLIENTES"
// with that prefix gives "CLIENTES".
std::string after(const std::string& text, const char* prefix)
{
    return text.substr(std::string(prefix).size());
}
} // namespace

std::string oracleStyleMessage(int extendedCode, const std::string& message)
{
    if (startsWith(message, "ORA-"))
        return message;
    if (startsWith(message, "no such table: "))
        return "ORA-00942: table or view does not exist (" + after(message, "no such table: ") + ")";
    if (startsWith(message, "no such column: "))
        return "ORA-00904: \"" + after(message, "no such column: ") + "\": invalid identifier";
    if (startsWith(message, "no such function: "))
        return "ORA-00904: \"" + after(message, "no such function: ") + "\": invalid identifier";
    // Only extended codes match these cases; a bare SQLITE_CONSTRAINT matches none of them and
    // falls through to the checks below.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "ORA-00001: unique constraint violated (" + message + ")";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "ORA-01400: cannot insert NULL (" + message + ")";
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return "ORA-02291: integrity constraint violated - parent key not found (" + message + ")";
    case SQLITE_CONSTRAINT_CHECK:
        return "ORA-02290: check constraint violated (" + message + ")";
    default:
        break;
    }
    // SQLite's own limits on how deep a statement nests (its parser's stack, its expression
    // trees): the statement is too complex, as Oracle says of one nested too deep.
    if (message == "parser stack overflow" || startsWith(message, "Expression tree is too large"))
        return "ORA-03095: expression level is too deep (" + message + ")";
    if (message.find("syntax error") != std::string::npos)
        return "ORA-00933: SQL command not properly ended (" + message + ")";
    return message;
}

} // namespace zarno::db
