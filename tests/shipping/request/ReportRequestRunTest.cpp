// Report runs on the demo database checked against hand-written queries over the same tables:
// the totals of weight, gross weight and quantities, the order notes of a load list, and the two
// behaviours kept as they are (a company without sales parameters never has rows; the summary
// has no company condition of its own).

#include "DemoDatabase.h"
#include "platform/db/Query.h"
#include "shipping/request/ObservacoesRomaneio.h"
#include "shipping/request/ReportRequestBuilder.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zarno::shipping;
using namespace shipping_test;

namespace {

struct Totals
{
    double peso = 0;
    double pesoBruto = 0;
    double quantidade = 0; // pieces of the entry lots
    double qtdeLote = 0;   // lot item quantity
    int rows = 0;
};

class ReportRequestRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { DemoDatabase::instance().login(); }
    static void TearDownTestSuite() { DemoDatabase::instance().logout(); }

    static Totals totalsOf(const BoundStatement& statement)
    {
        zarno::db::Query query("Data_Base");
        statement.applyTo(query);
        query.open();
        Totals totals;
        for (query.first(); !query.eof(); query.next()) {
            totals.peso += query.fieldByName("PESO").asFloat();
            totals.pesoBruto += query.fieldByName("PESO_BRUTO").asFloat();
            totals.quantidade += query.fieldByName("QUANTIDADE").asFloat();
            totals.qtdeLote += query.fieldByName("QTDE_LOTE").asFloat();
            ++totals.rows;
        }
        return totals;
    }

    static int rowsOf(const BoundStatement& statement)
    {
        zarno::db::Query query("Data_Base");
        statement.applyTo(query);
        query.open();
        return query.recordCount();
    }

    // The busiest load list of a company.
    static double busiestLoadList(int company)
    {
        return DemoDatabase::instance().scalar(
            "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = "
            "ITP.SEQUENCIAL_ITEM_PEDIDO"
            " WHERE PED.CODIGO_EMPRESA = " +
            std::to_string(company) +
            " AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
            " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1");
    }

    // Sum of `expression` over the lot items of a load list of a company, each with its entry
    // lot when it has one; `where` restricts further.
    static double handSum(const std::string& expression, double romaneio, int company,
                          const std::string& where = "1 = 1")
    {
        return DemoDatabase::instance().scalar(
            "SELECT TOTAL(" + expression +
            ") FROM \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
            " JOIN \"ZARNO_VEN.PEDIDO\" PED ON PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO"
            " LEFT JOIN \"ZARNO_PCP.LOTE_ENTRADA\" LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"
            " WHERE PED.CODIGO_EMPRESA = " +
            std::to_string(company) + " AND PED.SEQUENCIAL_ROMANEIO = " +
            std::to_string(static_cast<long long>(romaneio)) + " AND " + where);
    }
};

TEST_F(ReportRequestRun, SyntheticTotalsOfALoadListMatchAHandWrittenQuery)
{
    const double romaneio = busiestLoadList(1);
    ASSERT_GT(romaneio, 0);
    for (const bool traceability : {false, true}) {
        SCOPED_TRACE(traceability ? "with traceability" : "without traceability");
        ShippingCriteria criteria;
        criteria.empresa = 1;
        criteria.synthetic = true;
        criteria.rastreabilidade = traceability;
        criteria.number("romaneio") = {true, romaneio};
        const Totals totals = totalsOf(ReportRequestBuilder::build(criteria).report);
        ASSERT_GT(totals.rows, 0);
        // The traceability statements join the entry lot itself: items without one are left out.
        const std::string where = traceability ? "LE.ID_LOTE_ENTRADA IS NOT NULL" : "1 = 1";
        // Each group's weights are rounded to 3 decimals: allow half a gram per group.
        const double tolerance = 0.0005 * totals.rows + 1e-9;
        EXPECT_NEAR(totals.peso, handSum("IPL.PESO", romaneio, 1, where), tolerance);
        EXPECT_NEAR(totals.pesoBruto,
                    handSum("COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)", romaneio,
                            1, where),
                    tolerance);
        EXPECT_DOUBLE_EQ(totals.quantidade, handSum("COALESCE(LE.QUANTIDADE, 0)", romaneio, 1, where));
        EXPECT_DOUBLE_EQ(totals.qtdeLote, handSum("IPL.QUANTIDADE", romaneio, 1, where));
    }
}

TEST_F(ReportRequestRun, AnalyticTotalsLeaveOutLotsWithoutPieces)
{
    const double romaneio = busiestLoadList(1);
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.number("romaneio") = {true, romaneio};
    const Totals totals = totalsOf(ReportRequestBuilder::build(criteria).report);
    ASSERT_GT(totals.rows, 0);
    const std::string withPieces = "COALESCE(LE.QUANTIDADE, 0) <> 0";
    EXPECT_NEAR(totals.peso, handSum("IPL.PESO", romaneio, 1, withPieces), 1e-6);
    EXPECT_NEAR(totals.pesoBruto,
                handSum("COALESCE(LE.TARA_TOTAL, 0) + COALESCE(LE.PESO_PADRAO_REAL, IPL.PESO)", romaneio, 1,
                        withPieces),
                1e-6);
}

TEST_F(ReportRequestRun, ACompanyWithoutSalesParametersNeverHasRows)
{
    // Demo company 4 has orders but no ZARNO_VEN.PARAMETROS row, which every base statement joins.
    const double romaneio = busiestLoadList(4);
    ASSERT_GT(romaneio, 0) << "the demo database has no load list of company 4";
    for (const bool synthetic : {false, true}) {
        ShippingCriteria criteria;
        criteria.empresa = 4;
        criteria.synthetic = synthetic;
        criteria.number("romaneio") = {true, romaneio};
        EXPECT_EQ(rowsOf(ReportRequestBuilder::build(criteria).report), 0);
    }
}

TEST_F(ReportRequestRun, TheSummaryHasNoCompanyConditionOfItsOwn)
{
    // With a date-only criterion the summary lists the lots of every company's shipments.
    ShippingCriteria criteria;
    criteria.empresa = 1;
    criteria.dateTimes("movimento") = {true, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2100, 1, 1), QTime(0, 0))};
    const ReportRequest request = ReportRequestBuilder::build(criteria);
    const double lotsOfAllCompanies =
        DemoDatabase::instance().scalar("SELECT COUNT(*) FROM (SELECT DISTINCT DATA_IMPRESSA, "
                                        "DATA_ABATE_LOTE_ENTRADA, NUMERO_LOTE, ORIGEM, DATA_VALIDADE"
                                        " FROM \"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO\")");
    const double lotsOfCompany1 = DemoDatabase::instance().scalar(
        "SELECT COUNT(*) FROM (SELECT DISTINCT DATA_IMPRESSA, DATA_ABATE_LOTE_ENTRADA, NUMERO_LOTE, ORIGEM, "
        "DATA_VALIDADE"
        " FROM \"ZARNO_VEN.V_LOTE_ABATE_ROMANEIO\" WHERE CODIGO_EMPRESA = 1)");
    ASSERT_GT(lotsOfAllCompanies, lotsOfCompany1);
    EXPECT_EQ(rowsOf(request.summary), static_cast<int>(lotsOfAllCompanies));
}

TEST_F(ReportRequestRun, OrderNotesOfALoadList)
{
    const double romaneio = busiestLoadList(1);
    const QString notes = ObservacoesRomaneio(romaneio);
    const int orders = static_cast<int>(DemoDatabase::instance().scalar(
        "SELECT COUNT(*) FROM \"ZARNO_VEN.PEDIDO\" WHERE SEQUENCIAL_ROMANEIO = " +
        std::to_string(static_cast<long long>(romaneio))));
    ASSERT_GT(orders, 0);
    EXPECT_EQ(notes.count(QStringLiteral("\r\n")), orders);
    EXPECT_TRUE(notes.startsWith(QStringLiteral("(Pedido: "))) << notes.toStdString();
    EXPECT_TRUE(notes.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(ObservacoesRomaneio(-1).isEmpty());
}

} // namespace
