#include "CriteriaCheck.h"

#include "LineList.h"

#include <array>

namespace zarno::shipping {

const QString CriteriaCheck::kNoCriterion = QStringLiteral("É Necessário escolher uma das opções!!!");
const QString CriteriaCheck::kOnlyProductionOrder =
    QStringLiteral("É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!");

namespace {

// The thirteen criteria that count (the region does not). A synthetic run unticks the box
// number before it builds the statement, so there it would restrict nothing.
int tickedCount(const ShippingCriteria& c)
{
    const std::array<bool, 13> ticks = {c.romaneio.ticked,
                                        c.pedido.ticked,
                                        c.cliente.ticked,
                                        c.produto.ticked,
                                        c.caixa.ticked && !c.synthetic,
                                        c.op.ticked,
                                        c.producao.ticked,
                                        c.movimento.ticked,
                                        c.linhas.ticked,
                                        c.faturamento.ticked,
                                        c.etiqueta.ticked,
                                        c.agente.ticked,
                                        c.unidadeFabril.ticked};
    int count = 0;
    for (bool ticked : ticks)
        count += ticked ? 1 : 0;
    return count;
}

template <typename T> bool endsBeforeStart(const CriterionRange<T>& range)
{
    return range.ticked && range.start > range.end;
}

std::optional<CriteriaFailure> dateRanges(const ShippingCriteria& c)
{
    if (endsBeforeStart(c.producao))
        return CriteriaFailure{QStringLiteral("Data de Produção Inválida!!!"),
                               CriteriaControl::AdrockDateTimeEdit1, true};
    if (endsBeforeStart(c.etiqueta))
        return CriteriaFailure{QStringLiteral("Data de Produção Inválida!!!"),
                               CriteriaControl::cxDateEtiquetaInicial, true};
    if (endsBeforeStart(c.movimento))
        return CriteriaFailure{QStringLiteral("Data de Movimentação Inválida!!!"),
                               CriteriaControl::AdrockDateTimeEdit3, true};
    if (endsBeforeStart(c.faturamento))
        return CriteriaFailure{QStringLiteral("Data de Faturamento Inválida!!!"),
                               CriteriaControl::AdrockDateTimeEdit5, true};
    return std::nullopt;
}

} // namespace

std::optional<CriteriaFailure> CriteriaCheck::beforeShippedItems(const ShippingCriteria& criteria)
{
    const int ticked = tickedCount(criteria);
    if (ticked == 0)
        return CriteriaFailure{kNoCriterion, CriteriaControl::cbRomaneio, false};
    if (auto failure = dateRanges(criteria))
        return failure;
    if (ticked == 1 && criteria.op.ticked && criteria.op.value == QLatin1String("0"))
        return CriteriaFailure{kOnlyProductionOrder, CriteriaControl::cbOp, true};
    return std::nullopt;
}

std::optional<CriteriaFailure> CriteriaCheck::lineList(const ShippingCriteria& criteria)
{
    if (!criteria.linhas.ticked)
        return std::nullopt;
    const LineList list = LineList::parse(criteria.linhas.value);
    if (list.isValid())
        return std::nullopt;
    return CriteriaFailure{list.errorMessage(), CriteriaControl::sEdit1, true};
}

bool CriteriaCheck::needsShippedItemsCheck(const ShippingCriteria& criteria)
{
    return criteria.romaneio.value != 0 || criteria.pedido.value != 0;
}

} // namespace zarno::shipping
