#pragma once
// A real SQLite file in a temporary folder, opened by a "host" through the engine session, with a
// small table of every field type. addServerLogin() makes it a file the "ORACLE" driver logs in to
// (the stand-in server's user table with the host's login).

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include "standin/SecretHash.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("host.db");
        QFile created(m_path); // the engine opens databases, it never creates them
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
        created.close();
        m_hostHandle = zarno::db::EngineSession::instance().openDatabase("SQLITE", hostParams());
        hostExec("CREATE TABLE item (id INTEGER PRIMARY KEY, nome VARCHAR(40), peso NUMBER, "
                 "criado DATE, foto BLOB)");
        hostExec("INSERT INTO item VALUES (1, 'Picanha', 1.25, 46086.5, x'0102'), "
                 "(2, 'Alcatra', 2, 46087, NULL), (3, NULL, NULL, NULL, NULL)");
        hostExec("CREATE VIEW v_item AS SELECT id, criado FROM item");
    }

    void TearDown() override
    {
        auto& session = zarno::db::EngineSession::instance();
        if (session.isValid(m_hostHandle))
            session.closeDatabase(m_hostHandle);
    }

    zarno::db::ParamList hostParams() const
    {
        zarno::db::ParamList p;
        p.setValue("SERVER NAME", m_path);
        p.setValue("USER NAME", "HOST");
        p.setValue("PASSWORD", kHostPassword);
        return p;
    }

    void addServerLogin()
    {
        hostExec("CREATE TABLE \"SYS.STANDIN_USER\" (USERNAME VARCHAR2(30) PRIMARY KEY, "
                 "PASSWORD_HASH VARCHAR2(200) NOT NULL, ACCOUNT_STATUS VARCHAR2(16) NOT NULL)");
        hostExec("INSERT INTO \"SYS.STANDIN_USER\" VALUES ('HOST', '" +
                 zarno::standin::SecretHash::make(kHostPassword, 1000) + "', 'OPEN')");
    }

    static constexpr const char* kHostPassword = "host-password";

    void hostExec(const std::string& sql)
    {
        auto connection = zarno::db::EngineSession::instance().connection(m_hostHandle);
        auto cursor = connection->execute(sql, {});
        std::vector<zarno::db::Value> row;
        while (cursor->fetch(row)) {
        }
    }

    int hostCount(const std::string& table)
    {
        auto connection = zarno::db::EngineSession::instance().connection(m_hostHandle);
        auto cursor = connection->execute("SELECT COUNT(*) FROM " + table, {});
        std::vector<zarno::db::Value> row;
        EXPECT_TRUE(cursor->fetch(row));
        return static_cast<int>(row[0].asInteger());
    }

    QTemporaryDir m_dir;
    QString m_path;
    zarno::db::DbHandle m_hostHandle = nullptr;
};
