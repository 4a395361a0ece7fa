#pragma once
// A real SQLite file in a temporary folder, opened by a "host" through the engine session, with a
// small table of every field type.

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("host.db");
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
        return p;
    }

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
