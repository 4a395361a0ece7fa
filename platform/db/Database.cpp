/*
 * Implements the database component's life cycle. Each instance is registered with the
 * EngineSession singleton for its whole lifetime. A non-null m_connection marks it connected,
 * whether through its own handle or an attached one. Queries register while open, so close() can
 * close them before dropping the connection, and connection() opens on demand.
 */
#include "Database.h"

#include "DatabaseError.h"
#include "Driver.h"
#include "Query.h"

#include <algorithm>

namespace zarno::db {

Database::Database(const QString& databaseName, const QString& driverName)
    : m_databaseName(databaseName), m_driverName(driverName)
{
    // The session holds this address until the destructor unregisters it.
    EngineSession::instance().registerDatabase(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing lets handles go; nothing here may escape a destructor.
    }
    EngineSession::instance().unregisterDatabase(this);
}

void Database::setDatabaseName(const QString& name)
{
    m_databaseName = name;
}

void Database::setDriverName(const QString& name)
{
    // Connected includes attached: any non-null m_connection blocks the change.
    if (isConnected())
        throw DatabaseError(DatabaseError::Category::Engine,
                            "Cannot perform this operation on an open database");
    m_driverName = name;
}

void Database::setParams(const ParamList& params)
{
    if (isConnected())
        throw DatabaseError(DatabaseError::Category::Engine,
                            "Cannot perform this operation on an open database");
    m_params = params;
}

void Database::attach(DbHandle handle)
{
    if (isConnected())
        close();
    // Fetched before any field changes, so a throw for a foreign or closed handle leaves the
    // component detached after the close above.
    std::shared_ptr<DriverConnection> connection = EngineSession::instance().connection(handle);
    m_attachedHandle = handle;
    m_connection = std::move(connection);
}

void Database::detach()
{
    close();
}

void Database::open()
{
    if (isConnected())
        return;
    // Runs only on a real login, since an attached or connected component returned above.
    if (m_beforeConnect)
        m_beforeConnect(*this);
    EngineSession& session = EngineSession::instance();
    m_ownHandle = session.openDatabase(m_driverName, m_params);
    m_connection = session.connection(m_ownHandle);
    // The connection stays open even when the preparation fails; the error reaches the caller
    // whose query needed the connection, and later queries do not repeat the preparation.
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::closeDatasets()
{
    // Closing a query removes it from the list; work on a copy.
    std::vector<Query*> datasets = m_datasets;
    for (Query* q : datasets)
        q->close();
    m_datasets.clear();
}

void Database::close()
{
    closeDatasets();
    m_connection.reset();
    m_attachedHandle = nullptr;
    if (m_ownHandle) {
        // The own handle is cleared before closing, so a close that throws leaves nothing for a
        // later close to retry.
        DbHandle own = m_ownHandle;
        m_ownHandle = nullptr;
        EngineSession::instance().closeDatabase(own);
    }
}

DbHandle Database::handle() const
{
    return m_attachedHandle ? m_attachedHandle : m_ownHandle;
}

DriverConnection& Database::connection()
{
    if (!m_connection)
        open();
    // A connection can exist yet report itself closed; the error names the database.
    if (!m_connection->isOpen())
        throw DatabaseError(DatabaseError::Category::Engine,
                            "The connection of database " + m_databaseName.toStdString() + " is closed");
    return *m_connection;
}

void Database::addDataset(Query* query)
{
    // Adding a query twice keeps one entry.
    if (std::find(m_datasets.begin(), m_datasets.end(), query) == m_datasets.end())
        m_datasets.push_back(query);
}

void Database::removeDataset(Query* query)
{
    // Removes every entry for the query; an unknown query changes nothing.
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), query), m_datasets.end());
}

} // namespace zarno::db
