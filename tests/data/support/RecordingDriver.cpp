/*
 * Wraps the Oracle-over-SQLite driver so that each connection writes the text of every statement
 * into one shared StatementLog, then hands the statement and its parameters to the real
 * connection. The log's helpers then tell how often an exact text was sent and whether any text
 * contains a fragment. The other connection calls pass straight through.
 */
#include "RecordingDriver.h"

#include "platform/db/EngineSession.h"
#include "platform/db/oracle/OracleDialect.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <algorithm>

namespace zarno::test {

namespace {

class RecordingConnection : public db::DriverConnection
{
public:
    RecordingConnection(std::shared_ptr<db::DriverConnection> real, std::shared_ptr<StatementLog> log)
        : m_real(std::move(real)), m_log(std::move(log))
    {}
    std::unique_ptr<db::DriverCursor> execute(const std::string& sql, const db::BoundParams& params) override
    {
        // The text is logged before execution, so a statement the real driver rejects is still
        // recorded; bound parameters are not logged.
        m_log->statements.push_back(sql);
        return m_real->execute(sql, params);
    }
    QString userName() const override { return m_real->userName(); }
    bool isOpen() const override { return m_real->isOpen(); }
    void close() override { m_real->close(); }
    void* nativeHandle() override { return m_real->nativeHandle(); }

private:
    std::shared_ptr<db::DriverConnection> m_real;
    std::shared_ptr<StatementLog> m_log;
};

} // namespace

int StatementLog::count(const std::string& statement) const
{
    // Counts whole-text matches, so a statement that differs by one space counts as another
    // statement; an empty log gives 0.
    return static_cast<int>(std::count(statements.begin(), statements.end(), statement));
}

bool StatementLog::containsText(const std::string& part) const
{
    // True when any statement contains `part` as a substring; an empty log gives false whatever
    // `part` is.
    return std::any_of(statements.begin(), statements.end(),
                       [&part](const std::string& s) { return s.find(part) != std::string::npos; });
}

std::shared_ptr<StatementLog> RecordingDriver::install()
{
    auto log = std::make_shared<StatementLog>();
    // The driver and all its connections share this log, so the returned pointer sees statements
    // as they are sent.
    db::EngineSession::instance().registerDriver(std::make_shared<RecordingDriver>(log));
    return log;
}

RecordingDriver::RecordingDriver(std::shared_ptr<StatementLog> log)
    : m_real(std::make_shared<db::SqliteDriver>(QStringLiteral("ORACLE"),
                                                std::make_shared<db::OracleDialect>())),
      m_log(std::move(log))
{}

std::shared_ptr<db::DriverConnection> RecordingDriver::connect(const db::ParamList& params)
{
    return std::make_shared<RecordingConnection>(m_real->connect(params), m_log);
}

} // namespace zarno::test
