#pragma once
// The process-wide engine session. A host opens its connections here and hands them to a module
// as opaque handles (DbHandle); the module's database component attaches to such a handle. The
// session knows every handle it issued: a handle it did not issue, or one already closed, is
// refused with an engine error. The session also keeps the drivers by name and the database
// components by database name, so that a query can name its database ("Data_Base").
//
// The engine lives in the shared library libzarnodb.so so that a host and the modules it loads
// share one session, as they share one database engine.

#include "Driver.h"
#include "ParamList.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace zarno::db {

class Database;

struct DbHandleTag;
using DbHandle = DbHandleTag*; // opaque; never dereferenced

class EngineSession
{
public:
    static EngineSession& instance();

    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    void registerDriver(std::shared_ptr<Driver> driver); // replaces a driver of the same name
    Driver& driver(const QString& name);                  // by name, any letter case

    // Opens a connection with a driver and issues its handle.
    DbHandle openDatabase(const QString& driverName, const ParamList& params);
    // Closes the connection behind a handle; the handle is refused from then on.
    void closeDatabase(DbHandle handle);
    bool isValid(DbHandle handle) const;
    // The connection behind a live handle; an engine error for a foreign or closed handle.
    std::shared_ptr<DriverConnection> connection(DbHandle handle) const;

    // Database components by database name (letter case ignored); the first registered wins.
    void registerDatabase(Database* database);
    void unregisterDatabase(Database* database);
    Database* findDatabase(const QString& databaseName) const;
    Database& database(const QString& databaseName) const; // engine error when unknown

private:
    EngineSession();
    ~EngineSession();

    std::map<std::uintptr_t, std::shared_ptr<DriverConnection>> m_connections;
    std::uintptr_t m_nextHandle = 0x5A0001;
    std::map<QString, std::shared_ptr<Driver>> m_drivers; // key in upper case
    std::vector<Database*> m_databases;
};

} // namespace zarno::db
