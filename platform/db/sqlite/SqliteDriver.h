#pragma once
// The SQLite driver. Parameters: "SERVER NAME" is the database file, which must exist (":memory:"
// and "file:" URIs aside): opening never creates one, a missing file is "could not resolve"
// (ORA-12154 through the Oracle dialect); "USER NAME" and "PASSWORD" are the login, checked by the
// server objects when there are any. Registered twice in the engine
// session: as "SQLITE" (plain SQLite SQL) and as "ORACLE" (statements go through the Oracle
// dialect layer first, translations cached by statement text).
//
// Declared column types map to field types: DATE and TIMESTAMP → date-time (stored as a day
// count, see Value.h), INT → integer, NUMBER/REAL/FLOAT/NUMERIC/DECIMAL → floating point,
// CHAR/TEXT/CLOB → text, BLOB → large object. The dialect's hints take precedence; a computed
// column without either takes the type of the first value read.

#include "../Driver.h"
#include "ServerObjects.h"
#include "SqlDialect.h"

#include <memory>

namespace zarno::db {

class SqliteDriver : public Driver
{
public:
    SqliteDriver(QString name, std::shared_ptr<const SqlDialect> dialect);

    QString name() const override { return m_name; }
    std::shared_ptr<DriverConnection> connect(const ParamList& params) override;

    // Process-wide server objects for every connection opened from now on (null: none).
    static void setServerObjects(std::shared_ptr<ServerObjects> objects);
    static std::shared_ptr<ServerObjects> serverObjects();

    // Registers "SQLITE" and "ORACLE" (with the given Oracle dialect) in the engine session.
    static void registerDrivers(std::shared_ptr<const SqlDialect> oracleDialect);

private:
    QString m_name;
    std::shared_ptr<const SqlDialect> m_dialect;
};

} // namespace zarno::db
