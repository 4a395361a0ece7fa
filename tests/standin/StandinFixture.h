#pragma once
// A stand-in database file in a temporary folder with the host schemas, the role ZARNO_USER and
// a few logins, and raw SQLite connections to it opened through a HostServer of the test's own
// (login check, session, routines), so that routines can be called as SQL functions directly.

#include "platform/db/DatabaseError.h"
#include "platform/db/ParamList.h"
#include "standin/HostSchema.h"
#include "standin/HostServer.h"
#include "standin/ServerAccounts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace standin_test {

constexpr int kFastHash = 1000; // the tests' hashes: same scheme, fewer rounds

// One connection to the stand-in: opened, logged in, ended through the server.
class ServerConnection
{
public:
    ServerConnection(zarno::standin::HostServer& server, const std::string& path, const std::string& user,
                     const std::string& password)
        : m_server(server)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        zarno::db::ParamList params;
        params.setValue("SERVER NAME", QString::fromStdString(path));
        params.setValue("USER NAME", QString::fromStdString(user));
        params.setValue("PASSWORD", QString::fromStdString(password));
        try {
            server.onConnect(m_db, QString::fromStdString(user), params);
        } catch (...) {
            sqlite3_close(m_db);
            throw;
        }
    }
    ~ServerConnection()
    {
        m_server.onDisconnect(m_db);
        sqlite3_close(m_db);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    sqlite3* db() const { return m_db; }

    // First column of the first row as text (null: nullopt); fails the test on an SQL error.
    std::optional<std::string> scalar(const std::string& sql)
    {
        std::optional<std::string> result;
        const std::string error = run(sql, &result);
        EXPECT_EQ(error, "") << sql;
        return result;
    }
    // The error text of a statement that should fail ("" when it did not fail).
    std::string error(const std::string& sql) { return run(sql, nullptr); }
    void exec(const std::string& sql) { EXPECT_EQ(run(sql, nullptr), "") << sql; }

private:
    std::string run(const std::string& sql, std::optional<std::string>* first)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return sqlite3_errmsg(m_db);
        }
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && first && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            *first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        return error;
    }

    zarno::standin::HostServer& m_server;
    sqlite3* m_db = nullptr;
};

class StandinFixture : public ::testing::Test
{
protected:
    static constexpr const char* kRolePassword = "segredo-do-papel";
    static constexpr const char* kPassword = "senha";

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("host.db").toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        zarno::standin::HostSchema::create(db);
        zarno::standin::ServerAccounts accounts(db, kFastHash);
        accounts.createRole("ZARNO_USER", kRolePassword);
        for (const char* user : {"ZARNO", "MARIA", "JOAO", "PEDRO"}) {
            accounts.createUser(user, kPassword);
            if (std::string(user) != "JOAO")
                accounts.grantRole("ZARNO_USER", user);
        }
        accounts.lockUser("PEDRO");
        const char* rows =
            "INSERT INTO \"ZARNO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES"
            " (1, 'Frigorífico Um', 1234), (2, 'Carnes Dois', 456), (3, 'Três Alimentos', 77);"
            "INSERT INTO \"ZARNO.USUARIO\" (USERNAME, NOME, ACESSO_TODAS_EMPRESAS, ATIVO) VALUES"
            " ('ZARNO', 'ADMIN', 1, 1), ('MARIA', 'MARIA', 0, 1), ('JOAO', 'JOAO', 0, 0);"
            "INSERT INTO \"ZARNO.USUARIO_EMPRESA\" VALUES ('MARIA', 2), ('JOAO', 1);"
            "INSERT INTO \"ZARNO_PCP.PARAMETROS\" VALUES (1, '####.######.####'), (2, NULL);"
            "COMMIT";
        ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::unique_ptr<ServerConnection> connect(const std::string& user,
                                              const std::string& password = kPassword)
    {
        return std::make_unique<ServerConnection>(m_server, m_path, user, password);
    }

    // The Oracle text a refused login carries ("" when the login was accepted).
    std::string loginError(const std::string& user, const std::string& password)
    {
        try {
            connect(user, password);
            return "";
        } catch (const zarno::db::DatabaseError& error) {
            return error.message();
        }
    }

    QTemporaryDir m_dir;
    std::string m_path;
    zarno::standin::HostServer m_server;
};

} // namespace standin_test
