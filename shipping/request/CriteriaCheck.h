#pragma once
// The checks a report run makes on the criteria before it touches the database, in the order the
// window reports them; only the first failure is reported. The shipped-items check, which needs
// the database, comes after these and before the line list.

#include "ShippingCriteria.h"

#include <QString>
#include <optional>

namespace zarno::shipping {

struct CriteriaFailure
{
    QString message;
    QString focus;   // object name of the window's control that takes the focus
    bool silentStop; // false: the run ends normally after the message (no criterion at all)
};

class CriteriaCheck
{
public:
    // No criterion (of the rows of CriteriaTable that count; a synthetic run ignores the box
    // number, so a box number alone does not count), a date range that ends before it starts (its
    // row's message, the focus on its first date box), a production order of 0 as the only
    // criterion.
    static std::optional<CriteriaFailure> beforeShippedItems(const ShippingCriteria& criteria);

    // The line list, when ticked.
    static std::optional<CriteriaFailure> lineList(const ShippingCriteria& criteria);

    // Whether the shipped-items check runs: a load list or an order other than 0 in its box.
    static bool needsShippedItemsCheck(const ShippingCriteria& criteria);

    static const QString kNoCriterion;
    static const QString kOnlyProductionOrder;
};

} // namespace zarno::shipping
