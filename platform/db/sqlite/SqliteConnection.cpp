/*
 * Opens one SQLite file, runs statements on it and hands out cursors. The constructor opens only
 * an existing database, sets the handle's options and, with a dialect, installs its functions and
 * calls the server objects' onConnect. execute gets the statement texts from a translation cache
 * keyed by text and bound types, then prepares each SQL statement in them one at a time and binds
 * parameters by name. Every statement but the final one runs to completion, and a cursor is
 * returned on the final one. Cursors hold the connection through shared_from_this, so it must be
 * owned by a shared_ptr. Without a dialect, text runs untranslated and errors stay in SQLite's
 * words.
 */
#include "SqliteConnection.h"

#include "../DatabaseError.h"
#include "SqliteCursor.h"
#include "SqliteDriver.h"
#include "SqliteErrorText.h"

#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace zarno::db {

namespace {

// Finalizes a statement unless ownership moved on.
struct StatementGuard
{
    sqlite3_stmt* stmt = nullptr;
    ~StatementGuard()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
    sqlite3_stmt* release()
    {
        sqlite3_stmt* s = stmt;
        stmt = nullptr;
        return s;
    }
};

// True when what is left of a statement text holds nothing but blanks, semicolons and comments.
bool onlyTrivia(const char* p)
{
    while (*p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            if (!end)
                return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// A regular file that is there, an in-memory database, or a URI (whose own mode rules).
bool namesExistingDatabase(const QString& path)
{
    // These forms skip the file check and are left to sqlite3_open_v2.
    if (path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return true;
    return QFileInfo(path).isFile();
}

void execPragma(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace

SqliteConnection::SqliteConnection(std::shared_ptr<const SqlDialect> dialect, const ParamList& params)
    : m_dialect(std::move(dialect)), m_userName(params.value("USER NAME"))
{
    const QString path = params.value("SERVER NAME");
    // With a dialect the failure is reported in Oracle's words, so callers see the errors they
    // would get from Oracle.
    if (path.isEmpty())
        throw DatabaseError(DatabaseError::Category::Database,
                            m_dialect ? "ORA-12162: TNS:net service name is incorrectly specified"
                                      : "No database file given (SERVER NAME)");
    // Opening never creates a file: a mistyped name must fail here, not leave an empty database
    // behind. Creating one is the job of the tools that say they do (the demo generator).
    if (!namesExistingDatabase(path))
        throw DatabaseError(DatabaseError::Category::Database,
                            m_dialect ? "ORA-12154: TNS:could not resolve the connect identifier specified"
                                      : "could not resolve the database file " + path.toStdString());
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even on failure. The message is read from it before
        // it is closed, and closing a null handle does nothing.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw DatabaseError(DatabaseError::Category::Database, message);
    }
    m_db = db;
    // Extended codes let errorText pass the precise code to oracleStyleMessage. The busy timeout
    // waits up to 5000 ms on a locked file.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // With double-quoted string literals off, a quoted name that matches no column is an error,
    // not silently a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    execPragma(db, "PRAGMA foreign_keys = ON");
    // Without a dialect there is no LIKE setting, no dialect functions and no onConnect.
    if (!m_dialect)
        return;
    // Oracle compares LIKE patterns with letter case respected.
    execPragma(db, "PRAGMA case_sensitive_like = ON");
    // A throwing constructor never runs the destructor, so the handle is closed here. m_db is
    // nulled before rethrowing.
    try {
        m_dialect->install(db);
        if (auto server = SqliteDriver::serverObjects())
            server->onConnect(db, m_userName, params);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    close();
}

// Calling this again does nothing. onDisconnect gets the handle while it is still open.
void SqliteConnection::close()
{
    if (!m_db)
        return;
    if (m_dialect) {
        if (auto server = SqliteDriver::serverObjects())
            server->onDisconnect(m_db);
    }
    // Statements still held by cursors keep the handle alive until they are finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // Cached translations go with the handle they were made against.
    m_translations.clear();
}

std::string SqliteConnection::errorText(int code) const
{
    // After close there is no handle to ask, so the message comes from the result code alone.
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    return m_dialect ? oracleStyleMessage(extended, message) : message;
}

// The dialect may translate a text differently by the types bound to it (a date against a
// number), so those types are part of the cache key.
const Translation& SqliteConnection::translation(const std::string& sql, const BoundParams& params)
{
    // Only Date, DateTime and Text values shape the key; numbers, blobs and Unknown translate
    // alike. Example: "SELECT :d FROM DUAL" with d bound as a date gets the key text + '\0' + "D="
    // + the numeric FieldType. The key follows the order of params, so the same binds in another
    // order take a second cache entry.
    BindTypes types;
    std::string key = sql;
    for (const auto& [name, value] : params) {
        const FieldType type = value.type();
        if (type != FieldType::Date && type != FieldType::DateTime && type != FieldType::Text)
            continue;
        types.emplace_back(name.toStdString(), type);
        key += '\0' + name.toUpper().toStdString() + '=' + std::to_string(static_cast<int>(type));
    }
    auto it = m_translations.find(key);
    if (it != m_translations.end())
        return *it->second;
    auto translated = std::make_shared<const Translation>(m_dialect->translate(sql, m_db, types));
    // When the cache is full it is emptied before inserting, so it never holds more than
    // kTranslationsKept. A returned reference lives only until the next clear, which is why
    // execute copies what it needs at once.
    if (m_translations.size() >= kTranslationsKept)
        m_translations.clear();
    return *m_translations.emplace(key, std::move(translated)).first->second;
}

// Matches each parameter the prepared statement declares to the first value with the same name,
// ignoring case. Values the statement does not use are ignored. Positional ? parameters have no
// name and are refused.
void SqliteConnection::bind(sqlite3_stmt* stmt, const BoundParams& params, const std::string& original)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* rawName = sqlite3_bind_parameter_name(stmt, i);
        if (!rawName)
            throw DatabaseError(DatabaseError::Category::Engine, "Unnamed parameter in statement", original);
        // Drops the prefix character (:, @ or $) that SQLite keeps in the name.
        const QString name = QString::fromUtf8(rawName + 1);
        const Value* value = nullptr;
        for (const auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                value = &p.second;
                break;
            }
        if (!value)
            throw DatabaseError(DatabaseError::Category::Engine,
                                "No value for parameter '" + name.toStdString() + "'", original);
        int rc = SQLITE_OK;
        if (value->isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            switch (value->type()) {
            case FieldType::Integer:
                rc = sqlite3_bind_int64(stmt, i, value->asInteger());
                break;
            case FieldType::Float:
            // Dates are bound as the number Value::asFloat gives for them.
            case FieldType::Date:
            case FieldType::DateTime:
                rc = sqlite3_bind_double(stmt, i, value->asFloat());
                break;
            case FieldType::Blob: {
                const QByteArray bytes = value->asBytes();
                rc = sqlite3_bind_blob64(stmt, i, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            case FieldType::Text:
            case FieldType::Unknown: {
                const QByteArray text = value->asString().toUtf8();
                // An empty text becomes NULL only with a dialect. Plain SQLite keeps '' distinct
                // from NULL.
                if (m_dialect && text.isEmpty()) // Oracle has no empty text: it is null
                    rc = sqlite3_bind_null(stmt, i);
                else
                    rc = sqlite3_bind_text64(stmt, i, text.constData(), text.size(), SQLITE_TRANSIENT,
                                             SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(DatabaseError::Category::Database, errorText(rc), original);
    }
}

// Every translated text may hold several SQL statements, so each text is prepared one statement at
// a time, following tail. The same params are bound to each, so each one's parameter names must be
// found among them.
std::unique_ptr<DriverCursor> SqliteConnection::execute(const std::string& sql, const BoundParams& params)
{
    if (!m_db)
        throw DatabaseError(DatabaseError::Category::Engine, "The connection is closed", sql);

    std::vector<std::string> statements;
    std::vector<ColumnHint> hints;
    if (m_dialect) {
        const Translation& t = translation(sql, params);
        statements = t.statements;
        hints = t.columns;
    } else {
        statements.push_back(sql);
    }

    auto self = std::static_pointer_cast<SqliteConnection>(shared_from_this());
    for (size_t s = 0; s < statements.size(); ++s) {
        const bool lastText = s + 1 == statements.size();
        const char* rest = statements[s].c_str();
        while (!onlyTrivia(rest)) {
            StatementGuard guard;
            const char* tail = nullptr;
            // A text holding only a comment or whitespace prepares to a null statement, which the
            // continue below skips.
            const int rc = sqlite3_prepare_v2(m_db, rest, -1, &guard.stmt, &tail);
            if (rc != SQLITE_OK)
                throw DatabaseError(DatabaseError::Category::Database, errorText(rc), sql);
            rest = tail;
            if (!guard.stmt)
                continue;
            bind(guard.stmt, params, sql);
            // The final statement of the final text returns its cursor with the translation's
            // column hints.
            if (lastText && onlyTrivia(rest))
                return std::make_unique<SqliteCursor>(self, guard.release(), hints, m_dialect != nullptr,
                                                      sql);
            // Earlier statements run through a cursor that steps them to completion. An error
            // there throws before later statements are prepared.
            SqliteCursor earlier(self, guard.release(), {}, m_dialect != nullptr, sql);
            std::vector<Value> ignored;
            while (earlier.fetch(ignored)) {
            }
        }
    }
    // Nothing but comments: a statement without rows.
    return std::make_unique<SqliteCursor>(self, nullptr, std::vector<ColumnHint>(), false, sql);
}

} // namespace zarno::db
