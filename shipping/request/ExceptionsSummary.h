#pragma once
// ExceptionsSummary: the exceptions of a shipping run as text and as a table.
//
// text() is what expedicao-report writes on standard output: a heading with the number of
// exceptions, one line per kind with its count (a kind the run did not check says so), then one
// line per exception: its kind, load list, order, client, product, box, entry lot and the values
// that make it one, fields separated by "; ". Numbers and dates as the module writes them
// (decimal comma, dd/mm/yyyy).
//
// table() gives the rows of the workbook's sheet "Exceções": typed values (numbers, text; dates as
// day counts; an empty QVariant for a missing value) under the headings of columns().

#include "ShippingException.h"
#include "ShippingExceptions.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace zarno::shipping {

class ExceptionsSummary
{
public:
    // How a column's numbers are shown: as they are, kilograms with three decimals, or day counts
    // since 30/12/1899 as a date or a date with the time of day.
    enum class Shown
    {
        Plain,
        Weight,
        Date,
        DateTime
    };

    struct Column
    {
        QString heading;
        double width = 12;
        Shown shown = Shown::Plain;
    };

    static QString text(const std::vector<ShippingException>& exceptions, const ShippingExceptions::Checks& checks);

    static const std::vector<Column>& columns();
    static std::vector<std::vector<QVariant>> table(const std::vector<ShippingException>& exceptions);

    static const QString kSheetName;
};

} // namespace zarno::shipping
