#pragma once
// The Oracle dialect over SQLite: Oracle statement texts in, SQLite statements with Oracle's
// meaning out, plus the SQL functions the translations call.
//
// translate(): tokenizer → parser → translator (outer joins, names, types, functions); see
// OracleTranslator.h for the rules. Deterministic: the same text on the same schema gives the same
// statements. Unqualified tables belong to ZARNO, the schema the module's sessions log in to.
// install(): registers the ora_ functions (OracleFunctions.h) on a new connection; its session
// date format starts as 'DD/MM/YYYY' and changes with SELECT ora_set_nls('NLS_DATE_FORMAT', f).

#include "../sqlite/SqlDialect.h"

namespace zarno::db {

class OracleDialect : public SqlDialect
{
public:
    Translation translate(const std::string& sql, struct sqlite3* db) const override;
    // A parameter bound as a date is a DATE to the statement and one bound as text is text
    // (compared with a DATE column it is read with the session's date format).
    Translation translate(const std::string& sql, struct sqlite3* db, const BindTypes& binds) const override;
    void install(struct sqlite3* db) const override;
};

} // namespace zarno::db
