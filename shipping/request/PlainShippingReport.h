#pragma once
// A plain tabular report of the report statement's rows: a title, one line per row with the
// order, load list, product, production date, quantities and weights, and the totals. It stands
// for the banded layouts until those are applied; the rows are read from the pipeline the caller
// sets (the open report query).

#include <QString>
#include <memory>

namespace zarno::report {
class Report;
}

namespace zarno::shipping {

class PlainShippingReport
{
public:
    static std::unique_ptr<report::Report> create(const QString& title);
};

} // namespace zarno::shipping
