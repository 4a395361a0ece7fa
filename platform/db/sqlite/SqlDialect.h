#pragma once
// A SQL dialect layered over the SQLite driver: it turns a statement text of another database
// (Oracle) into SQLite statements with the same meaning, and installs on each new SQLite
// connection the functions those statements call. Translations are cached by the driver.

#include "../DatabaseError.h"
#include "../Value.h"

#include <string>
#include <vector>

struct sqlite3;

namespace zarno::db {

struct ColumnHint
{
    FieldType type = FieldType::Unknown; // Unknown: the driver decides from the declared type
};

// The types of the values bound to a statement, by parameter name (without the colon, any case):
// a dialect may translate a statement differently for a date bound than for a number.
using BindTypes = std::vector<std::pair<std::string, FieldType>>;

struct Translation
{
    // The SQLite statements to run in order; the rows of the last one are the result.
    std::vector<std::string> statements;
    // One entry per result column of the last statement (may be empty: no hints).
    std::vector<ColumnHint> columns;
};

class SqlDialect
{
public:
    virtual ~SqlDialect() = default;
    // Throws DatabaseError(Category::Translation) naming a construct it does not know.
    virtual Translation translate(const std::string& sql, struct sqlite3* db) const = 0;
    virtual Translation translate(const std::string& sql, struct sqlite3* db, const BindTypes& binds) const
    {
        (void)binds;
        return translate(sql, db);
    }
    // Registers the dialect's functions on a new connection.
    virtual void install(struct sqlite3* db) const = 0;
};

} // namespace zarno::db
