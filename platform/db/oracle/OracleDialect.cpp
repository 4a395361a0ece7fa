/*
 * Connects the Oracle dialect to SQLite. Both translate overloads pass the text, the connection
 * and any bind types straight to OracleTranslator. install registers the ora_ functions and turns
 * a failed registration into an Engine DatabaseError.
 */
#include "OracleDialect.h"

#include "OracleFunctions.h"
#include "OracleTranslator.h"

namespace zarno::db {

Translation OracleDialect::translate(const std::string& sql, sqlite3* db) const
{
    return oracle::OracleTranslator::translate(sql, db);
}

Translation OracleDialect::translate(const std::string& sql, sqlite3* db, const BindTypes& binds) const
{
    return oracle::OracleTranslator::translate(sql, db, binds);
}

void OracleDialect::install(sqlite3* db) const
{
    if (!oracle::OracleFunctions::install(db))
        throw DatabaseError(DatabaseError::Category::Engine,
                            "the Oracle dialect functions could not be registered");
}

} // namespace zarno::db
