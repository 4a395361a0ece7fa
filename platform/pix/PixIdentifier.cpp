/*
 * Checks the charge txid, the static reference label and the location id, each by character class
 * and length. The require forms call the matching check and throw a PixError that shows the value
 * through quoted.
 */
#include "PixIdentifier.h"

#include "PixError.h"

namespace zarno::pix {

namespace {

constexpr int kMaxQuotedLength = 48;
constexpr int kMaxLocationIdDigits = 19;

// Only the ASCII ranges count, so letters such as 'é' or non-Latin digits are refused.
bool isAsciiAlphanumeric(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        const bool digit = u >= u'0' && u <= u'9';
        if (!letter && !digit) {
            return false;
        }
    }
    return true;
}

} // namespace

bool PixIdentifier::isChargeTxId(const QString& txid)
{
    // Length is checked before characters: a 25-character value is refused at once, and 26 to 35
    // letters or digits are accepted.
    return txid.size() >= kMinTxIdLength && txid.size() <= kMaxTxIdLength && isAsciiAlphanumeric(txid);
}

bool PixIdentifier::isReferenceLabel(const QString& label)
{
    // "***" is accepted even though it is not alphanumeric.
    if (label == kNoReferenceLabel) {
        return true;
    }
    return !label.isEmpty() && label.size() <= kMaxReferenceLabelLength && isAsciiAlphanumeric(label);
}

bool PixIdentifier::isLocationId(const QString& id)
{
    // More than 19 characters cannot fit a positive int64, so such ids are refused before parsing.
    if (id.isEmpty() || id.size() > kMaxLocationIdDigits) {
        return false;
    }
    for (const QChar c : id) {
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            return false;
        }
    }
    bool ok = false;
    // "9999999999999999999" has 19 digits but overflows, so ok is false. "0" and "000" give 0 and
    // are refused, while "007" reads as 7 and passes.
    const qlonglong value = id.toLongLong(&ok);
    return ok && value > 0;
}

void PixIdentifier::requireChargeTxId(const QString& txid)
{
    if (!isChargeTxId(txid)) {
        throw PixError(
            QStringLiteral("Identificador da transação (txid) inválido: %1; são aceitos de %2 a %3 "
                           "letras ou dígitos")
                .arg(quoted(txid), QString::number(kMinTxIdLength), QString::number(kMaxTxIdLength)));
    }
}

void PixIdentifier::requireReferenceLabel(const QString& label)
{
    if (!isReferenceLabel(label)) {
        throw PixError(
            QStringLiteral("Identificador da transação (txid) inválido para o QR Code estático: %1; "
                           "são aceitos até %2 letras ou dígitos")
                .arg(quoted(label), QString::number(kMaxReferenceLabelLength)));
    }
}

void PixIdentifier::requireLocationId(const QString& id)
{
    if (!isLocationId(id)) {
        throw PixError(QStringLiteral("Identificador da location inválido: %1; é aceito apenas um número "
                                      "maior que zero")
                           .arg(quoted(id)));
    }
}

bool PixIdentifier::isPrintableAscii(const QString& text)
{
    for (const QChar c : text) {
        // Tab, newline and any non-ASCII character fail the check.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            return false;
        }
    }
    return true;
}

QString PixIdentifier::quoted(const QString& value)
{
    // A 50-character value shows its first 48 characters plus "...". Control characters and DEL
    // (0x7F) become '?' so the error text stays on one line.
    QString shown = value.left(kMaxQuotedLength);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('?');
        }
    }
    if (value.size() > kMaxQuotedLength) {
        shown += QStringLiteral("...");
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace zarno::pix
