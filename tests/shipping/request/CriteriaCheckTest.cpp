// The checks before the shipped-items check: the first failure in the window's order, its message
// and the control that takes the focus.

#include "shipping/request/CriteriaCheck.h"

#include <functional>
#include <gtest/gtest.h>

using namespace zarno::shipping;

namespace {

// Every date range starts and ends on this day, so an untouched range is valid; a case makes one
// invalid by moving its start a day or a second past its end.
const QDate kDay(2026, 12, 10);

// One row of the table. name becomes the test name, and set ticks or fills the criteria. When a
// failure is expected, focus names the control that should take the focus and silent is compared
// with silentStop.
struct CheckCase
{
    const char* name;
    std::function<void(ShippingCriteria&)> set;
    const char* message; // nullptr: passes
    QString focus;       // object name of the control
    bool silent;
};

class CriteriaCheckOrder : public ::testing::TestWithParam<CheckCase>
{
};

// Starts from criteria where nothing is ticked and every range is valid, applies the case, and
// compares the first failure with the row.
TEST_P(CriteriaCheckOrder, ReportsTheFirstFailure)
{
    ShippingCriteria criteria;
    for (auto* range :
         {&criteria.dates("producao"), &criteria.dates("etiqueta"), &criteria.dates("faturamento")}) {
        range->start = kDay;
        range->end = kDay;
    }
    criteria.dateTimes("movimento").start = QDateTime(kDay, QTime(8, 0));
    criteria.dateTimes("movimento").end = QDateTime(kDay, QTime(8, 0));
    GetParam().set(criteria);
    const auto failure = CriteriaCheck::beforeShippedItems(criteria);
    if (!GetParam().message) {
        // The streamed message is only evaluated when this expectation fails, that is when a
        // failure exists, so the dereference only happens when it holds a value.
        EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(failure->focus, GetParam().focus);
    EXPECT_EQ(failure->silentStop, GetParam().silent);
}

// The message when no choosing criterion is ticked; it sends the focus to cbRomaneio.
const char* kNone = "É Necessário escolher uma das opções!!!";
// The message when a production order of 0 has no other criterion that counts beside it.
const char* kOp = "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!";

INSTANTIATE_TEST_SUITE_P(
    Criteria, CriteriaCheckOrder,
    ::testing::Values(CheckCase{"nothing ticked", [](ShippingCriteria&) {}, kNone, "cbRomaneio", false},
                      CheckCase{"only the region",
                                [](ShippingCriteria& c) {
                                    // A ticked region is not a choice: it still fails with kNone.
                                    c.number("regiao") = {true, 3};
                                },
                                kNone, "cbRomaneio", false},
                      CheckCase{"load list alone passes",
                                [](ShippingCriteria& c) {
                                    c.number("romaneio") = {true, 5};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"box number alone, analytic",
                                [](ShippingCriteria& c) {
                                    // The box number alone is enough in the analytic layout, while
                                    // the next row shows it is not in the synthetic one.
                                    c.text("caixa") = {true, "X"};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"box number alone, synthetic",
                                [](ShippingCriteria& c) {
                                    c.synthetic = true;
                                    c.text("caixa") = {true, "X"};
                                },
                                kNone, "cbRomaneio", false},
                      CheckCase{"box number and order, synthetic",
                                [](ShippingCriteria& c) {
                                    c.synthetic = true;
                                    c.text("caixa") = {true, "X"};
                                    // Adding a ticked order number makes the synthetic box-number
                                    // case pass.
                                    c.number("pedido") = {true, 2};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"equal production dates pass",
                                [](ShippingCriteria& c) { c.dates("producao").ticked = true; },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"production start after end",
                                [](ShippingCriteria& c) {
                                    c.dates("producao").ticked = true;
                                    // Production starts the 11th and ends the 10th: the check
                                    // fails silently, with the focus on the first production date
                                    // edit.
                                    c.dates("producao").start = kDay.addDays(1);
                                },
                                "Data de Produção Inválida!!!", "AdrockDateTimeEdit1", true},
                      CheckCase{"packing start after end",
                                [](ShippingCriteria& c) {
                                    c.dates("etiqueta").ticked = true;
                                    // The packing range reuses the production message text; only
                                    // the focused control tells the two apart.
                                    c.dates("etiqueta").start = kDay.addDays(1);
                                },
                                "Data de Produção Inválida!!!", "cxDateEtiquetaInicial", true},
                      CheckCase{"movement start one second after end",
                                [](ShippingCriteria& c) {
                                    c.dateTimes("movimento").ticked = true;
                                    // A start just one second after the end already counts as
                                    // invalid, so the movement range is compared to the second.
                                    c.dateTimes("movimento").start = c.dateTimes("movimento").end.addSecs(1);
                                },
                                "Data de Movimentação Inválida!!!", "AdrockDateTimeEdit3", true},
                      CheckCase{"invoicing start after end",
                                [](ShippingCriteria& c) {
                                    c.dates("faturamento").ticked = true;
                                    c.dates("faturamento").start = kDay.addDays(1);
                                },
                                "Data de Faturamento Inválida!!!", "AdrockDateTimeEdit5", true},
                      CheckCase{"an unticked range is not checked",
                                [](ShippingCriteria& c) {
                                    c.number("romaneio").ticked = true;
                                    // The invoicing range is inverted but unticked, so only the
                                    // ticked load list is judged and the check passes.
                                    c.dates("faturamento").start = kDay.addDays(1);
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"production range reported before invoicing",
                                [](ShippingCriteria& c) {
                                    // Both ranges are inverted; production is reported, so it is
                                    // checked before invoicing whatever order the fields are set
                                    // in.
                                    c.dates("faturamento") = {true, kDay.addDays(1), kDay};
                                    c.dates("producao") = {true, kDay.addDays(1), kDay};
                                },
                                "Data de Produção Inválida!!!", "AdrockDateTimeEdit1", true},
                      CheckCase{"production order 0 alone",
                                [](ShippingCriteria& c) {
                                    // A ticked production order of "0" with nothing else ticked
                                    // fails with kOp and focuses cbOp. The next rows show that
                                    // "12" or an empty text passes.
                                    c.text("op") = {true, "0"};
                                },
                                kOp, "cbOp", true},
                      CheckCase{"production order positive alone passes",
                                [](ShippingCriteria& c) {
                                    c.text("op") = {true, "12"};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"production order empty alone passes",
                                [](ShippingCriteria& c) {
                                    c.text("op") = {true, ""};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"production order 0 with the region still fails",
                                [](ShippingCriteria& c) {
                                    c.text("op") = {true, "0"};
                                    // The region does not rescue an order of 0, just as it did not
                                    // count alone, while a load list does.
                                    c.number("regiao") = {true, 1};
                                },
                                kOp, "cbOp", true},
                      CheckCase{"production order 0 with a load list passes",
                                [](ShippingCriteria& c) {
                                    c.text("op") = {true, "0"};
                                    c.number("romaneio") = {true, 1};
                                },
                                nullptr,
                                {},
                                {}},
                      CheckCase{"date range reported before the production order",
                                [](ShippingCriteria& c) {
                                    c.text("op") = {true, "0"};
                                    c.dateTimes("movimento").ticked = true;
                                    // The inverted movement range wins over the order-0 failure,
                                    // so the date checks run before the production-order check.
                                    c.dateTimes("movimento").start = c.dateTimes("movimento").end.addDays(1);
                                },
                                "Data de Movimentação Inválida!!!", "AdrockDateTimeEdit3", true}),
    [](const auto& info) {
        // Every character that is not a letter or digit becomes '_', so "nothing ticked" is named
        // nothing_ticked.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Unticked text is never checked, even "abc". Spaces around the numbers and commas are accepted,
// and a ticked list of only blanks fails silently, focusing sEdit1.
TEST(CriteriaCheck, LineListOnlyWhenTicked)
{
    ShippingCriteria criteria;
    criteria.text("linhas") = {false, "abc"};
    EXPECT_FALSE(CriteriaCheck::lineList(criteria).has_value());
    criteria.text("linhas") = {true, " 10 , 20"};
    EXPECT_FALSE(CriteriaCheck::lineList(criteria).has_value());
    criteria.text("linhas") = {true, "  "};
    const auto failure = CriteriaCheck::lineList(criteria);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->focus, "sEdit1");
    EXPECT_TRUE(failure->silentStop);
}

// The shipped-items check is needed from the order box's value, not its tick. An unticked order of
// 4 needs it, while a ticked load list of 0 with order 0 does not.
TEST(CriteriaCheck, ShippedItemsCheckFollowsTheBoxesNotTheTicks)
{
    ShippingCriteria criteria;
    EXPECT_FALSE(CriteriaCheck::needsShippedItemsCheck(criteria));
    criteria.number("pedido").value = 4; // a value left in an unticked box still counts
    EXPECT_TRUE(CriteriaCheck::needsShippedItemsCheck(criteria));
    criteria.number("pedido").value = 0;
    criteria.number("romaneio") = {true, 0};
    EXPECT_FALSE(CriteriaCheck::needsShippedItemsCheck(criteria));
}

} // namespace
