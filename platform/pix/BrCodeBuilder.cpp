#include "BrCodeBuilder.h"

#include "Crc16.h"
#include "PixError.h"

namespace zarno::pix {

namespace {

constexpr int kMaxNameLength = 25;
constexpr int kMaxCityLength = 15;
constexpr int kMaxPostalCodeLength = 10;
constexpr int kMaxUrlLength = 77;
constexpr int kMaxKeyLength = 77;
constexpr int kMaxTemplateLength = 99;
constexpr int kMaxReferenceLength = 25;

QString field(const char* id, const QString& value)
{
    return QLatin1String(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

// Payer apps reject accented letters; the standard's character set is plain printable ASCII.
QString plainAscii(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
        }
    }
    return out.simplified();
}

QString withoutScheme(const QString& url)
{
    QString trimmed = url.trimmed();
    for (const auto* scheme : {"https://", "http://"}) {
        if (trimmed.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            return trimmed.mid(static_cast<int>(qstrlen(scheme)));
        }
    }
    return trimmed;
}

} // namespace

QString BrCodeBuilder::merchantAccount() const
{
    QString inner = field("00", QStringLiteral("br.gov.bcb.pix"));
    if (isDynamic()) {
        const QString url = withoutScheme(m_locationUrl);
        if (url.size() > kMaxUrlLength) {
            throw PixError(QStringLiteral("URL do Location excede %1 caracteres").arg(kMaxUrlLength));
        }
        inner += field("25", url);
    } else {
        const QString key = m_pixKey.trimmed();
        if (key.isEmpty()) {
            throw PixError(QStringLiteral("Chave PIX não informada"));
        }
        if (key.size() > kMaxKeyLength) {
            throw PixError(QStringLiteral("Chave PIX excede %1 caracteres").arg(kMaxKeyLength));
        }
        inner += field("01", key);
    }
    if (inner.size() > kMaxTemplateLength) {
        throw PixError(
            QStringLiteral("Dados da conta do recebedor excedem %1 caracteres").arg(kMaxTemplateLength));
    }
    return field("26", inner);
}

QString BrCodeBuilder::referenceLabel() const
{
    const QString txId = m_transactionId.trimmed();
    if (isDynamic() || txId.isEmpty()) {
        return QStringLiteral("***");
    }
    return txId.left(kMaxReferenceLength);
}

QString BrCodeBuilder::build() const
{
    const QString name = plainAscii(m_merchantName).left(kMaxNameLength).trimmed();
    if (name.isEmpty()) {
        throw PixError(QStringLiteral("Nome do Recebedor não informado"));
    }
    const QString city = plainAscii(m_merchantCity).left(kMaxCityLength).trimmed();
    if (city.isEmpty()) {
        throw PixError(QStringLiteral("Cidade do Recebedor não informada"));
    }
    const QString postalCode = plainAscii(m_postalCode).left(kMaxPostalCodeLength).trimmed();

    QString payload = field("00", QStringLiteral("01"));
    if (isDynamic()) {
        payload += field("01", QStringLiteral("12"));
    }
    payload += merchantAccount();
    payload += field("52", QStringLiteral("0000"));
    payload += field("53", QStringLiteral("986"));
    if (m_amount && !m_amount->isZero()) {
        payload += field("54", m_amount->apiText());
    }
    payload += field("58", QStringLiteral("BR"));
    payload += field("59", name);
    payload += field("60", city);
    if (!postalCode.isEmpty()) {
        payload += field("61", postalCode);
    }
    payload += field("62", field("05", referenceLabel()));
    payload += QStringLiteral("6304");
    return payload + crc16Hex(payload.toLatin1());
}

QString BrCodeBuilder::dynamicPayload(const QString& merchantName, const QString& merchantCity,
                                      const QString& postalCode, const QString& locationUrl,
                                      const QString& transactionId)
{
    if (locationUrl.trimmed().isEmpty()) {
        throw PixError(QStringLiteral("URL do Location não informada"));
    }
    BrCodeBuilder builder;
    builder.setMerchantName(merchantName);
    builder.setMerchantCity(merchantCity);
    builder.setPostalCode(postalCode);
    builder.setLocationUrl(locationUrl);
    builder.setTransactionId(transactionId);
    return builder.build();
}

} // namespace zarno::pix
