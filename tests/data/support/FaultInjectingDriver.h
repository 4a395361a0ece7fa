#pragma once
// An "ORACLE" driver for tests that makes chosen statements fail: it counts every statement text
// sent on its connections (host and module alike) and, for the counts armed, throws the error a
// dropped server connection gives instead of running the statement (`failing`), or runs it and
// throws that error at the first fetch of its rows (`failingAtFetch`: the cursor exists, as when
// the connection drops while the rows come). Every other statement goes to the real
// Oracle-over-SQLite driver. install() puts it in the engine session in place of the real one for
// connections opened from then on, uninstall() puts the real one back; the library under test is
// left as shipped. It also keeps the cursors still open by statement, so that a test sees a query
// left open.

#include "platform/db/Driver.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zarno::test {

struct FaultPlan
{
    std::vector<std::string> statements; // every statement sent since the last arm()
    std::set<int> failing;               // 1-based counts that fail
    std::set<int> failingAtFetch;        // 1-based counts whose first fetch fails
    std::vector<std::string> failed;     // the statements made to fail, in order
    // Cursors alive now (rows not all read, statement not let go), by statement text; an entry
    // stays while its count is above 0.
    std::map<std::string, int> openCursors;

    void arm(std::set<int> counts, std::set<int> countsAtFetch = {})
    {
        statements.clear();
        failed.clear();
        failing = std::move(counts);
        failingAtFetch = std::move(countsAtFetch);
    }
    void disarm() { arm({}); }
    int openCursorCount() const
    {
        int count = 0;
        for (const auto& entry : openCursors)
            count += entry.second;
        return count;
    }
};

class FaultInjectingDriver : public db::Driver
{
public:
    static const char* errorText() { return "ORA-03113: end-of-file on communication channel"; }
    static std::shared_ptr<FaultPlan> install();
    static void uninstall();

    explicit FaultInjectingDriver(std::shared_ptr<FaultPlan> plan);
    QString name() const override { return QStringLiteral("ORACLE"); }
    std::shared_ptr<db::DriverConnection> connect(const db::ParamList& params) override;

private:
    std::shared_ptr<db::Driver> m_real;
    std::shared_ptr<FaultPlan> m_plan;
};

} // namespace zarno::test
