#include "HostServer.h"

#include "HostRoutines.h"
#include "HostSession.h"
#include "SecretHash.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteErrorText.h"

#include <sqlite3.h>

namespace zarno::standin {

using db::DatabaseError;

namespace {

constexpr const char* kLogonDenied = "ORA-01017: invalid username/password; logon denied";

[[noreturn]] void refuse(const char* text)
{
    throw DatabaseError(DatabaseError::Category::Database, text);
}

[[noreturn]] void databaseFailure(sqlite3* db, const char* sql)
{
    throw DatabaseError(DatabaseError::Category::Database,
                        db::oracleStyleMessage(sqlite3_extended_errcode(db), sqlite3_errmsg(db)), sql);
}

// Finalizes a statement of the login check on every path.
struct LoginStatement
{
    sqlite3_stmt* stmt = nullptr;
    LoginStatement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            databaseFailure(db, sql);
        }
    }
    ~LoginStatement() { sqlite3_finalize(stmt); }
    LoginStatement(const LoginStatement&) = delete;
    LoginStatement& operator=(const LoginStatement&) = delete;
};

// One row or none; any other outcome (a lock held past the busy timeout, a damaged file) is the
// database's error, never "not found": a login must not pass because the users could not be read.
bool stepOnce(sqlite3* db, sqlite3_stmt* stmt, const char* sql)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    databaseFailure(db, sql);
}

bool hasUserTable(sqlite3* db)
{
    static const char* const sql =
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYS.STANDIN_USER'";
    LoginStatement query(db, sql);
    return stepOnce(db, query.stmt, sql);
}

struct Account
{
    std::string passwordHash;
    std::string status;
};

bool findAccount(sqlite3* db, const QString& userName, Account& account)
{
    static const char* const sql =
        "SELECT PASSWORD_HASH, ACCOUNT_STATUS FROM \"SYS.STANDIN_USER\" WHERE USERNAME = ?1";
    LoginStatement query(db, sql);
    const QByteArray name = userName.toUtf8();
    sqlite3_bind_text(query.stmt, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    if (!stepOnce(db, query.stmt, sql))
        return false;
    auto text = [&query](int column) {
        const unsigned char* value = sqlite3_column_text(query.stmt, column);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    account.passwordHash = text(0);
    account.status = text(1);
    return true;
}

// Statements of a session read the stored password hashes as null, as a user of a real server
// cannot read its dictionary's password column; the server's own routines still can.
int guardSecrets(void* sessionData, int action, const char* table, const char* column, const char*,
                 const char*)
{
    if (action != SQLITE_READ || !table || !column)
        return SQLITE_OK;
    const std::string name(table);
    if ((name == "SYS.STANDIN_USER" || name == "SYS.STANDIN_ROLE") &&
        std::string(column) == "PASSWORD_HASH" &&
        !static_cast<const HostSession*>(sessionData)->readingSecrets())
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

} // namespace

void HostServer::checkLogin(sqlite3* db, const QString& userName, const QString& password)
{
    // A file without the server's user table is no server this stand-in can log in to.
    if (!hasUserTable(db))
        refuse(kLogonDenied);
    Account account;
    const QString name = userName.trimmed().toUpper();
    // The password is checked before the account status so that a locked account tells nothing
    // to someone who does not know its password.
    if (name.isEmpty() || !findAccount(db, name, account) ||
        !SecretHash::verify(password.toStdString(), account.passwordHash))
        refuse(kLogonDenied);
    if (account.status != "OPEN")
        refuse("ORA-28000: the account is locked");
}

void HostServer::onConnect(sqlite3* db, const QString& userName, const db::ParamList& params)
{
    checkLogin(db, userName, params.value("PASSWORD"));
    auto session = std::make_shared<HostSession>(db, userName);
    session->createSessionTables();
    HostRoutines::install(db, session);
    sqlite3_set_authorizer(db, guardSecrets, session.get());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[db] = std::move(session);
}

void HostServer::onDisconnect(sqlite3* db)
{
    std::shared_ptr<HostSession> ending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_sessions.find(db);
        if (found == m_sessions.end())
            return;
        ending = std::move(found->second);
        m_sessions.erase(found);
    }
    sqlite3_set_authorizer(db, nullptr, nullptr); // it points at the session that ends here
}

std::shared_ptr<HostSession> HostServer::session(sqlite3* db) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sessions.find(db);
    return found == m_sessions.end() ? nullptr : found->second;
}

} // namespace zarno::standin
