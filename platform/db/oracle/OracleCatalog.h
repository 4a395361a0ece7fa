#pragma once
// The column lists and Oracle types of the tables and views of a SQLite connection, read with
// PRAGMA table_xinfo and kept for one translation. Declared types map as the driver maps them:
// DATE/TIMESTAMP → date, INT → integer, NUMBER/REAL/FLOAT/NUMERIC/DECIMAL → number,
// CHAR/VARCHAR2/TEXT/CLOB → text.

#include "TypedSql.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zarno::db::oracle {

struct CatalogColumn
{
    std::string name;
    SqlType type = SqlType::Unknown;
};

class OracleCatalog
{
public:
    explicit OracleCatalog(sqlite3* db) : m_db(db) {}

    bool available() const { return m_db != nullptr; }
    // nullopt: no such table or view (or no connection to ask).
    const std::optional<std::vector<CatalogColumn>>& columns(const std::string& table);

    // True when a table or view carries this name in exactly this letter case (SQLite itself
    // finds names in any case; a quoted Oracle name must match exactly).
    bool hasExactName(const std::string& table) const;

    static SqlType typeOfDeclaration(std::string declaration);

private:
    std::optional<std::vector<CatalogColumn>> read(const std::string& table) const;

    sqlite3* m_db;
    std::map<std::string, std::optional<std::vector<CatalogColumn>>> m_cache;
};

} // namespace zarno::db::oracle
