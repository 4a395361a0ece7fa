#pragma once
// The Oracle dialect over SQLite: Oracle statement texts in, SQLite statements with Oracle's
// meaning out, plus the SQL functions the translations call.

#include "../sqlite/SqlDialect.h"

namespace zarno::db {

class OracleDialect : public SqlDialect
{
public:
    Translation translate(const std::string& sql, struct sqlite3* db) const override;
    void install(struct sqlite3* db) const override;
};

} // namespace zarno::db
