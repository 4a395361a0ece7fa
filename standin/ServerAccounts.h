#pragma once
// Logins and roles of the stand-in server, kept in its dictionary tables with salted password
// hashes (SecretHash), never in clear: what CREATE USER, CREATE ROLE ... IDENTIFIED BY and GRANT
// do on a real server. Names are stored in upper case. Throws DatabaseError on a refused
// statement (for example a user created twice: ORA-00001 style constraint failure).

#include <string>

struct sqlite3;

namespace zarno::standin {

class ServerAccounts
{
public:
    explicit ServerAccounts(sqlite3* db, int hashIterations = 0); // 0: SecretHash's default

    void createUser(const std::string& userName, const std::string& password);
    void lockUser(const std::string& userName);
    // An empty password creates a role without one.
    void createRole(const std::string& role, const std::string& password);
    void grantRole(const std::string& role, const std::string& userName);

private:
    void execute(const char* sql, const std::string& a, const std::string& b);
    std::string hash(const std::string& secret) const;

    sqlite3* m_db;
    int m_hashIterations;
};

} // namespace zarno::standin
