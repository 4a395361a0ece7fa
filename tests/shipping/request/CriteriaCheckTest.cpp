// The checks before the shipped-items check: the first failure in the window's order, its message
// and the control that takes the focus.

#include "shipping/request/CriteriaCheck.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zarno::shipping;

namespace {

const QDate kDay(2026, 12, 10);

struct CheckCase
{
    const char* name;
    std::function<void(ShippingCriteria&)> set;
    const char* message; // nullptr: passes
    CriteriaControl focus;
    bool silent;
};

class CriteriaCheckOrder : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CriteriaCheckOrder, ReportsTheFirstFailure)
{
    ShippingCriteria criteria;
    for (auto* range : {&criteria.producao, &criteria.etiqueta, &criteria.faturamento}) {
        range->start = kDay;
        range->end = kDay;
    }
    criteria.movimento.start = QDateTime(kDay, QTime(8, 0));
    criteria.movimento.end = QDateTime(kDay, QTime(8, 0));
    GetParam().set(criteria);
    const auto failure = CriteriaCheck::beforeShippedItems(criteria);
    if (!GetParam().message) {
        EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(failure->focus, GetParam().focus);
    EXPECT_EQ(failure->silentStop, GetParam().silent);
}

const char* kNone = "É Necessário escolher uma das opções!!!";
const char* kOp = "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!";

INSTANTIATE_TEST_SUITE_P(
    Criteria, CriteriaCheckOrder,
    ::testing::Values(
        CheckCase{"nothing ticked", [](ShippingCriteria&) {}, kNone, CriteriaControl::cbRomaneio, false},
        CheckCase{"only the region",
                  [](ShippingCriteria& c) {
                      c.regiao = {true, 3};
                  },
                  kNone, CriteriaControl::cbRomaneio, false},
        CheckCase{"load list alone passes",
                  [](ShippingCriteria& c) {
                      c.romaneio = {true, 5};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"box number alone, analytic",
                  [](ShippingCriteria& c) {
                      c.caixa = {true, "X"};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"box number alone, synthetic",
                  [](ShippingCriteria& c) {
                      c.synthetic = true;
                      c.caixa = {true, "X"};
                  },
                  kNone, CriteriaControl::cbRomaneio, false},
        CheckCase{"box number and order, synthetic",
                  [](ShippingCriteria& c) {
                      c.synthetic = true;
                      c.caixa = {true, "X"};
                      c.pedido = {true, 2};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"equal production dates pass",
                  [](ShippingCriteria& c) { c.producao.ticked = true; },
                  nullptr,
                  {},
                  {}},
        CheckCase{"production start after end",
                  [](ShippingCriteria& c) {
                      c.producao.ticked = true;
                      c.producao.start = kDay.addDays(1);
                  },
                  "Data de Produção Inválida!!!", CriteriaControl::AdrockDateTimeEdit1, true},
        CheckCase{"packing start after end",
                  [](ShippingCriteria& c) {
                      c.etiqueta.ticked = true;
                      c.etiqueta.start = kDay.addDays(1);
                  },
                  "Data de Produção Inválida!!!", CriteriaControl::cxDateEtiquetaInicial, true},
        CheckCase{"movement start one second after end",
                  [](ShippingCriteria& c) {
                      c.movimento.ticked = true;
                      c.movimento.start = c.movimento.end.addSecs(1);
                  },
                  "Data de Movimentação Inválida!!!", CriteriaControl::AdrockDateTimeEdit3, true},
        CheckCase{"invoicing start after end",
                  [](ShippingCriteria& c) {
                      c.faturamento.ticked = true;
                      c.faturamento.start = kDay.addDays(1);
                  },
                  "Data de Faturamento Inválida!!!", CriteriaControl::AdrockDateTimeEdit5, true},
        CheckCase{"an unticked range is not checked",
                  [](ShippingCriteria& c) {
                      c.romaneio.ticked = true;
                      c.faturamento.start = kDay.addDays(1);
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"production range reported before invoicing",
                  [](ShippingCriteria& c) {
                      c.faturamento = {true, kDay.addDays(1), kDay};
                      c.producao = {true, kDay.addDays(1), kDay};
                  },
                  "Data de Produção Inválida!!!", CriteriaControl::AdrockDateTimeEdit1, true},
        CheckCase{"production order 0 alone",
                  [](ShippingCriteria& c) {
                      c.op = {true, "0"};
                  },
                  kOp, CriteriaControl::cbOp, true},
        CheckCase{"production order positive alone passes",
                  [](ShippingCriteria& c) {
                      c.op = {true, "12"};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"production order empty alone passes",
                  [](ShippingCriteria& c) {
                      c.op = {true, ""};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"production order 0 with the region still fails",
                  [](ShippingCriteria& c) {
                      c.op = {true, "0"};
                      c.regiao = {true, 1};
                  },
                  kOp, CriteriaControl::cbOp, true},
        CheckCase{"production order 0 with a load list passes",
                  [](ShippingCriteria& c) {
                      c.op = {true, "0"};
                      c.romaneio = {true, 1};
                  },
                  nullptr,
                  {},
                  {}},
        CheckCase{"date range reported before the production order",
                  [](ShippingCriteria& c) {
                      c.op = {true, "0"};
                      c.movimento.ticked = true;
                      c.movimento.start = c.movimento.end.addDays(1);
                  },
                  "Data de Movimentação Inválida!!!", CriteriaControl::AdrockDateTimeEdit3, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CriteriaCheck, LineListOnlyWhenTicked)
{
    ShippingCriteria criteria;
    criteria.linhas = {false, "abc"};
    EXPECT_FALSE(CriteriaCheck::lineList(criteria).has_value());
    criteria.linhas = {true, " 10 , 20"};
    EXPECT_FALSE(CriteriaCheck::lineList(criteria).has_value());
    criteria.linhas = {true, "  "};
    const auto failure = CriteriaCheck::lineList(criteria);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->focus, CriteriaControl::sEdit1);
    EXPECT_TRUE(failure->silentStop);
}

TEST(CriteriaCheck, ShippedItemsCheckFollowsTheBoxesNotTheTicks)
{
    ShippingCriteria criteria;
    EXPECT_FALSE(CriteriaCheck::needsShippedItemsCheck(criteria));
    criteria.pedido.value = 4; // a value left in an unticked box still counts
    EXPECT_TRUE(CriteriaCheck::needsShippedItemsCheck(criteria));
    criteria.pedido.value = 0;
    criteria.romaneio = {true, 0};
    EXPECT_FALSE(CriteriaCheck::needsShippedItemsCheck(criteria));
}

} // namespace
