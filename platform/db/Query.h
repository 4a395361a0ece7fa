#pragma once
// A query component: a statement kept as a list of lines, named parameters read from its text,
// and a bidirectional cursor over the rows with typed fields.
//
// - The database is named (setDatabaseName); the name is resolved through the engine session
//   without regard to letter case when the query runs.
// - Changing the statement closes the query. Parameters are read from the text as :name (not
//   inside string literals, quoted identifiers or comments); a name used several times is one
//   parameter and takes one value at every place. Values already set for a name that is still
//   used are kept.
// - open() runs a statement that returns rows; execSQL() one that does not. Rows are fetched from
//   the driver as they are needed, so a large result opens at once; recordCount() and last()
//   fetch the rest.
// - Fields are found by name without regard to letter case.
// - Fetched rows stay readable until the query closes, in any order. They are kept in a compact
//   form (RowStore); past the row memory budget (rowMemoryBudget(), 8 MB of encoded rows unless
//   set, or the ZARNO_ROW_MEMORY_MB environment variable when the process starts) the further rows
//   go to an unnamed temporary file in the system's temporary folder (TMPDIR), read back as they
//   are visited and gone when the query closes or the process ends. A temporary file that cannot
//   be made, written or read is a DatabaseError of category Database from the call that fetched
//   or visited the row.

#include "Database.h"
#include "Field.h"
#include "Params.h"
#include "RowStore.h"
#include "SqlLines.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarno::db {

class DriverCursor;

class Query
{
public:
    explicit Query(const QString& databaseName = QString());
    ~Query();

    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);

    SqlLines& sql() { return m_sql; }
    const SqlLines& sql() const { return m_sql; }
    void setSql(const QStringList& lines) { m_sql.setLines(lines); }
    QString sqlText() const { return m_sql.text(); }

    Params& params() { return m_params; }
    Param& paramByName(const QString& name) { return m_params.byName(name); }

    void open();
    void execSQL();
    // Runs the statement once: with result columns the query is open on its rows (true);
    // otherwise the statement has run and rowsAffected() tells how many rows it changed (false).
    bool openOrExecute();
    void close();
    bool isActive() const { return m_active; }
    std::int64_t rowsAffected() const { return m_rowsAffected; }

    // Fields of the current row.
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int index);
    Field& fieldByName(const QString& name); // engine error when there is no such field
    Field* findField(const QString& name);
    QStringList fieldNames() const;

    // Navigation.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recNo() const { return m_current; } // 0-based index of the current row, -1 when none
    void moveTo(int row);                   // fetches up to `row` when needed
    int recordCount();                      // fetches every row

    // Incremental access for models: rows fetched so far and fetching more.
    int fetchedCount() const { return m_rows.rowCount(); }
    bool allFetched() const { return m_cursor == nullptr; }
    int fetchMore(int count); // returns how many rows came
    // A value of a fetched row; the reference holds until a few other stretches of rows are read.
    const Value& value(int row, int column) const { return m_rows.row(row)[column]; }
    FieldType columnType(int column) const { return m_fields[column].type(); }

    // Encoded bytes of fetched rows kept in memory before the rest go to a temporary file.
    static std::size_t defaultRowMemoryBudget();
    static void setDefaultRowMemoryBudget(std::size_t bytes); // for queries made afterwards
    std::size_t rowMemoryBudget() const { return m_rows.memoryBudget(); }
    void setRowMemoryBudget(std::size_t bytes) { m_rows.setMemoryBudget(bytes); }
    bool rowsSpilled() const { return m_rows.isSpilled(); } // some rows are in the temporary file

private:
    friend class Field;
    void statementChanged();
    Database& resolveDatabase();
    std::unique_ptr<DriverCursor> run();
    void activate(std::unique_ptr<DriverCursor> cursor);
    bool fetchOne();
    void setCurrent(int row);
    static const Value& nullValue();

    QString m_databaseName;
    SqlLines m_sql;
    Params m_params;
    Database* m_database = nullptr; // while active
    std::unique_ptr<DriverCursor> m_cursor;
    RowStore m_rows;
    std::vector<Value> m_fetched;
    std::vector<Field> m_fields;
    int m_current = -1;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
    std::int64_t m_rowsAffected = 0;
};

} // namespace zarno::db
