#include "HostSide.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace zarno::test {

namespace {
const QString kHostDatabase = QStringLiteral("HOST_SIDE");
}

HostSide::HostSide(const StandinDatabase& database) : m_database(database)
{
    reopen();
}

HostSide::~HostSide()
{
    closeConnection();
}

void HostSide::closeConnection()
{
    // The handle may already have been closed through another owner, so it is closed only while
    // the engine still counts it valid; the pointer is cleared either way.
    if (m_handle && db::EngineSession::instance().isValid(m_handle))
        db::EngineSession::instance().closeDatabase(m_handle);
    m_handle = nullptr;
}

void HostSide::reopen()
{
    closeConnection();
    m_handle = m_database.openHostConnection();
}

void HostSide::writeHandOver(const std::vector<std::pair<QString, QString>>& rows) const
{
    db::Database host(kHostDatabase);
    host.attach(m_handle);
    db::Query query(kHostDatabase);
    // Deleting every *BDE* row first makes the call replace the hand-over set rather than add to
    // it.
    query.sql().setText(QStringLiteral("delete zarno.zarno_session where name like '*BDE*%'"));
    query.execSQL();
    query.sql().setText(QStringLiteral(
        "insert into zarno.zarno_session (name, c_value, n_value) values (:name, :c_value, :n_value)"));
    int order = 0;
    for (const auto& [name, value] : rows) {
        query.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        query.paramByName(QStringLiteral("c_value")).setAsString(value);
        // n_value numbers the rows 1, 2, 3… in the order given, which is the order
        // sessionRowNames() sorts by.
        query.paramByName(QStringLiteral("n_value")).setAsInteger(++order);
        query.execSQL();
    }
}

QStringList HostSide::sessionRowNames() const
{
    db::Database host(kHostDatabase);
    host.attach(m_handle);
    db::Query query(kHostDatabase);
    query.sql().setText(QStringLiteral("select name from zarno.zarno_session order by n_value"));
    query.open();
    QStringList names;
    // Names come back as stored, with their *BDE* prefix, and include any session rows that are
    // not hand-over rows.
    for (query.first(); !query.eof(); query.next())
        names << query.field(0).asString();
    return names;
}

} // namespace zarno::test
