#pragma once
// The rows of one SQLite statement. The first row is read when the cursor is made, so that the
// types of computed columns are known before any row is handed out.

#include "../Driver.h"
#include "SqlDialect.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace zarno::db {

class SqliteConnection;

class SqliteCursor : public DriverCursor
{
public:
    SqliteCursor(std::shared_ptr<SqliteConnection> connection, sqlite3_stmt* stmt,
                 const std::vector<ColumnHint>& hints, bool oracleTypes, const std::string& statement);
    ~SqliteCursor() override;

    const std::vector<ColumnInfo>& columns() const override { return m_columns; }
    bool fetch(std::vector<Value>& row) override;
    std::int64_t rowsAffected() const override { return m_rowsAffected; }

private:
    bool step();
    Value read(int column);
    Value readText(int column);
    void finish();

    // The text last read from each column: a report's rows repeat the same client, product or
    // date down a page, and an equal text shares the string already made instead of a new one.
    // A column whose text changes on every row (notes, codes) stops being compared after a run of
    // changes, so it pays only the conversion.
    struct LastText
    {
        std::string bytes;
        QString text;
        bool valid = false;
        int changesInARow = 0;
    };
    static constexpr int kChangesBeforeGivingUp = 32;

    std::shared_ptr<SqliteConnection> m_connection;
    sqlite3_stmt* m_stmt;
    std::vector<ColumnInfo> m_columns;
    std::vector<LastText> m_lastTexts;
    std::string m_statement;
    bool m_hasPendingRow = false;
    std::int64_t m_rowsAffected = 0;
};

} // namespace zarno::db
