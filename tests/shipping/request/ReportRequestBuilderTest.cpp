// The report run built from the criteria, compared line by line and parameter by parameter with
// lines written out by hand, for a table of criteria combinations; every combination's report and
// summary statements also run on the demo database.

#include "shipping/request/ReportRequestBuilder.h"

#include "DemoDatabase.h"
#include "ExpectedLines.h"
#include "platform/db/Query.h"
#include "shipping/request/StatementTexts.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace zarno::shipping;
using zarno::db::Value;
using namespace shipping_test;

namespace {

using Params = std::map<QString, Value>;

// One row of the parameterised table: the criteria it sets, the base statement the builder must
// pick, the condition lines expected after that base in the report and in the summary, and the
// parameters both statements must bind. The test assembles the full expected text from these
// pieces plus closingOf and kSummaryClosing, so a row lists only what its criteria add.
struct Combination
{
    // Also becomes the gtest instance name once every non-alphanumeric character is turned into an
    // underscore, so row names must stay distinct after that replacement.
    const char* name;
    // Runs after the test sets empresa to 1, so a row that calls teamMode overrides the company.
    std::function<void(ShippingCriteria&)> set;
    // Compared with request.baseStatement and also passed to StatementTexts::base to fetch the
    // expected opening lines.
    const char* base;
    // Kept in the order the builder writes them; the comparison joins on newlines, so order and
    // the two leading spaces both matter.
    QStringList reportConditions;
    QStringList summaryConditions;
    Params params; // bound in both statements (EMPRESA and QUEBRA are added by the test)
};

// Shared range for the date rows. The production-date condition expects it written into the text
// as DD/MM/YYYY, while packing, movement and invoicing expect it bound as parameters.
const QDate kFrom(2026, 11, 1);
const QDate kTo(2026, 12, 15);

// Besides the layout, a synthetic row makes the test expect a QUEBRA parameter equal to quebra in
// the report (never in the summary). Rows named "by line" pass 0, rows named "by order" pass 1.
void synthetic(ShippingCriteria& c, int quebra = 0)
{
    c.synthetic = true;
    c.quebra = quebra;
}

// Overrides the empresa of 1 set by the test, so these rows expect EMPRESA bound as 2.0. In this
// mode the regiao number is expected as the ID_EQUIPE_VENDA condition rather than the sales
// region.
void teamMode(ShippingCriteria& c)
{
    c.teamMode = true;
    c.empresa = 2; // the demo's company in team mode
}

// Derives the expected closing lines from the criteria after the row's setter has run. For a
// synthetic row with rastreabilidade and pedido ticked, the result is kSyntheticGroup,
// kSyntheticTraceabilityGroup, kSyntheticDetailGroup, kSyntheticOrder,
// kSyntheticTraceabilityOrder, in that order.
QStringList closingOf(const ShippingCriteria& c)
{
    if (!c.synthetic)
        return kAnalyticClosing + (c.rastreabilidade ? kAnalyticTraceabilityOrder : QStringList());
    QStringList lines = kSyntheticGroup;
    if (c.rastreabilidade)
        lines << kSyntheticTraceabilityGroup;
    // Keyed on the pedido box being ticked, not on its value; the same test drives the detail
    // columns in baseWithDetails.
    if (c.number("pedido").ticked)
        lines << kSyntheticDetailGroup;
    lines << kSyntheticOrder;
    if (c.rastreabilidade)
        lines << kSyntheticTraceabilityOrder;
    return lines;
}

QStringList baseWithDetails(const QString& name, bool details)
{
    QStringList lines = StatementTexts::base(name);
    if (details) {
        const int marker = lines.indexOf("       /*DETALHES*/");
        EXPECT_GE(marker, 0) << name.toStdString();
        if (marker >= 0)
            lines[marker] = "       " + kDetailColumns;
    }
    return lines;
}

// Copying into a std::map sorts the parameters by name, so the comparison does not depend on the
// order in which the builder bound them. If a name were bound twice, the later value would win
// here.
Params paramsOf(const BoundStatement& statement)
{
    Params out;
    for (const auto& [name, value] : statement.params())
        out[name] = value;
    return out;
}

// Renders each parameter as name=value(type) in name order, so a mismatch shows both value and
// field type. This separates, for example, the LINHA_n values expected as integer from the codes
// expected as floating.
std::string describe(const Params& params)
{
    std::string out;
    for (const auto& [name, value] : params)
        out += name.toStdString() + "=" + value.asString().toStdString() + "(" +
               zarno::db::fieldTypeName(value.type()) + ") ";
    return out;
}

// Ticks every criterion in analytic mode; each criterion yields one condition in the report and a
// matching V-prefixed one in the summary. Production dates appear literally and bind nothing, so
// this row expects 17 parameters from 14 conditions plus the ones the test adds.
const Combination kAllCriteria{
    "all criteria analytic",
    [](ShippingCriteria& c) {
        // Numbers are given as ints, but all six number criteria are expected bound as floating
        // values.
        c.number("regiao") = {true, 1};
        c.number("romaneio") = {true, 3};
        c.number("pedido") = {true, 4};
        c.number("agente") = {true, 5};
        c.number("cliente") = {true, 6};
        c.number("produto") = {true, 7};
        // Comma-separated lines are expected as one placeholder each, LINHA_1 and LINHA_2, bound
        // as integers.
        c.text("linhas") = {true, "1,2"};
        c.text("caixa") = {true, "ABC"};
        c.dates("producao") = {true, kFrom, kTo};
        c.dates("etiqueta") = {true, kFrom, kTo};
        // Movement bounds carry times of day down to seconds, and the expected DT_MOVIM parameters
        // keep them unchanged.
        c.dateTimes("movimento") = {true, QDateTime(kFrom, QTime(6, 0)), QDateTime(kTo, QTime(18, 30, 5))};
        // Given as plain dates, yet expected as date-times at 00:00. Unlike the packing dates, the
        // condition adds no + 0.99999 to the end.
        c.dates("faturamento") = {true, kFrom, kTo};
        c.text("unid") = {true, "101"};
        // The op text "9" is expected as ID_TABELA_PCP bound as floating 9.
        c.text("op") = {true, "9"};
    },
    "Q_ExpedicaoAnalitico",
    {"  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA",
     "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM", "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED",
     "  AND rep.codigo_representante = :cod_rep", "  AND CLI.CODIGO_CLIENTE = :COD_CLI",
     "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD",
     "  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2)", "  AND IPL.NUMERO_CAIXA = :CAIXA",
     "  AND LE.DATA_IMPRESSA between TO_DATE('01/11/2026', 'DD/MM/YYYY') AND TO_DATE('15/12/2026', "
     "'DD/MM/YYYY')",
     "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
     "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
     "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
     "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
     "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"},
    {"  AND V.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA", "  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
     "  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED", "  AND V.codigo_representante = :cod_rep",
     "  AND V.CODIGO_CLIENTE = :COD_CLI", "  AND V.CODIGO_PRODUTO = :COD_PROD",
     "  AND V.CODIGO_LINHA IN (:LINHA_1, :LINHA_2)", "  AND V.NUMERO_CAIXA = :CAIXA",
     "  AND V.DATA_IMPRESSA between TO_DATE('01/11/2026', 'DD/MM/YYYY') AND TO_DATE('15/12/2026', "
     "'DD/MM/YYYY')",
     "  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
     "  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
     "  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
     "  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
     "  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)"},
    {{"SEQUENCIAL_REGIAO_VENDA", Value::floating(1)},
     {"SEQ_ROM", Value::floating(3)},
     {"SEQ_PED", Value::floating(4)},
     {"cod_rep", Value::floating(5)},
     {"COD_CLI", Value::floating(6)},
     {"COD_PROD", Value::floating(7)},
     {"LINHA_1", Value::integer(1)},
     {"LINHA_2", Value::integer(2)},
     {"CAIXA", Value::text("ABC")},
     {"DT_ETQ_INI", Value::date(kFrom)},
     {"DT_ETQ_FIM", Value::date(kTo)},
     {"DT_MOVIM_INI", Value::dateTime(QDateTime(kFrom, QTime(6, 0)))},
     {"DT_MOVIM_FIM", Value::dateTime(QDateTime(kTo, QTime(18, 30, 5)))},
     {"DT_FATURA_INI", Value::dateTime(QDateTime(kFrom, QTime(0, 0)))},
     {"DT_FATURA_FIM", Value::dateTime(QDateTime(kTo, QTime(0, 0)))},
     {"UNID_FABRIL", Value::text("101")},
     {"ID_TABELA_PCP", Value::floating(9)}}};

// Builds the synthetic variant from kAllCriteria instead of repeating its expectations. Of the 14
// conditions in each list it drops the last one (the ID_TABELA_PCP line) and index 7, the
// box-number line, counting from 0 as region, load list, order, agent, customer, product, lines,
// box. The matching parameters are erased too.
Combination allCriteriaSynthetic()
{
    Combination c = kAllCriteria;
    c.name = "all criteria synthetic by order with traceability";
    // The original setter is copied before c.set is replaced; a lambda that called c.set itself
    // would recurse instead of reaching the analytic setter.
    const auto setAll = kAllCriteria.set;
    c.set = [setAll](ShippingCriteria& criteria) {
        setAll(criteria);
        synthetic(criteria, 1);
        criteria.rastreabilidade = true;
        criteria.text("op") = {}; // the window forces the analytic type when the production order is ticked
    };
    c.base = "Q_ExpedicaoSinteticoRast";
    // Removing the last line first leaves index 7 unchanged, so the same index fits both lists.
    for (QStringList* lines : {&c.reportConditions, &c.summaryConditions}) {
        lines->removeLast(); // no production order
        lines->removeAt(7);  // the box number never applies
    }
    c.params.erase("ID_TABELA_PCP");
    c.params.erase("CAIXA");
    return c;
}

// Most rows tick load list 3 so every statement has at least one condition. The lists show which
// base the builder must pick: analytic with rastreabilidade keeps Q_ExpedicaoAnalitico and only
// changes the closing order, while synthetic with it picks a Rast base. The line-list row expects
// spaces trimmed, and the quote rows expect the text bound unchanged, never written into the
// statement.
const std::vector<Combination> kCombinations = {
    {"analytic region load list", [](ShippingCriteria& c) { c.number("romaneio") = {true, 3}; }, "Q_ExpedicaoAnalitico",
     {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"analytic region traceability",
     [](ShippingCriteria& c) {
         c.number("romaneio") = {true, 3};
         // In analytic mode this flag leaves the base and conditions as they are; closingOf adds
         // kAnalyticTraceabilityOrder.
         c.rastreabilidade = true;
     },
     "Q_ExpedicaoAnalitico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"analytic team traceability",
     [](ShippingCriteria& c) {
         teamMode(c);
         c.rastreabilidade = true;
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoAnaliticoEquipe", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {{"SEQ_ROM", Value::floating(3)}}},
    {"synthetic region by line",
     [](ShippingCriteria& c) {
         // With quebra 0 the report still must bind QUEBRA, as floating 0.
         synthetic(c, 0);
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoSintetico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"synthetic region by order traceability",
     [](ShippingCriteria& c) {
         synthetic(c, 1);
         c.rastreabilidade = true;
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoSinteticoRast", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {{"SEQ_ROM", Value::floating(3)}}},
    {"synthetic team by line",
     [](ShippingCriteria& c) {
         teamMode(c);
         synthetic(c, 0);
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoSinteticoEquipe", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {{"SEQ_ROM", Value::floating(3)}}},
    {"synthetic team by order traceability",
     [](ShippingCriteria& c) {
         teamMode(c);
         synthetic(c, 1);
         c.rastreabilidade = true;
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoSinteticoEquipeRast", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {{"SEQ_ROM", Value::floating(3)}}},
    {"synthetic region order details",
     [](ShippingCriteria& c) {
         synthetic(c, 1);
         // Pedido ticked in synthetic mode makes the expected base carry the detail columns and
         // the closing carry the detail group.
         c.number("pedido") = {true, 4};
     },
     "Q_ExpedicaoSintetico", {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"}, {"  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED"},
     {{"SEQ_PED", Value::floating(4)}}},
    {"synthetic team order details traceability",
     [](ShippingCriteria& c) {
         teamMode(c);
         // Quebra 0 with rastreabilidade still expects the Rast base, so that choice follows the
         // flag here.
         synthetic(c, 0);
         c.rastreabilidade = true;
         c.number("pedido") = {true, 4};
     },
     "Q_ExpedicaoSinteticoEquipeRast", {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"},
     {"  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED"}, {{"SEQ_PED", Value::floating(4)}}},
    {"synthetic drops the box number",
     [](ShippingCriteria& c) {
         synthetic(c);
         c.number("romaneio") = {true, 3};
         // The box number is ticked, yet no box condition and no CAIXA parameter is expected in
         // synthetic mode.
         c.text("caixa") = {true, "ABC"};
     },
     "Q_ExpedicaoSintetico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"region alone in region mode", [](ShippingCriteria& c) { c.number("regiao") = {true, 2}; }, "Q_ExpedicaoAnalitico",
     {"  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"},
     {"  AND V.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"},
     {{"SEQUENCIAL_REGIAO_VENDA", Value::floating(2)}}},
    {"team alone in team mode",
     [](ShippingCriteria& c) {
         teamMode(c);
         // In team mode the same regiao number yields ID_EQUIPE_VENDA rather than
         // SEQUENCIAL_REGIAO_VENDA.
         c.number("regiao") = {true, 2};
     },
     "Q_ExpedicaoAnaliticoEquipe", {"  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"},
     {"  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"}, {{"ID_EQUIPE_VENDA", Value::floating(2)}}},
    {"order alone analytic", [](ShippingCriteria& c) { c.number("pedido") = {true, 4}; }, "Q_ExpedicaoAnalitico",
     {"  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED"}, {"  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED"},
     {{"SEQ_PED", Value::floating(4)}}},
    {"agent alone", [](ShippingCriteria& c) { c.number("agente") = {true, 5}; }, "Q_ExpedicaoAnalitico",
     {"  AND rep.codigo_representante = :cod_rep"}, {"  AND V.codigo_representante = :cod_rep"},
     {{"cod_rep", Value::floating(5)}}},
    {"customer alone", [](ShippingCriteria& c) { c.number("cliente") = {true, 6}; }, "Q_ExpedicaoAnalitico",
     {"  AND CLI.CODIGO_CLIENTE = :COD_CLI"}, {"  AND V.CODIGO_CLIENTE = :COD_CLI"},
     {{"COD_CLI", Value::floating(6)}}},
    {"product alone", [](ShippingCriteria& c) { c.number("produto") = {true, 7}; }, "Q_ExpedicaoAnalitico",
     {"  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) = :COD_PROD"},
     {"  AND V.CODIGO_PRODUTO = :COD_PROD"}, {{"COD_PROD", Value::floating(7)}}},
    {"line list alone", [](ShippingCriteria& c) { c.text("linhas") = {true, " 10 , 20 ,3"}; }, "Q_ExpedicaoAnalitico",
     {"  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2, :LINHA_3)"},
     {"  AND V.CODIGO_LINHA IN (:LINHA_1, :LINHA_2, :LINHA_3)"},
     {{"LINHA_1", Value::integer(10)}, {"LINHA_2", Value::integer(20)}, {"LINHA_3", Value::integer(3)}}},
    {"box number alone, quotes bound", [](ShippingCriteria& c) { c.text("caixa") = {true, "1'; DROP TABLE X --"}; },
     "Q_ExpedicaoAnalitico", {"  AND IPL.NUMERO_CAIXA = :CAIXA"}, {"  AND V.NUMERO_CAIXA = :CAIXA"},
     {{"CAIXA", Value::text("1'; DROP TABLE X --")}}},
    {"production dates alone", [](ShippingCriteria& c) { c.dates("producao") = {true, QDate(2026, 3, 5), QDate(2026, 3, 5)}; },
     "Q_ExpedicaoAnalitico",
     {"  AND LE.DATA_IMPRESSA between TO_DATE('05/03/2026', 'DD/MM/YYYY') AND TO_DATE('05/03/2026', 'DD/MM/YYYY')"},
     {"  AND V.DATA_IMPRESSA between TO_DATE('05/03/2026', 'DD/MM/YYYY') AND TO_DATE('05/03/2026', 'DD/MM/YYYY')"},
     {}},
    {"packing dates alone", [](ShippingCriteria& c) { c.dates("etiqueta") = {true, kFrom, kTo}; }, "Q_ExpedicaoAnalitico",
     {"  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"},
     {"  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999"},
     {{"DT_ETQ_INI", Value::date(kFrom)}, {"DT_ETQ_FIM", Value::date(kTo)}}},
    {"movement alone",
     [](ShippingCriteria& c) {
         // The end time of 23:59:59 is expected as given, with no widening to the end of the day.
         c.dateTimes("movimento") = {true, QDateTime(kFrom, QTime(7, 15, 30)), QDateTime(kTo, QTime(23, 59, 59))};
     },
     "Q_ExpedicaoAnalitico", {"  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"},
     {"  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM"},
     {{"DT_MOVIM_INI", Value::dateTime(QDateTime(kFrom, QTime(7, 15, 30)))},
      {"DT_MOVIM_FIM", Value::dateTime(QDateTime(kTo, QTime(23, 59, 59)))}}},
    {"invoicing alone", [](ShippingCriteria& c) { c.dates("faturamento") = {true, kFrom, kTo}; }, "Q_ExpedicaoAnalitico",
     {"  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"},
     {"  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM"},
     {{"DT_FATURA_INI", Value::dateTime(QDateTime(kFrom, QTime(0, 0)))},
      {"DT_FATURA_FIM", Value::dateTime(QDateTime(kTo, QTime(0, 0)))}}},
    {"plant unit alone", [](ShippingCriteria& c) { c.text("unid") = {true, "1'1"}; }, "Q_ExpedicaoAnalitico",
     {"  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"},
     {"  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL"},
     {{"UNID_FABRIL", Value::text("1'1")}}},
    {"production order alone", [](ShippingCriteria& c) { c.text("op") = {true, "12"}; }, "Q_ExpedicaoAnalitico",
     {"  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)"},
     {"  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)"},
     {{"ID_TABELA_PCP", Value::floating(12)}}},
    {"production order empty adds nothing",
     [](ShippingCriteria& c) {
         // Ticked but empty, the op text adds no condition and no ID_TABELA_PCP; the next row
         // expects "0" to be treated the same way.
         c.text("op") = {true, ""};
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoAnalitico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"production order 0 adds nothing",
     [](ShippingCriteria& c) {
         c.text("op") = {true, "0"};
         c.number("romaneio") = {true, 3};
     },
     "Q_ExpedicaoAnalitico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    {"unticked boxes add nothing",
     [](ShippingCriteria& c) {
         // Unticked values are ignored whatever they hold; even the non-numeric line list text
         // "bad" adds nothing and does not make build throw.
         c.number("romaneio") = {true, 3};
         c.number("pedido") = {false, 4};
         c.text("caixa") = {false, "X"};
         c.text("linhas") = {false, "bad"};
     },
     "Q_ExpedicaoAnalitico", {"  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM"}, {"  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM"},
     {{"SEQ_ROM", Value::floating(3)}}},
    kAllCriteria,
    allCriteriaSynthetic(),
};

// Logs into the demo database once per suite, because every row opens real queries on the
// Data_Base connection.
class RequestCombinations : public ::testing::TestWithParam<Combination>
{
protected:
    static void SetUpTestSuite() { DemoDatabase::instance().login(); }
    static void TearDownTestSuite() { DemoDatabase::instance().logout(); }
};

// Checks, in this order: the base name, the layout, the full text of both statements, their
// parameters, and finally that both statements open on the demo database.
TEST_P(RequestCombinations, BuildsTheWrittenLinesAndRunsOnTheDemoDatabase)
{
    const Combination& combination = GetParam();
    ShippingCriteria criteria;
    // Set before the row's setter so that teamMode can override it.
    criteria.empresa = 1;
    combination.set(criteria);
    const ReportRequest request = ReportRequestBuilder::build(criteria);

    EXPECT_EQ(request.baseStatement.toStdString(), combination.base);
    // The layout follows the synthetic flag alone, whatever the other criteria are.
    EXPECT_EQ(request.layout, criteria.synthetic ? ReportLayout::Sintetico : ReportLayout::Analitico);
    // Analytic rows that tick pedido still expect the plain base; detail columns belong to
    // synthetic mode only.
    const bool details = criteria.synthetic && criteria.number("pedido").ticked;
    const QStringList expectedReport =
        baseWithDetails(combination.base, details) + combination.reportConditions + closingOf(criteria);
    EXPECT_EQ(request.report.lines.join('\n').toStdString(), expectedReport.join('\n').toStdString());
    // Every row expects the same Q_ResumoAbateBase, whatever its mode, with only its conditions
    // and kSummaryClosing after it.
    const QStringList expectedSummary =
        StatementTexts::base("Q_ResumoAbateBase") + combination.summaryConditions + kSummaryClosing;
    EXPECT_EQ(request.summary.lines.join('\n').toStdString(), expectedSummary.join('\n').toStdString());

    // The report binds the row's params plus EMPRESA always and QUEBRA only when synthetic, both
    // as floating; the summary must bind exactly the row's params. For example, "synthetic team by
    // line" expects EMPRESA=2, QUEBRA=0 and SEQ_ROM=3 in the report, but only SEQ_ROM in the
    // summary.
    Params reportParams = combination.params;
    reportParams["EMPRESA"] = Value::floating(criteria.empresa);
    if (criteria.synthetic)
        reportParams["QUEBRA"] = Value::floating(criteria.quebra);
    EXPECT_EQ(describe(paramsOf(request.report)), describe(reportParams));
    EXPECT_EQ(describe(paramsOf(request.summary)), describe(combination.params));

    // Each statement gets a fresh query with its text and parameters applied, and is then opened.
    // A text that compares equal but will not execute still fails, and the failure message prints
    // the whole statement.
    for (const BoundStatement* statement : {&request.report, &request.summary}) {
        zarno::db::Query query("Data_Base");
        statement->applyTo(query);
        EXPECT_NO_THROW(query.open()) << statement->lines.join('\n').toStdString();
        EXPECT_TRUE(query.isActive());
    }
}

// Instance names may hold only letters, digits and underscores, so each other character becomes an
// underscore: "box number alone, quotes bound" turns into box_number_alone__quotes_bound. The cast
// to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Criteria, RequestCombinations, ::testing::ValuesIn(kCombinations),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// This line list is refused with std::invalid_argument before any statement is produced; no
// database login is needed, since nothing runs.
TEST(ReportRequestBuilder, InvalidLineListIsRefusedNotWritten)
{
    ShippingCriteria criteria;
    criteria.text("linhas") = {true, "1) OR (1=1"};
    EXPECT_THROW(ReportRequestBuilder::build(criteria), std::invalid_argument);
}

// One layout case: the criteria, the expected LayoutSettings, and how many times build must call
// the notes callback.
struct LayoutCase
{
    const char* name;
    std::function<void(ShippingCriteria&)> set;
    LayoutSettings expected;
    int notesCalls;
};

// Starts from a default LayoutSettings, so each case states only the fields that differ from the
// defaults.
LayoutSettings layout(std::function<void(LayoutSettings&)> change)
{
    LayoutSettings settings;
    change(settings);
    return settings;
}

// ppDBText31 .. ppDBText38 in order: ppDBText33 holds the agent's name, ppDBText34 its code.
const QStringList kDetailFields = {"CODIGO_CLIENTE", "RAZAO_CLIENTE",    "DESCRIÇÃO_AGENTE",
                                   "CODIGO_AGENTE",  "CODIGO_MOTORISTA", "MOTORISTA",
                                   "PLACA",          "NUMERO_CONTAINER"};

// There is no suite setup here, because these tests only build requests and never open queries.
class RequestLayoutSettings : public ::testing::TestWithParam<LayoutCase>
{
};

// The callback counts its calls and returns a text derived from the load-list number it receives,
// so a case can check both how often and with which number build asks for notes.
TEST_P(RequestLayoutSettings, FollowTheCriteria)
{
    ShippingCriteria criteria;
    criteria.empresa = 1;
    GetParam().set(criteria);
    int calls = 0;
    // QString::arg on the double 3.0 gives "3", which is why the expected text is "notas de 3".
    const ReportRequest request = ReportRequestBuilder::build(criteria, [&calls](double romaneio) {
        ++calls;
        return QStringLiteral("notas de %1").arg(romaneio);
    });
    const LayoutSettings& got = request.layoutSettings;
    const LayoutSettings& want = GetParam().expected;
    EXPECT_EQ(got.traceabilityTitle, want.traceabilityTitle);
    EXPECT_EQ(got.traceabilityField, want.traceabilityField);
    EXPECT_EQ(got.loadListNotesVisible, want.loadListNotesVisible);
    EXPECT_EQ(got.loadListNotes, want.loadListNotes);
    EXPECT_EQ(got.syntheticHeaderSet, want.syntheticHeaderSet);
    EXPECT_EQ(got.orderDetailsVisible, want.orderDetailsVisible);
    // Positions are doubles, so they are compared with EXPECT_DOUBLE_EQ rather than exact
    // equality.
    EXPECT_DOUBLE_EQ(got.orderDetailsTop, want.orderDetailsTop);
    EXPECT_DOUBLE_EQ(got.headerBandHeight, want.headerBandHeight);
    EXPECT_EQ(got.orderDetailFields, want.orderDetailFields);
    EXPECT_EQ(got.orderNotesVisible, want.orderNotesVisible);
    EXPECT_EQ(calls, GetParam().notesCalls);
}

// In these cases, the callback runs only for synthetic mode with observacoes and pedido unticked.
// With pedido ticked the notes show through orderNotesVisible with 0 calls. Synthetic mode always
// sets the synthetic header; orderDetailFields is eight empty strings unless pedido is ticked, and
// then it is kDetailFields.
INSTANTIATE_TEST_SUITE_P(
    Criteria, RequestLayoutSettings,
    ::testing::Values(LayoutCase{"analytic plain",
                                 [](ShippingCriteria& c) {
                                     c.number("romaneio") = {true, 3};
                                 },
                                 LayoutSettings(), 0},
                      LayoutCase{"analytic traceability",
                                 [](ShippingCriteria& c) {
                                     c.number("romaneio") = {true, 3};
                                     c.rastreabilidade = true;
                                     c.observacoes =
                                         true; // the notes region belongs to the synthetic layout only
                                 },
                                 layout([](LayoutSettings& s) {
                                     s.traceabilityTitle = "Rastreabilidade - Abate";
                                     s.traceabilityField = "RASTREABILIDADE";
                                 }),
                                 0},
                      LayoutCase{"synthetic load list with notes",
                                 [](ShippingCriteria& c) {
                                     synthetic(c);
                                     c.number("romaneio") = {true, 3};
                                     c.observacoes = true;
                                 },
                                 layout([](LayoutSettings& s) {
                                     s.loadListNotesVisible = true;
                                     s.loadListNotes = "notas de 3";
                                     s.syntheticHeaderSet = true;
                                     // Eight empty strings, the same count as kDetailFields.
                                     s.orderDetailFields = QStringList(8, QString());
                                 }),
                                 1},
                      LayoutCase{"synthetic load list without notes",
                                 [](ShippingCriteria& c) {
                                     synthetic(c);
                                     c.number("romaneio") = {true, 3};
                                 },
                                 layout([](LayoutSettings& s) {
                                     s.syntheticHeaderSet = true;
                                     s.orderDetailFields = QStringList(8, QString());
                                 }),
                                 0},
                      LayoutCase{"synthetic order with notes",
                                 [](ShippingCriteria& c) {
                                     synthetic(c);
                                     c.number("romaneio") = {true, 3};
                                     c.number("pedido") = {true, 4};
                                     c.observacoes = true;
                                 },
                                 layout([](LayoutSettings& s) {
                                     s.syntheticHeaderSet = true;
                                     s.orderDetailsVisible = true;
                                     // Both order cases expect these same positions, with or
                                     // without notes and rastreabilidade.
                                     s.orderDetailsTop = 1.6771;
                                     s.headerBandHeight = 2.5104;
                                     s.orderDetailFields = kDetailFields;
                                     s.orderNotesVisible = true;
                                 }),
                                 0},
                      LayoutCase{"synthetic order without notes, traceability",
                                 [](ShippingCriteria& c) {
                                     synthetic(c);
                                     c.number("pedido") = {true, 4};
                                     c.rastreabilidade = true;
                                 },
                                 layout([](LayoutSettings& s) {
                                     // Rastreabilidade sets the same title and field in the
                                     // analytic and the synthetic layout.
                                     s.traceabilityTitle = "Rastreabilidade - Abate";
                                     s.traceabilityField = "RASTREABILIDADE";
                                     s.syntheticHeaderSet = true;
                                     s.orderDetailsVisible = true;
                                     s.orderDetailsTop = 1.6771;
                                     s.headerBandHeight = 2.5104;
                                     s.orderDetailFields = kDetailFields;
                                 }),
                                 0}),
    [](const auto& info) {
        // The same naming rule as the combinations suite, so case names also must stay distinct
        // after the replacement.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
