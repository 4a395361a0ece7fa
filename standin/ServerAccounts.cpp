/*
 * Writes logins, roles and grants into the server's dictionary tables. Each public method
 * upper-cases the names and hashes a given password with the iteration count chosen at
 * construction. It then hands two text values to execute(), which prepares, binds, runs and
 * finalizes one statement per call.
 */
#include "ServerAccounts.h"

#include "SecretHash.h"
#include "platform/db/DatabaseError.h"

#include <algorithm>
#include <cctype>
#include <sqlite3.h>

namespace zarno::standin {

namespace {
std::string upper(std::string text)
{
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
} // namespace

// A count of 0 or below picks SecretHash's default.
ServerAccounts::ServerAccounts(sqlite3* db, int hashIterations)
    : m_db(db), m_hashIterations(hashIterations > 0 ? hashIterations : SecretHash::kDefaultIterations)
{}

std::string ServerAccounts::hash(const std::string& secret) const
{
    return SecretHash::make(secret, m_hashIterations);
}

void ServerAccounts::execute(const char* sql, const std::string& a, const std::string& b)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw db::DatabaseError(db::DatabaseError::Category::Database, sqlite3_errmsg(m_db), sql);
    }
    sqlite3_bind_text(stmt, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    // An empty second value binds NULL instead of empty text.
    if (b.empty())
        sqlite3_bind_null(stmt, 2);
    else
        sqlite3_bind_text(stmt, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw db::DatabaseError(db::DatabaseError::Category::Database, sqlite3_errmsg(m_db), sql);
}

void ServerAccounts::createUser(const std::string& userName, const std::string& password)
{
    execute(
        "INSERT INTO \"SYS.STANDIN_USER\" (USERNAME, PASSWORD_HASH, ACCOUNT_STATUS) VALUES (?1, ?2, 'OPEN')",
        upper(userName), hash(password));
}

void ServerAccounts::lockUser(const std::string& userName)
{
    // ?2 is bound to NULL here, so the extra condition holds and only USERNAME selects the row. An
    // unknown user changes no row and raises no error.
    execute("UPDATE \"SYS.STANDIN_USER\" SET ACCOUNT_STATUS = 'LOCKED' WHERE USERNAME = ?1 AND ?2 IS NULL",
            upper(userName), std::string());
}

void ServerAccounts::createRole(const std::string& role, const std::string& password)
{
    // Without a password the hash text is empty and is stored as NULL, which setRole reads as a
    // role that needs no password.
    execute("INSERT INTO \"SYS.STANDIN_ROLE\" (ROLE, PASSWORD_HASH) VALUES (?1, ?2)", upper(role),
            password.empty() ? std::string() : hash(password));
}

void ServerAccounts::grantRole(const std::string& role, const std::string& userName)
{
    execute("INSERT INTO \"SYS.STANDIN_ROLE_GRANT\" (USERNAME, ROLE) VALUES (?1, ?2)", upper(userName),
            upper(role));
}

} // namespace zarno::standin
