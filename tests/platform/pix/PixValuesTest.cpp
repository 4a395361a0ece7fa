#include "platform/pix/CobVSolicitada.h"
#include "platform/pix/Currency.h"
#include "platform/pix/Devedor.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using zarno::pix::Currency;
using zarno::pix::Devedor;

namespace {

TEST(CurrencyTest, RoundsToFourDecimalsAndWritesTwo)
{
    const struct
    {
        double value;
        long long tenThousandths;
        const char* apiText;
    } cases[] = {
        {37.0, 370000, "37.00"},
        {1.23456, 12346, "1.23"},
        {1.23454, 12345, "1.23"},
        {10.125, 101250, "10.13"},
        {0.005, 50, "0.01"},
        {0.00004, 0, "0.00"},
        {1234567.891, 12345678910, "1234567.89"},
        {-2.5, -25000, "-2.50"},
        {1500, 15000000, "1500.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Currency money = Currency::fromDouble(c.value);
        EXPECT_EQ(money.tenThousandths(), c.tenThousandths);
        EXPECT_EQ(money.apiText().toStdString(), c.apiText);
    }
    EXPECT_EQ(Currency::fromApiText(QStringLiteral("37.00")), Currency::fromDouble(37));
    EXPECT_TRUE(Currency::fromApiText(QStringLiteral("abc")).isZero());
}

TEST(DevedorTest, DocumentDigitsDecideBetweenCpfAndCnpj)
{
    const struct
    {
        const char* documento;
        const char* cpf;
        const char* cnpj;
    } cases[] = {
        {"123.456.789-09", "12345678909", ""},    {"12345678909", "12345678909", ""},
        {"1234567890", "1234567890", ""},         {"12.345.678/0001-95", "", "12345678000195"},
        {"00038166000105", "", "00038166000105"}, {"CPF: ---", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documento);
        Devedor devedor;
        devedor.setDocumento(QString::fromLatin1(c.documento));
        EXPECT_EQ(devedor.cpf.toStdString(), c.cpf);
        EXPECT_EQ(devedor.cnpj.toStdString(), c.cnpj);
    }
}

TEST(CobVSolicitadaTest, DiscountIsAListForFixedDateModalitiesAndAValueOtherwise)
{
    zarno::pix::CobVSolicitada cobV;
    cobV.dataDeVencimento = QDate(2026, 12, 31);
    cobV.valorOriginal = Currency::fromDouble(100);
    cobV.desconto.modalidade = 2;
    cobV.desconto.descontosDataFixa.push_back({QDate(2026, 12, 31), Currency::fromDouble(5)});
    EXPECT_EQ(
        QJsonDocument(cobV.toJson()).toJson(QJsonDocument::Compact).toStdString(),
        R"({"calendario":{"dataDeVencimento":"2026-12-31","validadeAposVencimento":0},"chave":"",)"
        R"("valor":{"desconto":{"descontoDataFixa":[{"data":"2026-12-31","valorPerc":"5.00"}],"modalidade":2},)"
        R"("original":"100.00"}})");

    cobV.desconto = {3, Currency::fromDouble(1.5), {}};
    cobV.multa = {2, Currency::fromDouble(2)};
    const QJsonObject valor = cobV.toJson().value(QStringLiteral("valor")).toObject();
    EXPECT_EQ(
        QJsonDocument(valor).toJson(QJsonDocument::Compact).toStdString(),
        R"({"desconto":{"modalidade":3,"valorPerc":"1.50"},"multa":{"modalidade":2,"valorPerc":"2.00"},)"
        R"("original":"100.00"})");
}

} // namespace
