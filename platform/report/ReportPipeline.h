#pragma once
// The rows a layout prints, read by row index. Implementations fetch rows lazily; rowExists()
// is how the engine learns where the data ends, so a pipeline over a large result is never
// counted in advance.
//
// columnIndex() finds a column by name without regard to letter case and gives -1 when the
// result has no such column; the engine prints nothing for such a field.

#include <QString>
#include <QVariant>

namespace zarno::report {

class ReportPipeline
{
public:
    virtual ~ReportPipeline() = default;

    virtual int columnIndex(const QString& name) const = 0;
    virtual bool rowExists(int row) = 0;
    // Null QVariant for null values; numbers as double or qint64, dates as QDate/QDateTime.
    virtual QVariant value(int row, int column) = 0;
    // The row the engine is printing; a pipeline over a data set moves the set's cursor there so
    // that print-time code reading the set sees the same row. -1: before the first row.
    virtual void setCurrentRow(int row) {}
};

} // namespace zarno::report
