#pragma once
// The stand-in of the host ERP's Oracle server behind the SQLite driver. On every connection it
// checks the login against the server's own user table ("SYS.STANDIN_USER", salted password
// hashes; a file without that table takes no login), starts a session and registers the host's
// routines on the connection (HostRoutines); on disconnect it ends the session. Statements of a
// session read the stored password hashes as null. Refused logins throw
// DatabaseError(Category::Database) with "ORA-01017: invalid username/password; logon denied"
// (or "ORA-28000: the account is locked"); when the user table cannot be read (another program
// holds the file locked past the busy timeout, a damaged file) the login fails with the
// database's own error.
// Safe to call from several threads; each connection is used by one thread at a time.

#include "platform/db/sqlite/ServerObjects.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace zarno::standin {

class HostSession;

class HostServer : public db::ServerObjects
{
public:
    void onConnect(struct sqlite3* db, const QString& userName, const db::ParamList& params) override;
    void onDisconnect(struct sqlite3* db) override;

    // The session of a connection, or null when the connection is not (or no longer) open here.
    std::shared_ptr<HostSession> session(struct sqlite3* db) const;

private:
    static void checkLogin(struct sqlite3* db, const QString& userName, const QString& password);

    mutable std::mutex m_mutex;
    std::unordered_map<struct sqlite3*, std::shared_ptr<HostSession>> m_sessions;
};

} // namespace zarno::standin
