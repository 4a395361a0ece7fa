#include "platform/pix/BrCodeBuilder.h"

#include "platform/pix/Crc16.h"
#include "platform/pix/PixError.h"

#include <gtest/gtest.h>
#include <optional>

using zarno::pix::BrCodeBuilder;
using zarno::pix::Currency;
using zarno::pix::PixError;

namespace {

struct PublishedPayload
{
    const char* name;
    const char* pixKey;
    const char* locationUrl;
    const char* merchantName;
    const char* merchantCity;
    const char* postalCode;
    std::optional<double> amount;
    const char* expected;
};

const PublishedPayload kPublished[] = {
    {"static_key", "123e4567-e12b-12d1-a456-426655440000", "", "Fulano de Tal", "BRASILIA", "", std::nullopt,
     "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de "
     "Tal6008BRASILIA62070503***63041D3D"},
    {"dynamic_location", "", "pix.example.com/8b3da2f39a4140d1a91abd93113bd441", "Fulano de Tal", "BRASILIA",
     "", std::nullopt,
     "00020101021226700014br.gov.bcb.pix2548pix.example.com/"
     "8b3da2f39a4140d1a91abd93113bd4415204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***630464E4"},
    {"dynamic_with_postal_code", "", "pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25",
     "EMPRESA EXEMPLO LTDA", "SAO PAULO", "01310100", std::nullopt,
     "00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
     "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5920EMPRESA EXEMPLO LTDA6009SAO "
     "PAULO61080131010062070503***63045B59"},
    {"crc_with_leading_zero", "", "pix.example.com/qr/v2/cobv/2353c790eefb11eaadc10242ac120003",
     "FULANO DE TAL", "BRASILIA", "", 1500.0,
     "00020101021226810014br.gov.bcb.pix2559pix.example.com/qr/v2/cobv/"
     "2353c790eefb11eaadc10242ac12000352040000530398654071500.005802BR5913FULANO DE "
     "TAL6008BRASILIA62070503***630407AA"},
    {"name_25_city_15", "", "pix.example.com/qr/v2/2353c790eefb11eaadc10242ac120002",
     "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNO", "", std::nullopt,
     "00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/"
     "2353c790eefb11eaadc10242ac1200025204000053039865802BR5925ABCDEFGHIJKLMNOPQRSTUVWXY6015ABCDEFGHIJKLMNO62"
     "0705"
     "03***6304A7B2"},
};

class PublishedPayloadTest : public ::testing::TestWithParam<PublishedPayload>
{
};

BrCodeBuilder builderFor(const PublishedPayload& row)
{
    BrCodeBuilder builder;
    builder.setPixKey(QString::fromLatin1(row.pixKey));
    builder.setLocationUrl(QString::fromLatin1(row.locationUrl));
    builder.setMerchantName(QString::fromLatin1(row.merchantName));
    builder.setMerchantCity(QString::fromLatin1(row.merchantCity));
    builder.setPostalCode(QString::fromLatin1(row.postalCode));
    if (row.amount) {
        builder.setAmount(Currency::fromDouble(*row.amount));
    }
    return builder;
}

TEST_P(PublishedPayloadTest, BuildsTheExampleByteForByte)
{
    EXPECT_EQ(builderFor(GetParam()).build().toStdString(), GetParam().expected);
}

TEST_P(PublishedPayloadTest, CrcCoversEverythingUpToItsOwnTag)
{
    const QByteArray payload(GetParam().expected);
    const QByteArray body = payload.left(payload.size() - 4);
    ASSERT_TRUE(body.endsWith("6304"));
    EXPECT_EQ(zarno::pix::crc16Hex(body).toLatin1(), payload.right(4));
}

INSTANTIATE_TEST_SUITE_P(PixStandard, PublishedPayloadTest, ::testing::ValuesIn(kPublished),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Crc16Test, CheckValueAndLeadingZeros)
{
    EXPECT_EQ(zarno::pix::crc16CcittFalse("123456789"), 0x29B1);
    EXPECT_EQ(zarno::pix::crc16Hex("123456789"), QStringLiteral("29B1"));
    EXPECT_EQ(zarno::pix::crc16Hex(""), QStringLiteral("FFFF"));
}

TEST(BrCodeBuilderTest, DynamicPayloadDropsTheSchemeOfTheUrl)
{
    const QString plain =
        BrCodeBuilder::dynamicPayload(QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"), QString(),
                                      QStringLiteral("pix.example.com/8b3da2f39a4140d1a91abd93113bd441"));
    const QString withScheme = BrCodeBuilder::dynamicPayload(
        QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"), QString(),
        QStringLiteral("https://pix.example.com/8b3da2f39a4140d1a91abd93113bd441"));
    EXPECT_EQ(withScheme, plain);
    EXPECT_EQ(plain.toStdString(), kPublished[1].expected);
}

TEST(BrCodeBuilderTest, DynamicPayloadKeepsTheReferenceLabelForTheLocation)
{
    // A 32-digit transaction id does not fit the 25-character label; the payer reads it from the
    // location, so the label stays "***".
    const QString payload =
        BrCodeBuilder::dynamicPayload(QStringLiteral("Fulano de Tal"), QStringLiteral("BRASILIA"), QString(),
                                      QStringLiteral("pix.example.com/8b3da2f39a4140d1a91abd93113bd441"),
                                      QStringLiteral("7978c0c97ea847e78e8849634473c1f1"));
    EXPECT_EQ(payload.toStdString(), kPublished[1].expected);
}

TEST(BrCodeBuilderTest, StaticPayloadCarriesTheTransactionIdAsLabel)
{
    BrCodeBuilder builder;
    builder.setPixKey(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    builder.setMerchantName(QStringLiteral("Fulano de Tal"));
    builder.setMerchantCity(QStringLiteral("BRASILIA"));
    builder.setTransactionId(QStringLiteral("PEDIDO123"));
    const QString payload = builder.build();
    EXPECT_TRUE(payload.contains(QStringLiteral("62130509PEDIDO123"))) << payload.toStdString();
    EXPECT_EQ(zarno::pix::crc16Hex(payload.left(payload.size() - 4).toLatin1()), payload.right(4));
}

TEST(BrCodeBuilderTest, AccentsAreRemovedAndLongTextsCutBeforeMeasuring)
{
    const QString payload = BrCodeBuilder::dynamicPayload(
        QStringLiteral("Frigorífico São João do Paraná Ltda"), QStringLiteral("São José dos Pinhais"),
        QStringLiteral("83005-000"),
        QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25"));
    EXPECT_TRUE(payload.contains(QStringLiteral("5925Frigorifico Sao Joao do P"))) << payload.toStdString();
    EXPECT_TRUE(payload.contains(QStringLiteral("6015Sao Jose dos Pi"))) << payload.toStdString();
    EXPECT_TRUE(payload.contains(QStringLiteral("610983005-000"))) << payload.toStdString();
    for (const QChar c : payload) {
        EXPECT_LT(c.unicode(), 0x80);
    }
}

TEST(BrCodeBuilderTest, MissingOrInvalidDataFailsWithItsMessage)
{
    const QString url = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
    const struct
    {
        const char* name;
        QString merchantName;
        QString merchantCity;
        QString locationUrl;
        QString expected;
    } cases[] = {
        {"no name", QString(), QStringLiteral("BRASILIA"), url,
         QStringLiteral("Nome do Recebedor não informado")},
        {"blank name", QStringLiteral("   "), QStringLiteral("BRASILIA"), url,
         QStringLiteral("Nome do Recebedor não informado")},
        {"no city", QStringLiteral("Fulano"), QString(), url,
         QStringLiteral("Cidade do Recebedor não informada")},
        {"no url", QStringLiteral("Fulano"), QStringLiteral("BRASILIA"), QString(),
         QStringLiteral("URL do Location não informada")},
        {"url over 77", QStringLiteral("Fulano"), QStringLiteral("BRASILIA"),
         QStringLiteral("pix.example.com/") + QString(62, QLatin1Char('a')),
         QStringLiteral("URL do Location excede 77 caracteres")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            BrCodeBuilder::dynamicPayload(c.merchantName, c.merchantCity, QString(), c.locationUrl);
            ADD_FAILURE() << "no error";
        } catch (const PixError& error) {
            EXPECT_EQ(error.text(), c.expected);
        }
    }
}

} // namespace
