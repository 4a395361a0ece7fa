#pragma once
// A database component: the named entry through which queries reach a connection. It is either
// detached, attached to a connection someone else opened (a host's handle), or connected by
// itself. Attaching and detaching never close the host's connection. When a query needs the
// database while it is neither attached nor connected, it logs in with its parameter list and
// then runs its after-connect handler once for that connection.

#include "EngineSession.h"
#include "ParamList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarno::db {

class DriverConnection;
class Query;

class Database
{
public:
    explicit Database(const QString& databaseName = QString(), const QString& driverName = "ORACLE");
    ~Database(); // closes (lets an attached handle go)

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name); // re-registers under the new name
    QString driverName() const { return m_driverName; }
    void setDriverName(const QString& name);

    // The parameter list; it may only be changed while the component is not connected.
    const ParamList& params() const { return m_params; }
    void setParams(const ParamList& params);

    void setLoginPrompt(bool prompt) { m_loginPrompt = prompt; }
    bool loginPrompt() const { return m_loginPrompt; }

    using AfterConnectHandler = std::function<void(Database&)>;
    void setAfterConnect(AfterConnectHandler handler) { m_afterConnect = std::move(handler); }
    // Runs before the component logs in by itself; an error it throws ends the attempt.
    void setBeforeConnect(AfterConnectHandler handler) { m_beforeConnect = std::move(handler); }

    // Attaches to a connection issued by the engine session. Fails with an engine error for a
    // foreign or closed handle, leaving the component detached. Does not run after-connect.
    void attach(DbHandle handle);
    // Lets the attached handle go (the host's connection stays open); closes own connections too.
    void detach();
    // Logs in with the parameter list and runs the after-connect handler.
    void open();
    // Closes every dataset using the component, then detaches or closes its own connection.
    void close();
    void closeDatasets();

    bool isConnected() const { return m_connection != nullptr; }
    bool isAttached() const { return m_attachedHandle != nullptr; }
    DbHandle handle() const; // the attached handle, or the own connection's handle, or null

    // The connection to run statements on; connects by itself first when needed.
    DriverConnection& connection();

    // Datasets register themselves while open so that close() can close them.
    void addDataset(Query* query);
    void removeDataset(Query* query);

private:
    QString m_databaseName;
    QString m_driverName;
    ParamList m_params;
    bool m_loginPrompt = false;
    AfterConnectHandler m_beforeConnect;
    AfterConnectHandler m_afterConnect;
    DbHandle m_attachedHandle = nullptr;
    DbHandle m_ownHandle = nullptr;
    std::shared_ptr<DriverConnection> m_connection;
    std::vector<Query*> m_datasets;
};

} // namespace zarno::db
