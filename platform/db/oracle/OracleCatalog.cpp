#include "OracleCatalog.h"

#include <cctype>
#include <sqlite3.h>

namespace zarno::db::oracle {

const std::optional<std::vector<CatalogColumn>>& OracleCatalog::columns(const std::string& table)
{
    // The cache also holds nullopt, so a missing table is read only once. The returned reference
    // stays valid because std::map never moves its elements on insertion.
    auto it = m_cache.find(table);
    if (it != m_cache.end())
        return it->second;
    return m_cache.emplace(table, read(table)).first->second;
}

SqlType OracleCatalog::typeOfDeclaration(std::string decl)
{
    for (char& c : decl)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return decl.find(part) != std::string::npos; };
    // Substring tests run in order and the first match wins: 'TIMESTAMP' is a date, 'BIGINT' an
    // integer, 'VARCHAR2(30)' text, 'NUMBER(10,2)' a number. An empty declaration is Unknown.
    if (has("DATE") || has("TIME"))
        return SqlType::Date;
    if (has("INT"))
        return SqlType::Integer;
    if (has("CHAR") || has("TEXT") || has("CLOB"))
        return SqlType::Text;
    if (has("NUM") || has("REAL") || has("FLOA") || has("DOUB") || has("DEC"))
        return SqlType::Number;
    return SqlType::Unknown;
}

bool OracleCatalog::hasExactName(const std::string& table) const
{
    // With no connection, or a query that cannot be prepared, the name is reported as matching.
    if (!m_db)
        return true;
    sqlite3_stmt* stmt = nullptr;
    // The = comparison uses SQLite's default case-sensitive BINARY collation, and temporary
    // objects are searched as well.
    const char* sql = "SELECT 1 FROM sqlite_schema WHERE name = ?1 UNION ALL "
                      "SELECT 1 FROM sqlite_temp_schema WHERE name = ?1";
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return true;
    }
    sqlite3_bind_text(stmt, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

std::optional<std::vector<CatalogColumn>> OracleCatalog::read(const std::string& table) const
{
    if (!m_db)
        return std::nullopt;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "PRAGMA table_xinfo(" + quoteName(table) + ")";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    std::vector<CatalogColumn> columns;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Column 6 of table_xinfo is the hidden flag; any nonzero value, generated columns
        // included, leaves the column out.
        const bool hidden = sqlite3_column_int(stmt, 6) != 0;
        if (hidden)
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        columns.push_back({name ? name : "", typeOfDeclaration(decl ? decl : "")});
    }
    sqlite3_finalize(stmt);
    if (columns.empty())
        return std::nullopt;
    return columns;
}

} // namespace zarno::db::oracle
