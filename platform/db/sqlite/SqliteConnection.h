#pragma once
// One SQLite connection of the SQLite driver: opens the file, installs the dialect's functions and
// the server objects, translates statements through the dialect (cached by text) and runs them.

#include "../Driver.h"
#include "SqlDialect.h"

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zarno::db {

class SqliteConnection : public DriverConnection, public std::enable_shared_from_this<SqliteConnection>
{
public:
    SqliteConnection(std::shared_ptr<const SqlDialect> dialect, const ParamList& params);
    ~SqliteConnection() override;

    std::unique_ptr<DriverCursor> execute(const std::string& sql, const BoundParams& params) override;
    QString userName() const override { return m_userName; }
    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    void* nativeHandle() override { return m_db; }

    // The database's message for the last failure, in the dialect's words when there is one.
    std::string errorText(int code) const;

    // Translations kept at most: the module writes criteria into some statements' text, so a long
    // session sends ever new texts; past this many the cache starts again empty.
    static constexpr size_t kTranslationsKept = 512;
    size_t translationsKept() const { return m_translations.size(); }

private:
    const Translation& translation(const std::string& sql, const BoundParams& params);
    void bind(sqlite3_stmt* stmt, const BoundParams& params, const std::string& original);

    std::shared_ptr<const SqlDialect> m_dialect;
    sqlite3* m_db = nullptr;
    QString m_userName;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> m_translations;
};

} // namespace zarno::db
