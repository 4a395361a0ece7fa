#include "HostServer.h"

#include "HostRoutines.h"
#include "HostSession.h"
#include "SecretHash.h"
#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

namespace zarno::standin {

using db::DatabaseError;

namespace {

constexpr const char* kLogonDenied = "ORA-01017: invalid username/password; logon denied";

[[noreturn]] void refuse(const char* text)
{
    throw DatabaseError(DatabaseError::Category::Database, text);
}

bool hasUserTable(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYS.STANDIN_USER'",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

struct Account
{
    std::string passwordHash;
    std::string status;
};

bool findAccount(sqlite3* db, const QString& userName, Account& account)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT PASSWORD_HASH, ACCOUNT_STATUS FROM \"SYS.STANDIN_USER\" WHERE USERNAME = ?1", -1,
            &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const QByteArray name = userName.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    if (found) {
        auto text = [stmt](int column) {
            const unsigned char* value = sqlite3_column_text(stmt, column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        account.passwordHash = text(0);
        account.status = text(1);
    }
    sqlite3_finalize(stmt);
    return found;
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
    if (!hasUserTable(db))
        return;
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
