/*
 * Writes a table to a new sheet from top to bottom, the order the workbook's row-by-row writing
 * needs. Headings and column widths go in row 0 and entries start at row 1; then comes a filter
 * over every written row and the frozen header.
 */
#include "TypedSheet.h"

#include "platform/db/Value.h"

namespace zarno::forms {

namespace {

using CellFormat = WorkbookFile::CellFormat;

void writeCell(WorkbookFile& book, int sheet, int row, int column, const QVariant& value,
               const TypedSheet::Column& format)
{
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QDate:
        book.writeNumber(sheet, row, column, db::toDayCount(value.toDate()), CellFormat::Date);
        return;
    case QMetaType::QDateTime:
        book.writeNumber(sheet, row, column, db::toDayCount(value.toDateTime()), CellFormat::DateTime);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        book.writeNumber(sheet, row, column, value.toDouble(), format.format);
        return;
    // Anything else, a bool included, is written as its QVariant text.
    default:
        book.writeText(sheet, row, column, value.toString());
        return;
    }
}

} // namespace

void TypedSheet::write(WorkbookFile& book, const QString& name, const std::vector<Column>& columns,
                       const std::vector<std::vector<QVariant>>& rows)
{
    const int sheet = book.addSheet(name);
    const int count = static_cast<int>(columns.size());
    for (int column = 0; column < count; ++column) {
        book.writeText(sheet, 0, column, columns[column].heading, CellFormat::Bold);
        book.setColumnWidth(sheet, column, columns[column].width);
    }
    int row = 1;
    for (const std::vector<QVariant>& values : rows) {
        // Values past the last column are dropped, and a shorter entry leaves its remaining cells
        // empty.
        for (int column = 0; column < count && column < static_cast<int>(values.size()); ++column)
            writeCell(book, sheet, row, column, values[column], columns[column]);
        ++row;
    }
    // row - 1 is the last written row. With 3 columns and 2 entries the filter spans rows 0 to 2
    // and columns 0 to 2; with no entries it covers the header alone.
    if (count > 0)
        book.setAutoFilter(sheet, 0, 0, row - 1, count - 1);
    book.freezeRows(sheet, 1);
}

} // namespace zarno::forms
