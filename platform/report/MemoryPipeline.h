#pragma once
// A pipeline over rows held in memory: column names and rows of values, or a function that
// computes a row on request (for generated data).

#include "ReportPipeline.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace zarno::report {

class MemoryPipeline : public ReportPipeline
{
public:
    using RowFunction = std::function<QVariant(int row, int column)>;

    MemoryPipeline() = default;
    MemoryPipeline(const QStringList& columns, std::vector<std::vector<QVariant>> rows);
    // Generated rows: `rowCount` rows whose values come from `function`.
    MemoryPipeline(const QStringList& columns, int rowCount, RowFunction function);

    void setColumns(const QStringList& columns) { m_columns = columns; }
    void addRow(std::vector<QVariant> row);
    void clear();

    int columnIndex(const QString& name) const override;
    bool rowExists(int row) override;
    QVariant value(int row, int column) override;

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    int m_generatedCount = -1;
    RowFunction m_function;
};

} // namespace zarno::report
