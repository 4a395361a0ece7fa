/*
 * The checks run on the rows of CriteriaTable and on no hard-coded list of boxes.
 * beforeShippedItems counts the criteria that restrict this run, then scans the ranges in table
 * order, then looks for a lone production order of 0. The line list is checked on its own through
 * LineList's parse. needsShippedItemsCheck tells the caller whether the database check runs
 * between the two.
 */
#include "CriteriaCheck.h"

#include "LineList.h"

namespace zarno::shipping {

const QString CriteriaCheck::kNoCriterion = QStringLiteral("É Necessário escolher uma das opções!!!");
const QString CriteriaCheck::kOnlyProductionOrder =
    QStringLiteral("É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!");

namespace {

// The criteria that count: ticked and adding their lines to this run's type (a synthetic run
// unticks the box number before it builds the statement, so there it would restrict nothing).
int tickedCount(const ShippingCriteria& c)
{
    int count = 0;
    for (const CriterionRow& row : CriteriaTable::rows()) {
        // The region row has countsAsCriterion false, so ticking only the region gives 0 and
        // fails. In a synthetic run the box-number row is left out even when ticked.
        const bool counts = row.countsAsCriterion && c.state(row).ticked &&
                            !(row.applies == Applies::WhenTickedAnalytic && c.synthetic);
        count += counts ? 1 : 0;
    }
    return count;
}

std::optional<CriteriaFailure> dateRanges(const ShippingCriteria& c)
{
    for (const CriterionRow& row : CriteriaTable::rows()) {
        if (!row.isRange())
            continue;
        const CriterionState range = c.state(row);
        // Only a ticked range is compared, and a start equal to its end passes. The first failing
        // row in table order wins, and the focus goes to its first date box (row.from).
        if (range.ticked && range.start > range.end)
            return CriteriaFailure{QString::fromUtf8(row.rangeMessage), QLatin1String(row.from), true};
    }
    return std::nullopt;
}

} // namespace

std::optional<CriteriaFailure> CriteriaCheck::beforeShippedItems(const ShippingCriteria& criteria)
{
    const int ticked = tickedCount(criteria);
    if (ticked == 0)
        return CriteriaFailure{kNoCriterion,
                               QLatin1String(CriteriaTable::row(QStringLiteral("romaneio")).check), false};
    if (auto failure = dateRanges(criteria))
        return failure;
    const Criterion<QString> productionOrder = criteria.text(QStringLiteral("op"));
    // Example: the production order ticked with the text "0" and nothing else counted gives ticked
    // == 1 and fails. The same "0" with any other counted criterion passes here.
    if (ticked == 1 && productionOrder.ticked && productionOrder.value == QLatin1String("0"))
        return CriteriaFailure{kOnlyProductionOrder,
                               QLatin1String(CriteriaTable::row(QStringLiteral("op")).check), true};
    return std::nullopt;
}

std::optional<CriteriaFailure> CriteriaCheck::lineList(const ShippingCriteria& criteria)
{
    const Criterion<QString> lines = criteria.text(QStringLiteral("linhas"));
    if (!lines.ticked)
        return std::nullopt;
    const LineList list = LineList::parse(lines.value);
    if (list.isValid())
        return std::nullopt;
    return CriteriaFailure{list.errorMessage(),
                           QLatin1String(CriteriaTable::row(QStringLiteral("linhas")).box), true};
}

bool CriteriaCheck::needsShippedItemsCheck(const ShippingCriteria& criteria)
{
    // The boxes' values are read whether or not their criteria are ticked.
    return criteria.number(QStringLiteral("romaneio")).value != 0 ||
           criteria.number(QStringLiteral("pedido")).value != 0;
}

} // namespace zarno::shipping
