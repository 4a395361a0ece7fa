#include "SqliteDriver.h"

#include "../EngineSession.h"
#include "SqliteConnection.h"

#include <mutex>
#include <sqlite3.h>

namespace zarno::db {

namespace {
std::shared_ptr<ServerObjects>& serverObjectsSlot()
{
    static std::shared_ptr<ServerObjects> objects;
    return objects;
}

// SQLite counts every allocation under a process-wide lock unless told otherwise; nothing here
// reads those counts, and a report that sorts tens of thousands of rows pays for the lock on each
// of the millions of allocations. The setting only takes before SQLite's first use in the
// process: when the library is loaded into a process that already uses SQLite it is refused and
// the counting stays on.
const bool kMemoryCountingOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
} // namespace

SqliteDriver::SqliteDriver(QString name, std::shared_ptr<const SqlDialect> dialect)
    : m_name(std::move(name)), m_dialect(std::move(dialect))
{}

std::shared_ptr<DriverConnection> SqliteDriver::connect(const ParamList& params)
{
    return std::make_shared<SqliteConnection>(m_dialect, params);
}

void SqliteDriver::setServerObjects(std::shared_ptr<ServerObjects> objects)
{
    serverObjectsSlot() = std::move(objects);
}

std::shared_ptr<ServerObjects> SqliteDriver::serverObjects()
{
    return serverObjectsSlot();
}

void SqliteDriver::registerDrivers(std::shared_ptr<const SqlDialect> oracleDialect)
{
    EngineSession& session = EngineSession::instance();
    session.registerDriver(std::make_shared<SqliteDriver>("SQLITE", nullptr));
    session.registerDriver(std::make_shared<SqliteDriver>("ORACLE", std::move(oracleDialect)));
}

} // namespace zarno::db
