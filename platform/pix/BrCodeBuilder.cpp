/*
 * Assembles the BR Code text from the builder's stored values on each build() call, throwing
 * PixError at the first value that cannot be written. field() does the ID, length and value
 * encoding that merchantAccount, amountField and build nest into templates. Display texts are
 * folded through plainAscii and cut, while the key, URL and transaction id go through exactAscii
 * and are refused instead. Which account subfield and reference label appear depends on isDynamic,
 * that is, on whether a location URL is set.
 */
#include "BrCodeBuilder.h"

#include "Crc16.h"
#include "PixError.h"
#include "PixIdentifier.h"

namespace zarno::pix {

namespace {

constexpr int kMaxNameLength = 25;
constexpr int kMaxCityLength = 15;
constexpr int kMaxPostalCodeLength = 10;
constexpr int kMaxUrlLength = 77;
constexpr int kMaxKeyLength = 77;
constexpr int kMaxTemplateLength = 99;
constexpr int kMaxAmountLength = 13;
constexpr int kMaxFieldLength = 99;

// Every value reaching here is ASCII, so its bytes are its characters; the length is counted in
// bytes all the same, as the payer's app counts it.
QByteArray field(const char* id, const QByteArray& value)
{
    if (value.size() > kMaxFieldLength) {
        throw PixError(QStringLiteral("Campo %1 do QR Code excede %2 caracteres")
                           .arg(QLatin1String(id))
                           .arg(kMaxFieldLength));
    }
    // The length is padded to two digits: field("58", "BR") gives 5802BR, and field("00", "01")
    // gives 000201.
    return QByteArray(id) + QByteArray::number(value.size()).rightJustified(2, '0') + value;
}

// Payer apps reject accented letters; the standard's character set is plain printable ASCII.
QString plainAscii(const QString& text)
{
    // Compatibility decomposition splits an accented letter into its base letter and a combining
    // mark, which the filter below drops: São Paulo becomes Sao Paulo.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
        }
    }
    // simplified also collapses runs of spaces left where characters were removed.
    return out.simplified();
}

QByteArray displayText(const QString& text, int maxLength)
{
    // Trimmed after cutting, so a cut that ends on a space leaves no trailing blank; the result
    // can be shorter than maxLength.
    return plainAscii(text).left(maxLength).trimmed().toLatin1();
}

// A text given but with nothing left once folded to plain ASCII ("東京", emoji only).
QString withoutUsableCharacter(const QString& what, const QString& text)
{
    return QStringLiteral("%1 sem nenhum caractere aceito no QR Code (letras sem acento, dígitos e "
                          "sinais ASCII): %2")
        .arg(what, PixIdentifier::quoted(text.trimmed()));
}

QByteArray exactAscii(const QString& text, const QString& what)
{
    // A single character outside printable ASCII fails the whole value.
    if (!PixIdentifier::isPrintableAscii(text)) {
        throw PixError(QStringLiteral("%1 contém caracteres não permitidos (apenas ASCII imprimível): %2")
                           .arg(what, PixIdentifier::quoted(text)));
    }
    return text.toLatin1();
}

QString withoutScheme(const QString& url)
{
    QString trimmed = url.trimmed();
    // Matched case-insensitively; only the scheme is removed, and the host and path are kept.
    for (const auto* scheme : {"https://", "http://"}) {
        if (trimmed.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            return trimmed.mid(static_cast<int>(qstrlen(scheme)));
        }
    }
    return trimmed;
}

} // namespace

QByteArray BrCodeBuilder::merchantAccount() const
{
    // "br.gov.bcb.pix" is 14 bytes, so this subfield takes 18, and a key or URL of 77 fills the
    // template to exactly 99 (18 + 4 + 77).
    QByteArray inner = field("00", "br.gov.bcb.pix");
    if (isDynamic()) {
        const QByteArray url = exactAscii(withoutScheme(m_locationUrl), QStringLiteral("URL do Location"));
        if (url.size() > kMaxUrlLength) {
            throw PixError(QStringLiteral("URL do Location excede %1 caracteres").arg(kMaxUrlLength));
        }
        inner += field("25", url);
    } else {
        const QByteArray key = exactAscii(m_pixKey.trimmed(), QStringLiteral("Chave PIX"));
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
    // The whole template becomes field 26, and its length counts the subfields' IDs and lengths
    // too.
    return field("26", inner);
}

QByteArray BrCodeBuilder::referenceLabel() const
{
    const QString txId = m_transactionId.trimmed();
    // No transaction id and an explicit "***" give the same label.
    if (txId.isEmpty() || txId == PixIdentifier::kNoReferenceLabel) {
        return PixIdentifier::kNoReferenceLabel.toLatin1();
    }
    if (isDynamic()) {
        // The payer reads the charge's id from the location; it is checked, not written.
        PixIdentifier::requireChargeTxId(txId);
        return PixIdentifier::kNoReferenceLabel.toLatin1();
    }
    PixIdentifier::requireReferenceLabel(txId);
    return txId.toLatin1();
}

QByteArray BrCodeBuilder::amountField() const
{
    // Absent and exact zero both return empty, and appending an empty array leaves field 54 out.
    if (!m_amount || m_amount->isZero()) {
        return QByteArray();
    }
    const QString text = m_amount->apiText();
    if (m_amount->isNegative()) {
        throw PixError(QStringLiteral("Valor do QR Code não pode ser negativo: %1").arg(m_amount->exactText()));
    }
    // The message prints four decimals so that a value too small to show as cents is still
    // visible.
    if (m_amount->roundsToZeroCents()) {
        throw PixError(QStringLiteral("Valor do QR Code menor que um centavo: %1")
                           .arg(QString::number(m_amount->toDouble(), 'f', 4)));
    }
    if (text.size() > kMaxAmountLength) {
        throw PixError(
            QStringLiteral("Valor do QR Code excede %1 caracteres: %2").arg(kMaxAmountLength).arg(text));
    }
    return field("54", text.toLatin1());
}

QString BrCodeBuilder::build() const
{
    // Name and city are checked before anything else, so their errors come before those of the
    // key, URL, amount or label.
    const QByteArray name = displayText(m_merchantName, kMaxNameLength);
    if (name.isEmpty()) {
        // The message tells an empty name apart from one whose characters were all dropped by
        // folding.
        throw PixError(m_merchantName.trimmed().isEmpty()
                           ? QStringLiteral("Nome do Recebedor não informado")
                           : withoutUsableCharacter(QStringLiteral("Nome do Recebedor"), m_merchantName));
    }
    const QByteArray city = displayText(m_merchantCity, kMaxCityLength);
    if (city.isEmpty()) {
        throw PixError(m_merchantCity.trimmed().isEmpty()
                           ? QStringLiteral("Cidade do Recebedor não informada")
                           : withoutUsableCharacter(QStringLiteral("Cidade do Recebedor"), m_merchantCity));
    }
    const QByteArray postalCode = displayText(m_postalCode, kMaxPostalCodeLength);

    // Fields go in ascending ID order; 01 = 12 appears only in a dynamic payload.
    QByteArray payload = field("00", "01");
    if (isDynamic()) {
        payload += field("01", "12");
    }
    payload += merchantAccount();
    payload += field("52", "0000");
    payload += field("53", "986");
    payload += amountField();
    payload += field("58", "BR");
    payload += field("59", name);
    payload += field("60", city);
    if (!postalCode.isEmpty()) {
        payload += field("61", postalCode);
    }
    // Field 05 nests inside template 62; with no transaction id this gives 62070503***.
    payload += field("62", field("05", referenceLabel()));
    // Written raw rather than through field(), because its value is the checksum, which is
    // computed over the payload including these four bytes.
    payload += "6304";
    payload += crc16Hex(payload).toLatin1();
    return QString::fromLatin1(payload);
}
QString BrCodeBuilder::dynamicPayload(const QString& merchantName, const QString& merchantCity,
                                      const QString& postalCode, const QString& locationUrl,
                                      const QString& transactionId)
{
    // Checked here because an empty URL would make the builder static, and build would then fail
    // with the missing-key message instead.
    if (locationUrl.trimmed().isEmpty()) {
        throw PixError(QStringLiteral("URL do Location não informada"));
    }
    // A fresh builder has no key and no amount, so the payload never carries field 54.
    BrCodeBuilder builder;
    builder.setMerchantName(merchantName);
    builder.setMerchantCity(merchantCity);
    builder.setPostalCode(postalCode);
    builder.setLocationUrl(locationUrl);
    builder.setTransactionId(transactionId);
    return builder.build();
}

} // namespace zarno::pix
