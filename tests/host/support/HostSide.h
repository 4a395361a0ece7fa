#pragma once
// What the host does on its own connection around the module: it logs in to the stand-in
// database, writes the hand-over rows of zarno.zarno_session and may close its connection.

#include "tests/data/support/StandinDatabase.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace zarno::test {

class HostSide
{
public:
    explicit HostSide(const StandinDatabase& database);
    ~HostSide();
    HostSide(const HostSide&) = delete;
    HostSide& operator=(const HostSide&) = delete;

    db::DbHandle handle() const { return m_handle; }
    // Closes the host's connection (the module may still hold the handle) and opens a new one.
    void closeConnection();
    void reopen();

    // Replaces the hand-over rows with `rows` (name without the "*BDE*" prefix, value), in order.
    void writeHandOver(const std::vector<std::pair<QString, QString>>& rows) const;
    QStringList sessionRowNames() const;

private:
    const StandinDatabase& m_database;
    db::DbHandle m_handle = nullptr;
};

} // namespace zarno::test
