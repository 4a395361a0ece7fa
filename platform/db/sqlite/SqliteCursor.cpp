/*
 * Wraps one prepared SQLite statement as a driver cursor and converts its columns to Values. A
 * column's type comes from the dialect's hint, else its declared type, else the storage class of
 * the first row, which the constructor steps to ahead of time. fetch hands out that pending row
 * first, then steps for each further row. The statement is finalized when it finishes, fails or
 * the cursor is destroyed. The cursor keeps its connection alive and refuses to step once the
 * connection is closed.
 */
#include "SqliteCursor.h"

#include "../DatabaseError.h"
#include "SqliteConnection.h"

#include <sqlite3.h>

namespace zarno::db {

namespace {

// Matching is by substring in this order. "DATETIME" and "TIMESTAMP" give DateTime, "BIGINT" gives
// Integer, "VARCHAR2" gives Text and "NUMBER(10)" gives Float.
FieldType typeFromDeclaration(const char* declared)
{
    if (!declared)
        return FieldType::Unknown;
    const QString d = QString::fromUtf8(declared).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::DateTime;
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return FieldType::Text;
    if (d.contains("BLOB") || d.contains("RAW"))
        return FieldType::Blob;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC"))
        return FieldType::Float;
    return FieldType::Unknown;
}

// With oracleTypes an integer reports Float. NULL or text storage in the first row gives Text.
FieldType typeFromStorage(int storage, bool oracleTypes)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return oracleTypes ? FieldType::Float : FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_BLOB:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

// Tries ISO date-time, then a space-separated date-time, then a bare ISO date at midnight. Text
// that fits none stays text.
Value dateFromText(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    return dt.isValid() ? Value::dateTime(dt) : Value::text(text);
}

} // namespace

SqliteCursor::SqliteCursor(std::shared_ptr<SqliteConnection> connection, sqlite3_stmt* stmt,
                           const std::vector<ColumnHint>& hints, bool oracleTypes, const std::string& statement)
    : m_connection(std::move(connection)), m_stmt(stmt), m_statement(statement)
{
    const int count = stmt ? sqlite3_column_count(stmt) : 0;
    m_columns.resize(count);
    m_lastTexts.resize(count);
    for (int i = 0; i < count; ++i) {
        m_columns[i].name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        FieldType type = i < static_cast<int>(hints.size()) ? hints[i].type : FieldType::Unknown;
        if (type == FieldType::Unknown)
            type = typeFromDeclaration(sqlite3_column_decltype(stmt, i));
        m_columns[i].type = type;
    }
    // The first step lets columns without a type be typed from the row, and lets a writing
    // statement run here.
    m_hasPendingRow = step(); // may finish the statement: read nothing from `stmt` below
    for (auto& column : m_columns) {
        if (column.type != FieldType::Unknown)
            continue;
        const int index = static_cast<int>(&column - m_columns.data());
        // m_stmt is only read when a row is pending, since a finished step has already finalized
        // it. Without a row the remaining columns become Text.
        column.type = m_hasPendingRow ? typeFromStorage(sqlite3_column_type(m_stmt, index), oracleTypes)
                                      : FieldType::Text;
    }
    if (!m_hasPendingRow && count == 0)
        finish();
}

SqliteCursor::~SqliteCursor()
{
    finish();
}

void SqliteCursor::finish()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

// Returns true with a row pending, false when done, and throws on an error. Rows affected are
// recorded only for statements that write.
bool SqliteCursor::step()
{
    if (!m_stmt)
        return false;
    if (!m_connection->isOpen())
        throw DatabaseError(DatabaseError::Category::Engine, "The connection is closed", m_statement);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (!sqlite3_stmt_readonly(m_stmt))
            m_rowsAffected = sqlite3_changes64(sqlite3_db_handle(m_stmt));
        finish();
        return false;
    }
    // The message is read before finalizing so that it describes this failure.
    const std::string message = m_connection->errorText(rc);
    finish();
    throw DatabaseError(DatabaseError::Category::Database, message, m_statement);
}

bool SqliteCursor::fetch(std::vector<Value>& row)
{
    if (!m_hasPendingRow) {
        if (!step())
            return false;
    }
    m_hasPendingRow = false;
    row.resize(m_columns.size());
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
        row[i] = read(i);
    return true;
}

// Reuses the previous QString of this column when the bytes are unchanged, skipping the UTF-8
// decoding. changesInARow counts consecutive differing values and resets on a repeat. Once it
// reaches kChangesBeforeGivingUp, the column is decoded fresh for the rest of the cursor, because
// nothing resets the count after that.
Value SqliteCursor::readText(int column)
{
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // A NULL text pointer is read as an empty string.
    const char* text = stored ? stored : "";
    const std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    LastText& last = m_lastTexts[column];
    if (last.changesInARow >= kChangesBeforeGivingUp)
        return Value::text(QString::fromUtf8(text, static_cast<qsizetype>(size)));
    if (last.valid && last.bytes.size() == size && last.bytes.compare(0, size, text, size) == 0) {
        last.changesInARow = 0;
        return Value::text(last.text);
    }
    last.bytes.assign(text, size);
    last.text = QString::fromUtf8(text, static_cast<qsizetype>(size));
    last.valid = true;
    ++last.changesInARow;
    return Value::text(last.text);
}

Value SqliteCursor::read(int column)
{
    const int storage = sqlite3_column_type(m_stmt, column);
    if (storage == SQLITE_NULL)
        return Value();
    switch (m_columns[column].type) {
    case FieldType::Date:
    case FieldType::DateTime:
        // A date stored as text is parsed. A numeric date is passed as a double to
        // Value::dateTime.
        if (storage == SQLITE_TEXT)
            return dateFromText(readText(column).asString());
        return Value::dateTime(sqlite3_column_double(m_stmt, column));
    case FieldType::Integer:
        if (storage == SQLITE_INTEGER)
            return Value::integer(sqlite3_column_int64(m_stmt, column));
        if (storage == SQLITE_FLOAT)
            return Value::floating(sqlite3_column_double(m_stmt, column));
        return readText(column);
    case FieldType::Float:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Value::floating(sqlite3_column_double(m_stmt, column));
        return readText(column);
    case FieldType::Blob: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return Value::blob(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    // Text and Unknown columns keep blobs as bytes. Integers fall through to readText, which gives
    // SQLite's text form.
    if (storage == SQLITE_BLOB) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return Value::blob(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    // Fifteen significant digits turn a stored 0.30000000000000004 into "0.3".
    if (storage == SQLITE_FLOAT) {
        // Text columns holding numbers show them as the database would write them.
        return Value::text(QString::number(sqlite3_column_double(m_stmt, column), 'g', 15));
    }
    return readText(column);
}

} // namespace zarno::db
