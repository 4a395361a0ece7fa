#pragma once
// What a database server provides beyond plain SQL, for a SQLite file standing in for it: the
// login check, per-session state, and the server's packages and procedures as SQL functions.
// The stand-in of the host database implements it; the SQLite driver calls it on every connect
// and disconnect.

#include "../ParamList.h"

#include <QString>

struct sqlite3;

namespace zarno::db {

class ServerObjects
{
public:
    virtual ~ServerObjects() = default;
    // Called after the file is open and the dialect's functions are installed. May refuse the
    // login with a DatabaseError (Category::Database). `userName` is the login name as given.
    virtual void onConnect(struct sqlite3* db, const QString& userName, const ParamList& params) = 0;
    virtual void onDisconnect(struct sqlite3* db) = 0;
};

} // namespace zarno::db
