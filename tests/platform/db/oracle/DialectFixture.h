/*
 * Gives each test a fresh connection in which translated Oracle statements run against recorded
 * test doubles. SetUp opens the database, sets quoting, installs the dialect and then the doubles,
 * which reach this fixture's fields through the function user data. A test steers the doubles by
 * writing `binds`, `textBinds` or `companyOfSession` before calling `run`, and reads `roleCalls`
 * afterwards. `column` and `scalar` reshape `run`'s rows, and `runOne` prepares, binds and steps
 * each translated statement in order.
 */
#pragma once
// An in-memory SQLite connection prepared as the Oracle dialect expects (double-quoted strings off,
// the dialect's functions installed) with test doubles of the server routines the translations
// call: "SYS.USER"() is 'ANA', "SYS.SYSDATE"() is a fixed instant, "SYS.SET_ROLE" records its
// arguments, and "ZARNO.PKG_ZARNO.GET_EMPRESA"/"SET_EMPRESA" keep a company per connection.
// run() translates an Oracle statement, runs every resulting statement and returns the rows of
// the last one as text (NULL for a null, numbers as SQLite holds them).

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleDialect.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// `hints` comes from the translation's column list, while `names` and `rows` come from SQLite, so
// their counts are not tied to each other.
struct DialectResult
{
    std::vector<std::string> names;
    std::vector<zarno::db::FieldType> hints;
    std::vector<std::vector<std::string>> rows;
};

class DialectFixture : public ::testing::Test
{
protected:
    // 5 March 2026 14:07:09 as a day count.
    static constexpr double kNow = 46086.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // With double-quoted strings off, a quoted name such as "SYS.USER" that matches nothing
        // fails to prepare instead of silently becoming a string literal.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        m_dialect.install(m_db);
        // Runs after the dialect is installed, on the same open connection.
        registerDoubles();
    }

    void TearDown() override { sqlite3_close(m_db); }

    void exec(const std::string& sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before `sqlite3_free` releases SQLite's buffer.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
    }

    zarno::db::Translation translate(const std::string& oracle) { return m_dialect.translate(oracle, m_db); }

    // Throws std::runtime_error with SQLite's message when a translated statement fails.
    DialectResult run(const std::string& oracle)
    {
        const auto translation = translate(oracle);
        DialectResult result;
        for (const auto& hint : translation.columns)
            result.hints.push_back(hint.type);
        // Every translated statement is stepped to completion, so earlier ones can change state,
        // but only the last one's names and rows are kept.
        for (std::size_t i = 0; i < translation.statements.size(); ++i) {
            const bool last = i + 1 == translation.statements.size();
            runOne(translation.statements[i], last ? &result : nullptr);
        }
        return result;
    }

    // The rows of a one-column result, top to bottom.
    std::vector<std::string> column(const std::string& oracle)
    {
        std::vector<std::string> out;
        for (const auto& row : run(oracle).rows)
            out.push_back(row.at(0));
        return out;
    }

    std::string scalar(const std::string& oracle)
    {
        const auto rows = run(oracle).rows;
        // Zero rows, two rows or a row with two columns all throw, e.g. two rows give "not one
        // value: 2 rows".
        if (rows.size() != 1 || rows[0].size() != 1)
            throw std::runtime_error("not one value: " + std::to_string(rows.size()) + " rows");
        return rows[0][0];
    }

    // Values bound to the named parameters of every statement run (names upper case, no colon).
    std::map<std::string, double> binds;
    std::map<std::string, std::string> textBinds;
    std::vector<std::string> roleCalls;
    int clockCalls = 0;
    // `GET_EMPRESA` returns 1 until a statement calls `SET_EMPRESA`.
    double companyOfSession = 1;
    sqlite3* m_db = nullptr;

private:
    void runOne(const std::string& sql, DialectResult* result)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + "\n" + sql);
        for (int p = 1; p <= sqlite3_bind_parameter_count(stmt); ++p) {
            // The `+ 1` drops the prefix character, so ":empresa" is looked up as "EMPRESA". A
            // name found in neither map stays unbound, and if it is in both, the number wins.
            std::string name = sqlite3_bind_parameter_name(stmt, p) + 1;
            for (char& ch : name)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (binds.count(name))
                sqlite3_bind_double(stmt, p, binds.at(name));
            else if (textBinds.count(name))
                sqlite3_bind_text(stmt, p, textBinds.at(name).c_str(), -1, SQLITE_TRANSIENT);
        }
        // Names are read before stepping, so a query that returns no rows still reports its
        // columns.
        if (result) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                result->names.push_back(sqlite3_column_name(stmt, c));
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!result)
                continue;
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.push_back(text(stmt, c));
            result->rows.push_back(row);
        }
        // The message is read before `sqlite3_finalize`, which can replace the connection's error
        // text.
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(message + "\n" + sql);
    }

    static std::string text(sqlite3_stmt* stmt, int c)
    {
        char buf[64];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_INTEGER:
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(sqlite3_column_int64(stmt, c)));
            return buf;
        case SQLITE_FLOAT:
            // Ten significant digits with trailing zeros dropped: `kNow` prints as "46086.5883",
            // and a REAL 3.0 prints as "3", the same text as the INTEGER 3.
            std::snprintf(buf, sizeof buf, "%.10g", sqlite3_column_double(stmt, c));
            return buf;
        default:
            return reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        }
    }

    void registerDoubles()
    {
        // Captureless lambdas convert to the function-pointer type, and passing `this` as user
        // data lets them reach this fixture's fields.
        auto add = [this](const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
            ASSERT_EQ(sqlite3_create_function_v2(m_db, name, args, SQLITE_UTF8, this, fn, nullptr, nullptr,
                                                 nullptr),
                      SQLITE_OK);
        };
        add("SYS.USER", 0, [](sqlite3_context* ctx, int, sqlite3_value**) {
            sqlite3_result_text(ctx, "ANA", -1, SQLITE_STATIC);
        });
        add("SYS.SYSDATE", 0,
            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, kNow); });
        // Each call appends its two arguments joined by a slash, e.g. ('R1', 'X') gives "R1/X".
        add("SYS.SET_ROLE", 2, [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            auto* self = static_cast<DialectFixture*>(sqlite3_user_data(ctx));
            self->roleCalls.push_back(
                std::string(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))) + "/" +
                reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
            sqlite3_result_null(ctx);
        });
        add("ZARNO.PKG_ZARNO.GET_EMPRESA", 0, [](sqlite3_context* ctx, int, sqlite3_value**) {
            sqlite3_result_double(ctx,
                                  static_cast<DialectFixture*>(sqlite3_user_data(ctx))->companyOfSession);
        });
        add("ZARNO.PKG_ZARNO.SET_EMPRESA", 1, [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            // The argument is read as a double, so a text such as '2' is stored as 2.
            static_cast<DialectFixture*>(sqlite3_user_data(ctx))->companyOfSession =
                sqlite3_value_double(argv[0]);
            sqlite3_result_null(ctx);
        });
    }

    zarno::db::OracleDialect m_dialect;
};
