#pragma once
// The driver interface of the database engine. A driver opens connections from a parameter list;
// a connection runs one statement text at a time and hands back a cursor over its rows. The
// engine (Database, Query) sits on this interface only; SQLite is the first driver.

#include "ParamList.h"
#include "Value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zarno::db {

struct ColumnInfo
{
    QString name;
    FieldType type = FieldType::Unknown;
};

// One named value for a statement; names are matched without regard to letter case.
using BoundParams = std::vector<std::pair<QString, Value>>;

class DriverCursor
{
public:
    virtual ~DriverCursor() = default;
    // Result columns; valid as soon as the cursor exists (empty for a statement without rows).
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Reads the next row into `row` (resized to the column count); false at the end.
    virtual bool fetch(std::vector<Value>& row) = 0;
    // Rows changed by a statement without rows.
    virtual std::int64_t rowsAffected() const = 0;
};

class DriverConnection
{
public:
    virtual ~DriverConnection() = default;
    // Runs `sql` with `params`. Throws DatabaseError with the database's message and the statement.
    virtual std::unique_ptr<DriverCursor> execute(const std::string& sql, const BoundParams& params) = 0;
    // The login name of the connection.
    virtual QString userName() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0; // idempotent; cursors still alive fail on their next fetch
    // The native handle of the underlying library (sqlite3* for the SQLite driver).
    virtual void* nativeHandle() = 0;
};

class Driver
{
public:
    virtual ~Driver() = default;
    virtual QString name() const = 0;
    // Logs in with the parameter list. Throws DatabaseError when the login is refused.
    virtual std::shared_ptr<DriverConnection> connect(const ParamList& params) = 0;
};

} // namespace zarno::db
