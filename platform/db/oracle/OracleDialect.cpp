#include "OracleDialect.h"

#include <sqlite3.h>

namespace zarno::db {

// Placeholder until the translator lands: statements pass through unchanged.
Translation OracleDialect::translate(const std::string& sql, sqlite3*) const
{
    Translation t;
    t.statements.push_back(sql);
    return t;
}

void OracleDialect::install(sqlite3*) const {}

} // namespace zarno::db
