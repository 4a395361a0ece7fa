/*
 * Keeps drivers under upper-cased names, issued handles mapped to open driver connections, and the
 * database components for lookup by name. A handle is an integer key cast to the opaque pointer
 * type; each call casts it back and looks it up, refusing keys absent from the map.
 */
#include "EngineSession.h"

#include "Database.h"
#include "DatabaseError.h"
#include "oracle/OracleDialect.h"
#include "sqlite/SqliteDriver.h"

#include <algorithm>

namespace zarno::db {

namespace {

[[noreturn]] void invalidHandle()
{
    throw DatabaseError(DatabaseError::Category::Engine,
                        "Invalid database handle: it was not issued by this engine session or it is closed");
}

std::uintptr_t keyOf(DbHandle handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

EngineSession& EngineSession::instance()
{
    static EngineSession session;
    return session;
}

EngineSession::EngineSession()
{
    // Two drivers: "SQLITE" without a dialect, and "ORACLE", which is also the SQLite driver but
    // given an Oracle dialect.
    registerDriver(std::make_shared<SqliteDriver>("SQLITE", nullptr));
    registerDriver(std::make_shared<SqliteDriver>("ORACLE", std::make_shared<OracleDialect>()));
}

EngineSession::~EngineSession()
{
    // Connections whose handles were never closed are closed when the session is destroyed.
    for (auto& entry : m_connections)
        entry.second->close();
}

void EngineSession::registerDriver(std::shared_ptr<Driver> driver)
{
    m_drivers[driver->name().toUpper()] = std::move(driver);
}

Driver& EngineSession::driver(const QString& name)
{
    auto it = m_drivers.find(name.toUpper());
    if (it == m_drivers.end())
        throw DatabaseError(DatabaseError::Category::Engine,
                            "Driver not found: " + name.toStdString());
    return *it->second;
}

DbHandle EngineSession::openDatabase(const QString& driverName, const ParamList& params)
{
    std::shared_ptr<DriverConnection> connection = driver(driverName).connect(params);
    // Keys count up from the start value and are never reused, so a closed handle cannot come to
    // name a later connection.
    const std::uintptr_t key = m_nextHandle++;
    m_connections.emplace(key, std::move(connection));
    return reinterpret_cast<DbHandle>(key);
}

void EngineSession::closeDatabase(DbHandle handle)
{
    auto it = m_connections.find(keyOf(handle));
    if (it == m_connections.end())
        invalidHandle();
    // The entry leaves the map before close() runs, so the handle is refused from here on even if
    // closing throws.
    std::shared_ptr<DriverConnection> connection = std::move(it->second);
    m_connections.erase(it);
    connection->close();
}

bool EngineSession::isValid(DbHandle handle) const
{
    return m_connections.count(keyOf(handle)) != 0;
}

std::shared_ptr<DriverConnection> EngineSession::connection(DbHandle handle) const
{
    auto it = m_connections.find(keyOf(handle));
    // A handle still in the map is refused as well when its connection reports it is no longer
    // open; isValid() checks only the map.
    if (it == m_connections.end() || !it->second->isOpen())
        invalidHandle();
    return it->second;
}

void EngineSession::registerDatabase(Database* database)
{
    m_databases.push_back(database);
}

void EngineSession::unregisterDatabase(Database* database)
{
    // Removes every occurrence of the pointer, not only the first.
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), database), m_databases.end());
}

Database* EngineSession::findDatabase(const QString& databaseName) const
{
    for (Database* db : m_databases)
        if (db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

Database& EngineSession::database(const QString& databaseName) const
{
    if (Database* db = findDatabase(databaseName))
        return *db;
    throw DatabaseError(DatabaseError::Category::Engine,
                        "Unknown database: " + databaseName.toStdString());
}

} // namespace zarno::db
