/*
 * Reads a field's value from its query's current row, or a shared null value when no fetched row
 * is current.
 */
#include "Field.h"

#include "Query.h"

namespace zarno::db {

const Value& Field::value() const
{
    const int row = m_query->m_current;
    if (row < 0 || row >= m_query->fetchedCount())
        return Query::nullValue();
    return m_query->m_rows.row(row)[m_index];
}

} // namespace zarno::db
