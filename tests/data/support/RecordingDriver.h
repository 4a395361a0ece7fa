#pragma once
// An "ORACLE" driver for tests that records every statement text sent on its connections and
// hands it on to the real Oracle-over-SQLite driver. install() puts it in the engine session in
// place of the real one (for connections opened from then on) and returns the record.

#include "platform/db/Driver.h"

#include <memory>
#include <string>
#include <vector>

namespace zarno::test {

struct StatementLog
{
    std::vector<std::string> statements;
    void clear() { statements.clear(); }
    int count(const std::string& statement) const;
    bool containsText(const std::string& part) const;
};

class RecordingDriver : public db::Driver
{
public:
    static std::shared_ptr<StatementLog> install();

    explicit RecordingDriver(std::shared_ptr<StatementLog> log);
    QString name() const override { return QStringLiteral("ORACLE"); }
    std::shared_ptr<db::DriverConnection> connect(const db::ParamList& params) override;

private:
    std::shared_ptr<db::Driver> m_real;
    std::shared_ptr<StatementLog> m_log;
};

} // namespace zarno::test
