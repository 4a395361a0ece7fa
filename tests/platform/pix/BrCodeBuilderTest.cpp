/*
 * Checks that BrCodeBuilder reproduces published Pix copy-and-paste payloads exactly, and that the
 * builder and its static dynamicPayload entry point normalise text, validate amounts and
 * identifiers, and refuse bad input with a PixError whose text() is checked word for word. Most
 * tests either compare whole payloads or search for whole TLV fragments, meaning a two-digit id, a
 * two-digit length and the value. expectConsistentFields then walks every top-level field of a
 * payload and recomputes the closing CRC. A payload with a location URL starts "000201010212",
 * while the static one with a Pix key goes straight from "000201" to field 26.
 */
#include "platform/pix/BrCodeBuilder.h"

#include "platform/pix/Crc16.h"
#include "platform/pix/PixError.h"

#include <gtest/gtest.h>
#include <optional>

using zarno::pix::BrCodeBuilder;
using zarno::pix::Currency;
using zarno::pix::PixError;

namespace {

// One published example: the builder inputs and the full payload they must produce. Rows with an
// empty pixKey and a locationUrl give a dynamic payload. Empty strings are still passed to the
// setters.
struct PublishedPayload
{
    const char* name;
    const char* pixKey;
    const char* locationUrl;
    const char* merchantName;
    const char* merchantCity;
    const char* postalCode;
    // std::nullopt means setAmount is never called, so field 54 is absent from the expected text.
    std::optional<double> amount;
    const char* expected;
};

// The crc_with_leading_zero row ends in "07AA", so the CRC must keep its leading zero as four hex
// digits. name_25_city_15 fills the name and city at their accepted maximums, giving "5925…" and
// "6015…".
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

// Calls every setter in the same order for every row, empty columns included, so an empty key or
// URL has to be taken as not given rather than as a value.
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

// The last four characters are the CRC value. What comes before them must end with the CRC tag and
// length "6304", and the CRC covers that tag too: for static_key the body through "…63 04" hashes
// to "1D3D".
TEST_P(PublishedPayloadTest, CrcCoversEverythingUpToItsOwnTag)
{
    const QByteArray payload(GetParam().expected);
    const QByteArray body = payload.left(payload.size() - 4);
    ASSERT_TRUE(body.endsWith("6304"));
    EXPECT_EQ(zarno::pix::crc16Hex(body).toLatin1(), payload.right(4));
}

// The row name becomes the test suffix, e.g.
// PixStandard/PublishedPayloadTest.BuildsTheExampleByteForByte/static_key.
INSTANTIATE_TEST_SUITE_P(PixStandard, PublishedPayloadTest, ::testing::ValuesIn(kPublished),
                         [](const auto& info) { return std::string(info.param.name); });

// 0x29B1 is the standard check value of CRC-16/CCITT-FALSE over "123456789". Empty input returns
// the initial register 0xFFFF, and crc16Hex prints it as four uppercase digits.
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
    // kPublished[1] is the dynamic_location row, so the static helper and the setter-based builder
    // must agree byte for byte.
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
    // Passing the 32-character id changes nothing, so the result must equal the payload built
    // without it.
    EXPECT_EQ(payload.toStdString(), kPublished[1].expected);
}

// In a static payload the transaction id becomes subfield 05 of field 62: "PEDIDO123" is 9
// characters, so "0509PEDIDO123" is 13 long and is wrapped as "6213…".
TEST(BrCodeBuilderTest, StaticPayloadCarriesTheTransactionIdAsLabel)
{
    BrCodeBuilder builder;
    builder.setPixKey(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    builder.setMerchantName(QStringLiteral("Fulano de Tal"));
    builder.setMerchantCity(QStringLiteral("BRASILIA"));
    builder.setTransactionId(QStringLiteral("PEDIDO123"));
    const QString payload = builder.build();
    EXPECT_TRUE(payload.contains(QStringLiteral("62130509PEDIDO123"))) << payload.toStdString();
    // No expected text exists for this payload, so the CRC is recomputed over everything except
    // its four hex digits.
    EXPECT_EQ(zarno::pix::crc16Hex(payload.left(payload.size() - 4).toLatin1()), payload.right(4));
}

// Accents are folded before the 25 and 15 character limits are applied, and each length is written
// after the cut. "Frigorifico Sao Joao do P" is exactly 25 characters and "Sao Jose dos Pi"
// exactly 15.
TEST(BrCodeBuilderTest, AccentsAreRemovedAndLongTextsCutBeforeMeasuring)
{
    const QString payload = BrCodeBuilder::dynamicPayload(
        QStringLiteral("Frigorífico São João do Paraná Ltda"), QStringLiteral("São José dos Pinhais"),
        QStringLiteral("83005-000"),
        QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25"));
    EXPECT_TRUE(payload.contains(QStringLiteral("5925Frigorifico Sao Joao do P"))) << payload.toStdString();
    EXPECT_TRUE(payload.contains(QStringLiteral("6015Sao Jose dos Pi"))) << payload.toStdString();
    // The postal code keeps its hyphen; its 9 characters give the header "6109".
    EXPECT_TRUE(payload.contains(QStringLiteral("610983005-000"))) << payload.toStdString();
    // Every character left in the payload, CRC included, must be 7-bit ASCII.
    for (const QChar c : payload) {
        EXPECT_LT(c.unicode(), 0x80);
    }
}

TEST(BrCodeBuilderTest, MissingOrInvalidDataFailsWithItsMessage)
{
    const QString url = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
    // The expected texts show that the name is trimmed before it is checked and quoted, which is
    // why " 東京 " is reported as "東京". The URL limit of 77 fits field 26 within a two-digit length:
    // 18 for "0014br.gov.bcb.pix", 4 for the "25nn" header and 77 for the URL make 99. The "url
    // over 77" case is 16 + 62 = 78 characters.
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
        {"name with nothing left in ASCII", QStringLiteral(" \u6771\u4eac "), QStringLiteral("BRASILIA"), url,
         QStringLiteral("Nome do Recebedor sem nenhum caractere aceito no QR Code (letras sem acento, "
                        "dígitos e sinais ASCII): \"\u6771\u4eac\"")},
        {"city of emoji only", QStringLiteral("Fulano"), QStringLiteral("\U0001F404"), url,
         QStringLiteral("Cidade do Recebedor sem nenhum caractere aceito no QR Code (letras sem acento, "
                        "dígitos e sinais ASCII): \"\U0001F404\"")},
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
            // Reached only if no exception was thrown. An exception of another type escapes the
            // catch, and gtest reports it as a failure of the whole test.
            ADD_FAILURE() << "no error";
        } catch (const PixError& error) {
            EXPECT_EQ(error.text(), c.expected);
        }
    }
}

} // namespace

// --- Amounts, identifiers and the bytes of the payload ------------------------------------------

namespace {

// Walks the top-level fields of a payload: every length must match the bytes that follow, the CRC
// field must come last and hold the CRC of every byte before its value.
void expectConsistentFields(const QByteArray& payload)
{
    qsizetype at = 0;
    QByteArray lastId;
    while (at < payload.size()) {
        // ASSERT_* inside a void helper returns only from this function, so a malformed payload
        // ends the walk and the caller keeps running.
        ASSERT_LE(at + 4, payload.size()) << "truncated field header at " << at;
        lastId = payload.mid(at, 2);
        bool ok = false;
        // Lengths are always two decimal digits. A non-numeric pair stops the walk instead of
        // skipping ahead by garbage.
        const int length = payload.mid(at + 2, 2).toInt(&ok);
        ASSERT_TRUE(ok) << "length of field " << lastId.constData();
        ASSERT_LE(at + 4 + length, payload.size()) << "field " << lastId.constData() << " overruns";
        if (lastId == "63") {
            EXPECT_EQ(at + 4 + length, payload.size()) << "the CRC is the last field";
            // The CRC is computed over every byte up to and including its own "6304" header, the
            // same rule checked against the published rows.
            EXPECT_EQ(zarno::pix::crc16Hex(payload.left(at + 4)).toLatin1(), payload.mid(at + 4, length));
        }
        // Jumps past the header and value to the next field's id; a length that overruns was
        // already caught above.
        at += 4 + length;
    }
    // Catches a payload with no fields at all or one whose last field is not the CRC.
    EXPECT_EQ(lastId, "63");
}

// Shared static setup with no amount. The amount test compares its zero cases to this exact
// payload.
BrCodeBuilder staticBuilder()
{
    BrCodeBuilder builder;
    builder.setPixKey(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    builder.setMerchantName(QStringLiteral("Fulano de Tal"));
    builder.setMerchantCity(QStringLiteral("BRASILIA"));
    return builder;
}

} // namespace

// Each case either expects a field 54 text, an empty field meaning the field is left out, or a
// refusal message. field is nullptr only for refusals, so it is dereferenced only after the
// refusal branch has continued.
TEST(BrCodeAmountTest, AmountFieldIsWrittenLeftOutOrRefused)
{
    const struct
    {
        const char* name;
        double amount;
        const char* field;   // the amount field expected in the payload; "" when left out
        const char* refusal; // the error expected instead
    } cases[] = {
        {"exact zero leaves the field out", 0.0, "", nullptr},
        {"negative zero leaves the field out", -0.0, "", nullptr},
        {"one cent", 0.01, "54040.01", nullptr},
        {"half a cent rounds up", 0.005, "54040.01", nullptr},
        {"four decimals round to two", 37.4551, "540537.46", nullptr},
        {"thirteen characters", 9999999999.99, "54139999999999.99", nullptr},
        {"negative", -5.0, nullptr, "Valor do QR Code não pode ser negativo: -5.00"},
        {"negative cent", -0.01, nullptr, "Valor do QR Code não pode ser negativo: -0.01"},
        {"negative below a cent shows what was typed", -0.004, nullptr,
         "Valor do QR Code não pode ser negativo: -0.004"},
        {"negative with four decimals", -1.2345, nullptr, "Valor do QR Code não pode ser negativo: -1.2345"},
        {"rounds to zero cents", 0.004, nullptr, "Valor do QR Code menor que um centavo: 0.0040"},
        {"fourteen characters", 10000000000.0, nullptr,
         "Valor do QR Code excede 13 caracteres: 10000000000.00"},
        {"seventeen characters", 12345678901234.5, nullptr,
         "Valor do QR Code excede 13 caracteres: 12345678901234.50"},
    };
    // Baseline built once, so that zero amounts can be checked to leave the payload entirely
    // unchanged.
    const QString withoutAmount = staticBuilder().build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrCodeBuilder builder = staticBuilder();
        builder.setAmount(Currency::fromDouble(c.amount));
        if (c.refusal) {
            try {
                builder.build();
                ADD_FAILURE() << "accepted";
            } catch (const PixError& error) {
                EXPECT_EQ(error.text(), QString::fromUtf8(c.refusal));
            }
            continue;
        }
        const QString payload = builder.build();
        expectConsistentFields(payload.toUtf8());
        // Exact and negative zero must produce the same bytes as never calling setAmount.
        if (*c.field == '\0') {
            EXPECT_EQ(payload, withoutAmount);
        } else {
            // Field 54 must sit right between the currency field and the country field. For
            // "54040.01" the searched text is "53039865" + "4040.01" + "5802BR" =
            // "530398654040.015802BR"; the leading "5" of 54 is supplied by "53039865".
            EXPECT_TRUE(payload.contains(QStringLiteral("53039865") + QString::fromLatin1(c.field).mid(1) +
                                         QStringLiteral("5802BR")))
                << payload.toStdString();
        }
    }
}

// Key, URL and transaction id are validated as given and never folded or trimmed, unlike the
// merchant name and city. A static label may have up to 25 letters or digits, and empty or "***"
// both yield "***". A dynamic id needs 26 to 35 letters or digits and never reaches the label.
// Texts that look like placeholders or percent-escapes must appear verbatim in the message.
TEST(BrCodeIdentifierTest, KeyUrlAndTransactionIdAreCheckedNotAltered)
{
    const QString url = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
    const struct
    {
        const char* name;
        QString key;         // static payload when set
        QString locationUrl; // dynamic payload when set
        QString txId;
        const char* label;   // the reference label field expected; nullptr when refused
        const char* refusal; // the start of the error expected
    } cases[] = {
        {"static label", QStringLiteral("chave@example.com"), QString(), QStringLiteral("PEDIDO123"),
         "62130509PEDIDO123", nullptr},
        {"static label of 25", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), "62290525ABCDEFGHIJKLMNOPQRSTUVWXY", nullptr},
        {"static without label", QStringLiteral("chave@example.com"), QString(), QString(), "62070503***",
         nullptr},
        {"static with the no-label mark", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("***"), "62070503***", nullptr},
        {"static label of 26 is not cut", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), nullptr,
         "Identificador da transação (txid) inválido para o QR Code estático: "
         "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\""},
        {"static label with a hyphen", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("PED-1"), nullptr,
         "Identificador da transação (txid) inválido para o QR Code estático: \"PED-1\""},
        {"static label with an accent", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("PEDID\u00c7"), nullptr,
         "Identificador da transação (txid) inválido para o QR Code estático"},
        {"dynamic charge id", QString(), url, QStringLiteral("7978c0c97ea847e78e8849634473c1f1"),
         "62070503***", nullptr},
        {"dynamic id of 25", QString(), url, QString(25, QLatin1Char('a')), nullptr,
         "Identificador da transação (txid) inválido: \"aaaaaaaaaaaaaaaaaaaaaaaaa\""},
        {"dynamic id of 36", QString(), url, QString(36, QLatin1Char('a')), nullptr,
         "Identificador da transação (txid) inválido"},
        {"dynamic id with percent signs is shown as it is", QString(), url, QStringLiteral("%2e%2e"), nullptr,
         "Identificador da transação (txid) inválido: \"%2e%2e\"; são aceitos de 26 a 35 letras ou dígitos"},
        {"static label with percent signs is shown as it is", QStringLiteral("chave@example.com"), QString(),
         QStringLiteral("%1%2"), nullptr,
         "Identificador da transação (txid) inválido para o QR Code estático: \"%1%2\"; são aceitos até 25 "
         "letras ou dígitos"},
        {"dynamic id with an accent", QString(), url, QStringLiteral("7978c0c97ea847e78e8849634473c1f\u00e9"),
         nullptr, "Identificador da transação (txid) inválido"},
        {"key with an accent is not folded", QStringLiteral("jo\u00e3o@example.com"), QString(), QString(),
         nullptr,
         "Chave PIX contém caracteres não permitidos (apenas ASCII imprimível): \"jo\u00e3o@example.com\""},
        {"key with a control character", QStringLiteral("chave\t@example.com"), QString(), QString(), nullptr,
         "Chave PIX contém caracteres não permitidos"},
        {"url with an accent", QString(), QStringLiteral("pix.example.com/cobran\u00e7a/1"), QString(),
         nullptr, "URL do Location contém caracteres não permitidos"},
        {"key of 78", QString(78, QLatin1Char('k')), QString(), QString(), nullptr,
         "Chave PIX excede 77 caracteres"},
    };
    // A fresh builder each case. The merchant name and city are fixed and folded into "Frigorifico
    // Sao Joao" (20, hence 5920) and "Chapeco" (7, hence 6007).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrCodeBuilder builder;
        builder.setMerchantName(QStringLiteral("Frigorífico São João"));
        builder.setMerchantCity(QStringLiteral("Chapecó"));
        builder.setPixKey(c.key);
        builder.setLocationUrl(c.locationUrl);
        builder.setTransactionId(c.txId);
        if (c.refusal) {
            try {
                builder.build();
                ADD_FAILURE() << "accepted";
            } catch (const PixError& error) {
                // Only the start of the message is compared, so cases may list just the prefix
                // that identifies the refusal.
                EXPECT_TRUE(error.text().startsWith(QString::fromUtf8(c.refusal))) << error.what();
            }
            continue;
        }
        const QByteArray payload = builder.build().toUtf8();
        expectConsistentFields(payload);
        EXPECT_TRUE(payload.contains("5920Frigorifico Sao Joao6007Chapeco")) << payload.constData();
        // The label must end right before "6304", so field 62 is the last field ahead of the CRC.
        EXPECT_TRUE(payload.contains(QByteArray(c.label) + "6304")) << payload.constData();
    }
}
