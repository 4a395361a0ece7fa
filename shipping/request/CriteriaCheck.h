#pragma once
// The checks a report run makes on the criteria before it touches the database, in the order the
// window reports them; only the first failure is reported. The shipped-items check, which needs
// the database, comes after these and before the line list.

#include "ShippingCriteria.h"

#include <QString>
#include <optional>

namespace zarno::shipping {

// The control that takes the focus after a failure.
enum class CriteriaControl
{
    cbRomaneio,
    AdrockDateTimeEdit1,
    cxDateEtiquetaInicial,
    AdrockDateTimeEdit3,
    AdrockDateTimeEdit5,
    cbOp,
    sEdit1
};

struct CriteriaFailure
{
    QString message;
    CriteriaControl focus;
    bool silentStop; // false: the run ends normally after the message (no criterion at all)
};

class CriteriaCheck
{
public:
    // No criterion, a date range that ends before it starts, a production order of 0 as the only
    // criterion. A synthetic run ignores the box number, so a box number alone does not count.
    static std::optional<CriteriaFailure> beforeShippedItems(const ShippingCriteria& criteria);

    // The line list, when ticked.
    static std::optional<CriteriaFailure> lineList(const ShippingCriteria& criteria);

    // Whether the shipped-items check runs: a load list or an order other than 0 in its box.
    static bool needsShippedItemsCheck(const ShippingCriteria& criteria);

    static const QString kNoCriterion;
    static const QString kOnlyProductionOrder;
};

} // namespace zarno::shipping
