// The BR Code builder's inputs, one a line: merchant name, city, postal code, location URL, PIX
// key, transaction id and amount (a decimal text; empty leaves the amount out). A payload that
// builds is printable ASCII made of well-measured ID-length-value fields, with the name and city
// within their lengths, and ends with the CRC of everything before it; anything else is a PixError.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "platform/pix/BrCodeBuilder.h"
#include "platform/pix/Crc16.h"
#include "platform/pix/PixError.h"

#include <QMap>

using namespace zarno::pix;

namespace {

// The top-level fields of a payload by ID; an empty map when the fields do not measure right.
QMap<QByteArray, QByteArray> topLevelFields(const QByteArray& payload)
{
    QMap<QByteArray, QByteArray> fields;
    qsizetype at = 0;
    while (at < payload.size()) {
        if (at + 4 > payload.size())
            return {};
        bool ok = false;
        const int length = payload.mid(at + 2, 2).toInt(&ok);
        if (!ok || at + 4 + length > payload.size() || fields.contains(payload.mid(at, 2)))
            return {};
        fields.insert(payload.mid(at, 2), payload.mid(at + 4, length));
        at += 4 + length;
    }
    return fields;
}

void checkPayload(const QString& text)
{
    const QByteArray payload = text.toLatin1();
    FUZZ_CHECK(QString::fromLatin1(payload) == text);
    for (const char c : payload)
        FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
    const QMap<QByteArray, QByteArray> fields = topLevelFields(payload);
    FUZZ_CHECK(!fields.isEmpty());
    FUZZ_CHECK(payload.startsWith("000201"));
    FUZZ_CHECK(fields.value("59").size() >= 1 && fields.value("59").size() <= 25);
    FUZZ_CHECK(fields.value("60").size() >= 1 && fields.value("60").size() <= 15);
    FUZZ_CHECK(fields.value("61").size() <= 10);
    FUZZ_CHECK(payload.size() >= 8 && payload.mid(payload.size() - 8, 4) == "6304");
    FUZZ_CHECK(payload.right(4) == crc16Hex(payload.left(payload.size() - 4)).toLatin1());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const zarno::fuzz::FuzzInput input(data, size);
    BrCodeBuilder builder;
    builder.setMerchantName(input.field(0));
    builder.setMerchantCity(input.field(1));
    builder.setPostalCode(input.field(2));
    builder.setLocationUrl(input.field(3));
    builder.setPixKey(input.field(4));
    builder.setTransactionId(input.field(5));
    try {
        bool readable = false;
        const double amount = input.field(6).toDouble(&readable);
        if (readable)
            builder.setAmount(Currency::fromDouble(amount));
        checkPayload(builder.build());
    } catch (const PixError&) {
    }
    return 0;
}
