/*
 * Serves report rows from a db::Query, fetching from the driver only as far as a requested row.
 * value and setCurrentRow both go through rowExists first. A missing or inactive query has no
 * columns and no rows.
 */
#include "QueryPipeline.h"

#include "platform/db/Query.h"

namespace zarno::report {

int QueryPipeline::columnIndex(const QString& name) const
{
    if (!m_query || !m_query->isActive())
        return -1;
    const QStringList names = m_query->fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool QueryPipeline::rowExists(int row)
{
    if (!m_query || !m_query->isActive() || row < 0)
        return false;
    // Fetch in blocks so that walking a large result does not call the driver per row.
    while (row >= m_query->fetchedCount() && !m_query->allFetched())
        if (m_query->fetchMore(256) == 0)
            break;
    return row < m_query->fetchedCount();
}

QVariant QueryPipeline::value(int row, int column)
{
    if (column < 0 || !rowExists(row))
        return QVariant();
    return m_query->value(row, column).toVariant();
}

void QueryPipeline::setCurrentRow(int row)
{
    if (m_query && m_query->isActive() && row >= 0 && row != m_query->recNo() && rowExists(row))
        m_query->moveTo(row);
}

} // namespace zarno::report
