/*
 * Covers the value types used by Pix calls: Currency's fixed four-decimal count and its range,
 * Devedor's split of a document into CPF or CNPJ, the JSON of a due-date charge, and SecretMask's
 * scrubbing of secrets from logged text in JSON, URL, form and header forms. Each test is
 * table-driven with SCOPED_TRACE naming the failing row.
 */
#include "platform/pix/CobVSolicitada.h"
#include "platform/pix/Currency.h"
#include "platform/pix/Devedor.h"
#include "platform/pix/PixError.h"
#include "platform/pix/SecretMask.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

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
    // Unparsable API text gives zero instead of throwing.
    EXPECT_TRUE(Currency::fromApiText(QStringLiteral("abc")).isZero());
}

// The 64-bit count limits the range: 9e14 × 10000 = 9e18 fits below about 9.22e18, while 1e15 ×
// 10000 = 1e19 does not. fromDouble throws PixError for such values and for NaN or infinity.
TEST(CurrencyTest, ValuesOutsideTheRangeAreRefusedNotConverted)
{
    const struct
    {
        const char* name;
        double value;
        bool accepted;
    } cases[] = {
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinity", std::numeric_limits<double>::infinity(), false},
        {"minus infinity", -std::numeric_limits<double>::infinity(), false},
        {"beyond the 64-bit count", 1e15, false},
        {"far beyond", -1e300, false},
        {"within the range", 9e14, true},
        {"smallest step", 0.0001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Currency::isRepresentable(c.value), c.accepted);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(Currency::fromDouble(c.value).toDouble(), c.value);
        } else {
            EXPECT_THROW(Currency::fromDouble(c.value), zarno::pix::PixError);
        }
    }
    // An answer from the PSP with such a value reads as unreadable, not as an error.
    EXPECT_TRUE(Currency::fromApiText(QStringLiteral("nan")).isZero());
    EXPECT_TRUE(Currency::fromApiText(QStringLiteral("1e300")).isZero());
}

// Only the digits of the document count. The ten- and eleven-digit cases fill cpf and the
// fourteen-digit cases fill cnpj, while a document with no digits leaves both empty.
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

// Discount modality 2 writes a descontoDataFixa list of dated values, and modality 3 writes a
// single valorPerc. Empty chave and a zero validadeAposVencimento are still written.
TEST(CobVSolicitadaTest, DiscountIsAListForFixedDateModalitiesAndAValueOtherwise)
{
    zarno::pix::CobVSolicitada cobV;
    cobV.dataDeVencimento = QDate(2026, 12, 31);
    cobV.valorOriginal = Currency::fromDouble(100);
    cobV.desconto.modalidade = 2;
    cobV.desconto.descontosDataFixa.push_back({QDate(2026, 12, 31), Currency::fromDouble(5)});
    // QJsonObject keeps its keys sorted, which fixes the member order in the expected text.
    EXPECT_EQ(
        QJsonDocument(cobV.toJson()).toJson(QJsonDocument::Compact).toStdString(),
        R"({"calendario":{"dataDeVencimento":"2026-12-31","validadeAposVencimento":0},"chave":"",)"
        R"("valor":{"desconto":{"descontoDataFixa":[{"data":"2026-12-31","valorPerc":"5.00"}],"modalidade":2},)"
        R"("original":"100.00"}})");

    // Aggregate order is modality, value, then the fixed-date list, here emptied so the list is
    // not written.
    cobV.desconto = {3, Currency::fromDouble(1.5), {}};
    cobV.multa = {2, Currency::fromDouble(2)};
    const QJsonObject valor = cobV.toJson().value(QStringLiteral("valor")).toObject();
    EXPECT_EQ(
        QJsonDocument(valor).toJson(QJsonDocument::Compact).toStdString(),
        R"({"desconto":{"modalidade":3,"valorPerc":"1.50"},"multa":{"modalidade":2,"valorPerc":"2.00"},)"
        R"("original":"100.00"})");
}

// Members with secret names are masked by name whatever their case, JSON escapes or value type.
// Values given to addValue are masked inside longer strings and in their JSON-escaped or
// percent-encoded forms. A Bearer token is masked, and an unterminated string is still scrubbed.
TEST(SecretMaskTest, MasksSecretMembersAndValuesWhateverTheirForm)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"document as a number", R"({"cpf": 12345678909,"nome":"X"})", R"({"cpf": "***","nome":"X"})"},
        {"member name escaped", R"({"\u0063npj":"00038166000105"})", R"({"\u0063npj":"***"})"},
        {"member name in capitals", R"({"Access_Token":"abc"})", R"({"Access_Token":"***"})"},
        {"known value inside a longer string", R"({"eco":"x s3cr\/et y"})", R"({"eco":"x *** y"})"},
        {"known value percent-encoded outside JSON", "client_secret=s3cr%2Fet&x=1", "client_secret=***&x=1"},
        {"bearer header", "Authorization: Bearer abc.def", "Authorization: Bearer ***"},
        {"unterminated string left as text", R"({"eco":"s3cr/et)", R"({"eco":"***)"},
        {"nothing secret", R"({"txid":"a1","valor":"1.00"})", R"({"txid":"a1","valor":"1.00"})"},
    };
    zarno::pix::SecretMask mask;
    mask.addValue(QStringLiteral("s3cr/et"));
    // An empty value is also added; the "nothing secret" case expects the text back unchanged.
    mask.addValue(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mask.apply(QString::fromUtf8(c.text)).toStdString(), c.expected);
    }
    // Collects the values of secret-named members at any depth, including inside arrays, whatever
    // the case of the name, in document order.
    EXPECT_EQ(zarno::pix::SecretMask::secretMemberValues(
                  R"({"devedor":{"cpf":"12345678909"},"pix":[{"pagador":{"CNPJ":"00038166000105"}}]})"),
              QStringList({QStringLiteral("12345678909"), QStringLiteral("00038166000105")}));
}

// The forms a PSP, a URL or a form body may give a secret besides the ones above, and secrets
// so short that masking them inside words would garble the text and tell them by elimination.
TEST(SecretMaskTest, MasksEveryEncodingAndPunctuationWithoutGarblingTheText)
{
    const struct
    {
        const char* name;
        const char* secret;
        const char* text;
        const char* expected;
    } cases[] = {
        {"percent-encoded in small letters", "s3cr3t/Client+Value&x=1",
         "client_secret=s3cr3t%2fClient%2bValue%26x%3d1&y=2", "client_secret=***&y=2"},
        {"percent-encoded, letters too", "s3cr3t/Client+Value&x=1",
         "eco %73%33cr3t%2FClient%2bValue%26x=1 fim", "eco *** fim"},
        {"form-encoded blanks", "meu segredo longo", "client_secret=meu+segredo+longo&x=1",
         "client_secret=***&x=1"},
        {"form-encoded inside JSON", "meu segredo longo", R"({"eco":"meu+segredo%20longo"})",
         R"({"eco":"***"})"},
        {"CPF with its punctuation", "12345678909", "CPF 123.456.789-09 do devedor inválido",
         "CPF *** do devedor inválido"},
        {"CNPJ with its punctuation", "00038166000105", "CNPJ 00.038.166/0001-05 inválido",
         "CNPJ *** inválido"},
        {"CNPJ punctuated in a URL", "00038166000105", "/cob?cnpj=00.038.166%2F0001-05&x=1",
         "/cob?cnpj=***&x=1"},
        {"CPF bare inside JSON text", "12345678909", R"({"detail":"devedor 12345678909"})",
         R"({"detail":"devedor ***"})"},
        {"CPF given with punctuation, echoed bare", "123.456.789-09", "devedor 12345678909 inválido",
         "devedor *** inválido"},
        {"other numbers are no CPF", "12345678909", "valor 123.456.789 cobrança 10",
         "valor 123.456.789 cobrança 10"},
        {"a one-letter secret inside words", "a", "invalid password for role ZARNO_USER",
         "invalid password for role ZARNO_USER"},
        {"a one-letter secret standing alone", "a", "client_secret=a&x=1", "client_secret=***&x=1"},
        {"a short secret inside a longer token", "abc12", "token xabc12y e abc12", "token xabc12y e ***"},
    };
    // A fresh mask per case, so each case's secret is the only one known. A secret is matched in
    // lowercase or uppercase percent-encoding, with + or %20 for blanks, and as a CPF or CNPJ with
    // or without punctuation. It is masked only where it stands as a whole token, so "a" and
    // "abc12" survive inside longer words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zarno::pix::SecretMask mask;
        mask.addValue(QString::fromUtf8(c.secret));
        EXPECT_EQ(mask.apply(QString::fromUtf8(c.text)).toStdString(), c.expected);
    }
}

} // namespace
