/*
 * Runs statements for the query component and walks their rows. run() binds the parameters,
 * resolves the database by name and executes; activate() builds the fields, registers the query
 * with its database and fetches the first row. Further rows come from the driver cursor one at a
 * time into the row store only when navigation, moveTo(), recordCount() or fetchMore() needs a row
 * past those fetched, and the cursor is released once exhausted. close() undoes this and precedes
 * every new run.
 */
#include "Query.h"

#include "DatabaseError.h"
#include "Driver.h"

#include <atomic>
#include <cstdlib>

namespace zarno::db {

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kRowMemoryBudget = 8 * kMegabyte;

std::size_t budgetFromEnvironment()
{
    // Read once, on first use of the default budget, as a whole number of megabytes: "16" gives 16
    // MB, while unset, empty or text such as "16M" keeps 8 MB.
    const char* megabytes = std::getenv("ZARNO_ROW_MEMORY_MB");
    if (!megabytes || !*megabytes)
        return kRowMemoryBudget;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(megabytes, &end, 10);
    return *end == '\0' ? static_cast<std::size_t>(value) * kMegabyte : kRowMemoryBudget;
}

std::atomic<std::size_t>& defaultBudget()
{
    static std::atomic<std::size_t> budget{budgetFromEnvironment()};
    return budget;
}

} // namespace

std::size_t Query::defaultRowMemoryBudget()
{
    return defaultBudget().load();
}

void Query::setDefaultRowMemoryBudget(std::size_t bytes)
{
    defaultBudget().store(bytes);
}

Query::Query(const QString& databaseName)
    : m_databaseName(databaseName), m_sql([this] { statementChanged(); }), m_rows(defaultRowMemoryBudget())
{
}

Query::~Query()
{
    close();
}

const Value& Query::nullValue()
{
    static const Value null;
    return null;
}

void Query::setDatabaseName(const QString& name)
{
    close();
    m_databaseName = name;
}

void Query::statementChanged()
{
    close();
    m_params.rebuild(Params::parseNames(m_sql.text()));
}

Database& Query::resolveDatabase()
{
    return EngineSession::instance().database(m_databaseName);
}

std::unique_ptr<DriverCursor> Query::run()
{
    const std::string text = m_sql.text().toStdString();
    BoundParams bound;
    bound.reserve(m_params.count());
    for (int i = 0; i < m_params.count(); ++i) {
        const Param& p = m_params.at(i);
        // Every parameter needs a value, even one set to null with clear(); this check comes
        // before the database is looked up.
        if (!p.isBound())
            throw DatabaseError(DatabaseError::Category::Engine,
                                "No value for parameter '" + p.name().toStdString() + "'", text);
        bound.emplace_back(p.name(), p.value());
    }
    Database& database = resolveDatabase();
    DriverConnection& connection = database.connection();
    std::unique_ptr<DriverCursor> cursor = connection.execute(text, bound);
    // Set only once execute() has returned, so a statement that throws leaves m_database as it
    // was.
    m_database = &database;
    return cursor;
}

void Query::open()
{
    // An open query is not run again; close() it first to get fresh rows.
    if (m_active)
        return;
    std::unique_ptr<DriverCursor> cursor = run();
    if (cursor->columns().empty())
        throw DatabaseError(DatabaseError::Category::Engine, "The statement returned no result set",
                            m_sql.text().toStdString());
    activate(std::move(cursor));
}

bool Query::openOrExecute()
{
    close();
    std::unique_ptr<DriverCursor> cursor = run();
    if (!cursor->columns().empty()) {
        activate(std::move(cursor));
        return true;
    }
    std::vector<Value> row;
    // Reads through any rows so the statement finishes before rowsAffected() is read.
    while (cursor->fetch(row)) {
    }
    m_rowsAffected = cursor->rowsAffected();
    return false;
}

void Query::activate(std::unique_ptr<DriverCursor> cursor)
{
    m_cursor = std::move(cursor);
    m_fields.clear();
    const auto& columns = m_cursor->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        m_fields.emplace_back(this, i, columns[i].name, columns[i].type);
    m_rows.reset(static_cast<int>(columns.size()));
    m_active = true;
    // Registers with the database that run() recorded; close() removes it again.
    m_database->addDataset(this);
    m_rowsAffected = 0;
    // The first row is fetched at once so that eof and recNo tell an empty result (eof, recNo -1)
    // from one with rows (recNo 0).
    fetchOne();
    m_bof = true;
    m_eof = isEmpty();
    m_current = isEmpty() ? -1 : 0;
}

void Query::execSQL()
{
    close();
    std::unique_ptr<DriverCursor> cursor = run();
    std::vector<Value> row;
    while (cursor->fetch(row)) {
    }
    m_rowsAffected = cursor->rowsAffected();
}

void Query::close()
{
    // Nothing to undo on an idle query, so closing twice is harmless.
    if (!m_active && !m_cursor)
        return;
    m_cursor.reset();
    m_rows.clear();
    m_fields.clear();
    m_current = -1;
    m_active = false;
    m_eof = true;
    m_bof = true;
    if (m_database)
        m_database->removeDataset(this);
    m_database = nullptr;
}

bool Query::fetchOne()
{
    if (!m_cursor)
        return false;
    if (!m_cursor->fetch(m_fetched)) {
        // A null cursor is what allFetched() reports and where later fetches stop.
        m_cursor.reset(); // done: let the statement go
        return false;
    }
    m_rows.append(m_fetched); // moves the values out; the vector is reused for the next row
    return true;
}

int Query::fetchMore(int count)
{
    int got = 0;
    while (got < count && fetchOne())
        ++got;
    return got;
}

Field& Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(DatabaseError::Category::Engine, "Field index out of range");
    return m_fields[index];
}

Field* Query::findField(const QString& name)
{
    for (Field& f : m_fields)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(DatabaseError::Category::Engine, "Field '" + name.toStdString() + "' not found",
                        m_sql.text().toStdString());
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Field& f : m_fields)
        names << f.name();
    return names;
}

void Query::setCurrent(int row)
{
    m_current = row;
}

void Query::first()
{
    m_bof = true;
    m_eof = isEmpty();
    m_current = isEmpty() ? -1 : 0;
}

void Query::next()
{
    if (!m_active || m_current < 0) {
        m_eof = true;
        return;
    }
    // Past the fetched rows one more is pulled from the cursor. With three rows and row 2 current,
    // next() finds no fourth, sets eof and stays on row 2.
    if (m_current + 1 < fetchedCount() || fetchOne()) {
        ++m_current;
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true; // stays on the last row
    }
}

void Query::prior()
{
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        m_bof = false;
    } else {
        // On the first row, or with no row, the position stays and only bof is set.
        m_bof = true;
    }
}

void Query::last()
{
    while (fetchOne()) {
    }
    // Fetches everything first; an empty result leaves recNo -1 with both bof and eof set.
    m_current = fetchedCount() - 1;
    m_eof = true;
    m_bof = isEmpty();
}

bool Query::isEmpty() const
{
    return m_rows.rowCount() == 0;
}

void Query::moveTo(int row)
{
    // Fetches until `row` exists or the cursor ends; a row still not there is an engine error and
    // the position is unchanged.
    while (row >= fetchedCount() && fetchOne()) {
    }
    if (row < 0 || row >= fetchedCount())
        throw DatabaseError(DatabaseError::Category::Engine, "Row out of range");
    m_current = row;
    m_bof = row == 0;
    m_eof = false;
}

int Query::recordCount()
{
    // Fetches every remaining row without moving the current row.
    while (fetchOne()) {
    }
    return fetchedCount();
}

} // namespace zarno::db
