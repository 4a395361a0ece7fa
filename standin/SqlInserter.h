#pragma once
// One prepared INSERT for bulk loading: row(a, b, c, ...) binds the values to ?1, ?2, ?3, ... and
// runs it. Values: integers, doubles, text (std::string or const char*; empty text is stored as
// NULL, as Oracle stores ''), byte blobs (std::vector<unsigned char>), std::nullopt, or a
// std::optional of any of them. Throws DatabaseError with SQLite's message when SQLite refuses
// the statement or a row.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zarno::standin {

class SqlInserter
{
public:
    SqlInserter(sqlite3* db, const std::string& sql);
    ~SqlInserter();
    SqlInserter(const SqlInserter&) = delete;
    SqlInserter& operator=(const SqlInserter&) = delete;

    template <typename... Values> void row(const Values&... values)
    {
        int index = 0;
        (bindValue(++index, values), ...);
        runRow();
    }

    std::int64_t rowsInserted() const { return m_rows; }

private:
    void bindValue(int index, std::nullopt_t);
    void bindValue(int index, int value) { bindValue(index, static_cast<std::int64_t>(value)); }
    void bindValue(int index, std::int64_t value);
    void bindValue(int index, double value);
    void bindValue(int index, const std::string& value);
    void bindValue(int index, const char* value) { bindValue(index, std::string(value ? value : "")); }
    void bindValue(int index, const std::vector<unsigned char>& value);
    template <typename T> void bindValue(int index, const std::optional<T>& value)
    {
        if (value)
            bindValue(index, *value);
        else
            bindValue(index, std::nullopt);
    }
    void runRow();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_sql;
    std::int64_t m_rows = 0;
};

} // namespace zarno::standin
