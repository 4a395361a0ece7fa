/*
 * Serves rows either from stored vectors of values or, when a function is set, by calling it for
 * rows 0 to count−1. While a function is set it takes precedence over any stored rows.
 */
#include "MemoryPipeline.h"

namespace zarno::report {

MemoryPipeline::MemoryPipeline(const QStringList& columns, std::vector<std::vector<QVariant>> rows)
    : m_columns(columns), m_rows(std::move(rows))
{}

MemoryPipeline::MemoryPipeline(const QStringList& columns, int rowCount, RowFunction function)
    : m_columns(columns), m_generatedCount(rowCount), m_function(std::move(function))
{}

void MemoryPipeline::addRow(std::vector<QVariant> row)
{
    m_rows.push_back(std::move(row));
}

void MemoryPipeline::clear()
{
    m_rows.clear();
    // Back to stored-row mode with no rows.
    m_generatedCount = -1;
    m_function = nullptr;
}

int MemoryPipeline::columnIndex(const QString& name) const
{
    // Matching ignores case and the first match wins; -1 when absent.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool MemoryPipeline::rowExists(int row)
{
    if (row < 0)
        return false;
    if (m_function)
        return row < m_generatedCount;
    return row < static_cast<int>(m_rows.size());
}

QVariant MemoryPipeline::value(int row, int column)
{
    if (column < 0 || !rowExists(row))
        return QVariant();
    if (m_function)
        return m_function(row, column);
    const auto& values = m_rows[row];
    // A stored row may be shorter than the column list, and its missing cells read as a null
    // QVariant.
    return column < static_cast<int>(values.size()) ? values[column] : QVariant();
}

} // namespace zarno::report
