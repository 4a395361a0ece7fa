#pragma once
// TypedSheet: one sheet of a WorkbookFile holding a table given as values: a bold header row of the
// columns' headings, then one row per entry, each cell typed by its value (numbers as numbers in
// the column's format: three decimals, or a day count shown as a date or a date-time; QDate as a
// date; QDateTime as a date with the time of day; text as text; an empty QVariant as an empty
// cell), a filter over the table and the header frozen.

#include "WorkbookFile.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace zarno::forms {

class TypedSheet
{
public:
    struct Column
    {
        QString heading;
        double width = WorkbookFile::DefaultColumnWidth;
        WorkbookFile::CellFormat format = WorkbookFile::CellFormat::General; // of its numbers
    };

    static void write(WorkbookFile& book, const QString& name, const std::vector<Column>& columns,
                      const std::vector<std::vector<QVariant>>& rows);
};

} // namespace zarno::forms
