/*
 * Wraps the Oracle-over-SQLite driver so every connection it returns shares one FaultPlan. Each
 * execute appends the statement text to plan.statements and uses the new size as that statement's
 * 1-based number. A number in `failing` throws before the real connection sees the statement. A
 * number in `failingAtFetch` runs the statement but makes the cursor throw at its first fetch.
 * Every cursor that reaches the caller is a CountedCursor, which keeps plan.openCursors in step
 * with its own lifetime.
 */
#include "FaultInjectingDriver.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/oracle/OracleDialect.h"
#include "platform/db/sqlite/SqliteDriver.h"

namespace zarno::test {

namespace {

// Both throw sites use this error: the Database category, the driver's fixed text and the
// statement that failed, so a test can match either the text or the statement.
db::DatabaseError injectedError(const std::string& sql)
{
    return db::DatabaseError(db::DatabaseError::Category::Database, FaultInjectingDriver::errorText(), sql);
}

// Counts itself among the plan's open cursors while it lives; fails its first fetch when told to.
class CountedCursor : public db::DriverCursor
{
public:
    CountedCursor(std::unique_ptr<db::DriverCursor> real, std::shared_ptr<FaultPlan> plan, std::string sql,
                  bool failAtFetch)
        : m_real(std::move(real)), m_plan(std::move(plan)), m_sql(std::move(sql)), m_failAtFetch(failAtFetch)
    {
        // operator[] creates the entry at 0 for a text not seen before; two live cursors on the
        // same text make it 2.
        ++m_plan->openCursors[m_sql];
    }
    ~CountedCursor() override
    {
        // Erasing at zero keeps openCursors free of zero entries, so an empty map means no cursor
        // is alive.
        if (--m_plan->openCursors[m_sql] == 0)
            m_plan->openCursors.erase(m_sql);
    }
    CountedCursor(const CountedCursor&) = delete;
    CountedCursor& operator=(const CountedCursor&) = delete;

    const std::vector<db::ColumnInfo>& columns() const override { return m_real->columns(); }
    bool fetch(std::vector<db::Value>& row) override
    {
        // The flag is cleared before the throw, so only the first fetch fails; a second fetch
        // reaches the real cursor, which has not yet been read.
        if (m_failAtFetch) {
            m_failAtFetch = false;
            m_plan->failed.push_back(m_sql);
            throw injectedError(m_sql);
        }
        return m_real->fetch(row);
    }
    std::int64_t rowsAffected() const override { return m_real->rowsAffected(); }

private:
    std::unique_ptr<db::DriverCursor> m_real;
    std::shared_ptr<FaultPlan> m_plan;
    std::string m_sql;
    bool m_failAtFetch;
};

class FaultInjectingConnection : public db::DriverConnection
{
public:
    FaultInjectingConnection(std::shared_ptr<db::DriverConnection> real, std::shared_ptr<FaultPlan> plan)
        : m_real(std::move(real)), m_plan(std::move(plan))
    {}

    std::unique_ptr<db::DriverCursor> execute(const std::string& sql, const db::BoundParams& params) override
    {
        m_plan->statements.push_back(sql);
        // The number rises even for statements that then throw. Example: after arm({2}), the first
        // statement gets 1 and runs, and the second gets 2 and throws.
        const int count = static_cast<int>(m_plan->statements.size());
        if (m_plan->failing.count(count)) {
            m_plan->failed.push_back(sql);
            throw injectedError(sql);
        }
        // The real cursor is made first, so if the real driver throws, no wrapper exists and
        // nothing is counted as open.
        return std::make_unique<CountedCursor>(m_real->execute(sql, params), m_plan, sql,
                                               m_plan->failingAtFetch.count(count) > 0);
    }
    QString userName() const override { return m_real->userName(); }
    bool isOpen() const override { return m_real->isOpen(); }
    void close() override { m_real->close(); }
    void* nativeHandle() override { return m_real->nativeHandle(); }

private:
    std::shared_ptr<db::DriverConnection> m_real;
    std::shared_ptr<FaultPlan> m_plan;
};

} // namespace

std::shared_ptr<FaultPlan> FaultInjectingDriver::install()
{
    auto plan = std::make_shared<FaultPlan>();
    // The plan is shared by the driver, its connections and their cursors, so the test's pointer
    // sees their records as they happen.
    db::EngineSession::instance().registerDriver(std::make_shared<FaultInjectingDriver>(plan));
    return plan;
}

void FaultInjectingDriver::uninstall()
{
    // Registers a fresh real driver built like the one the constructor wraps; the plan is left as
    // it is.
    db::EngineSession::instance().registerDriver(
        std::make_shared<db::SqliteDriver>(QStringLiteral("ORACLE"), std::make_shared<db::OracleDialect>()));
}

FaultInjectingDriver::FaultInjectingDriver(std::shared_ptr<FaultPlan> plan)
    : m_real(std::make_shared<db::SqliteDriver>(QStringLiteral("ORACLE"),
                                                std::make_shared<db::OracleDialect>())),
      m_plan(std::move(plan))
{}

std::shared_ptr<db::DriverConnection> FaultInjectingDriver::connect(const db::ParamList& params)
{
    // Every connection gets the same plan, so statement numbers run across all connections rather
    // than per connection.
    return std::make_shared<FaultInjectingConnection>(m_real->connect(params), m_plan);
}

} // namespace zarno::test
