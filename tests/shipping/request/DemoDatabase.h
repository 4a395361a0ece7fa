#pragma once
// The demo database of the stand-in, built once per test program in a temporary folder, with the
// module's database component "Data_Base" logged in as the demo user who sees every region and
// team. Also gives plain SQLite access to the same file for hand-written checks.

#include "platform/db/Database.h"
#include "platform/db/ParamList.h"
#include "standin/DemoDataGenerator.h"

#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace shipping_test {

// The database component "Data_Base" on the demo file at `path`, logged in as `user` (demo password).
inline std::unique_ptr<zarno::db::Database> demoSession(const QString& path, const QString& user)
{
    auto database = std::make_unique<zarno::db::Database>("Data_Base", "ORACLE");
    zarno::db::ParamList params;
    params.setValue("SERVER NAME", path);
    params.setValue("USER NAME", user);
    params.setValue("PASSWORD", zarno::standin::DemoOptions::kDefaultUserPassword);
    database->setParams(params);
    return database;
}

class DemoDatabase
{
public:
    static DemoDatabase& instance()
    {
        static DemoDatabase demo;
        return demo;
    }

    const QString& path() const { return m_path; }

    // Logs "Data_Base" in as `user` (demo password).
    void login(const QString& user = QStringLiteral("ZARNO"))
    {
        m_database.reset();
        m_database = demoSession(m_path, user);
    }

    void logout() { m_database.reset(); }

    // First column of the first row of a plain SQLite statement, as a double (0 when no row/null).
    double scalar(const std::string& sql) const { return std::stod("0" + first(sql, true)); }

    // First column of the first row as text ("" when no row/null).
    std::string text(const std::string& sql) const { return first(sql, false); }

    // Runs plain SQLite statements on the logged-in session's own connection (fixture changes
    // while the window's queries hold the file).
    void execOnSession(const std::string& sql) const
    {
        auto* db = static_cast<sqlite3*>(m_database->connection().nativeHandle());
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK)
            throw std::runtime_error(message);
    }

private:
    std::string first(const std::string& sql, bool number) const
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the demo database");
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            const std::string error = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(error);
        }
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            value = number ? std::to_string(sqlite3_column_double(statement, 0))
                           : reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    DemoDatabase()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_path = m_dir.filePath(QStringLiteral("demo.db"));
        zarno::standin::DemoOptions options;
        options.scale = 2000;
        options.seed = 1;
        options.hashIterations = 1000;
        zarno::standin::DemoDataGenerator(options).generateFile(m_path.toStdString());
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<zarno::db::Database> m_database;
};

} // namespace shipping_test
