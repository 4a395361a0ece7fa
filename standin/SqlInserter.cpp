/*
 * Prepares one INSERT for the object's whole life. Each row() binds its values and calls runRow(),
 * which steps the statement, resets it for the next row and counts the row.
 */
#include "SqlInserter.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

namespace zarno::standin {

namespace {
[[noreturn]] void fail(sqlite3* db, const std::string& sql)
{
    throw db::DatabaseError(db::DatabaseError::Category::Database, sqlite3_errmsg(db), sql);
}
} // namespace

SqlInserter::SqlInserter(sqlite3* db, const std::string& sql) : m_db(db), m_sql(sql)
{
    // On a failed prepare the handle is finalized and cleared before throwing, since the
    // destructor does not run for a constructor that throws.
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, sql);
    }
}

SqlInserter::~SqlInserter()
{
    sqlite3_finalize(m_stmt);
}

void SqlInserter::bindValue(int index, std::nullopt_t)
{
    sqlite3_bind_null(m_stmt, index);
}

void SqlInserter::bindValue(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqlInserter::bindValue(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
}

void SqlInserter::bindValue(int index, const std::string& value)
{
    if (value.empty())
        sqlite3_bind_null(m_stmt, index);
    else
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void SqlInserter::bindValue(int index, const std::vector<unsigned char>& value)
{
    if (value.empty())
        sqlite3_bind_null(m_stmt, index);
    else
        sqlite3_bind_blob(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void SqlInserter::runRow()
{
    const int rc = sqlite3_step(m_stmt);
    // The reset comes before the check, so the statement can take further rows after a refused
    // one. Only rows that reach SQLITE_DONE are counted.
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        fail(m_db, m_sql);
    ++m_rows;
}

} // namespace zarno::standin
