#pragma once
// Builds the BR Code payload (the PIX "copy and paste" text) in the EMV merchant-presented layout
// profiled by the PIX standard: ID + two-digit length + value per field, templates measured by the
// fields inside them, and the CRC-16/CCITT-FALSE of everything up to and including "6304" last.
//
// - A dynamic payload carries the location URL (field 26-25, written without "https://") and the
//   "pay once" flag (01 = 12); its reference label is "***", because the payer reads the
//   transaction id from the location. A static payload carries the receiver's key (26-01) and the
//   transaction id as reference label, "***" when there is none.
// - The receiver's name and city are required: build() fails with "Nome do Recebedor não
//   informado" or "Cidade do Recebedor não informada". Name, city and postal code are display
//   texts: they are folded to plain ASCII (accents removed) and cut to 25, 15 and 10 characters.
// - The key, the URL and the transaction id say who gets paid and for what, so they are never
//   folded or cut: text outside printable ASCII, a key or URL that does not fit the merchant
//   account template, and a transaction id that is not a valid label (static: up to 25 letters or
//   digits; dynamic: a charge's 26 to 35; "***" in both) fail with a PixError.
// - The amount (54) is optional and an exact zero leaves it out. A negative amount, a non-zero
//   amount that reads 0.00 with two decimals and one longer than the field's 13 characters fail
//   with a PixError.
// - Lengths and the CRC are computed over exactly the bytes of the payload.

#include "Currency.h"

#include <QString>
#include <optional>

namespace zarno::pix {

class BrCodeBuilder
{
public:
    void setMerchantName(const QString& name) { m_merchantName = name; }
    void setMerchantCity(const QString& city) { m_merchantCity = city; }
    void setPostalCode(const QString& postalCode) { m_postalCode = postalCode; }
    void setLocationUrl(const QString& url) { m_locationUrl = url; }
    void setPixKey(const QString& key) { m_pixKey = key; }
    void setTransactionId(const QString& txId) { m_transactionId = txId; }
    void setAmount(Currency amount) { m_amount = amount; }
    void clearAmount() { m_amount.reset(); }

    bool isDynamic() const { return !m_locationUrl.trimmed().isEmpty(); }
    QString build() const;

    // The dynamic payload of a location, the form every PIX routine uses.
    static QString dynamicPayload(const QString& merchantName, const QString& merchantCity,
                                  const QString& postalCode, const QString& locationUrl,
                                  const QString& transactionId = QString());

private:
    QByteArray merchantAccount() const;
    QByteArray referenceLabel() const;
    QByteArray amountField() const;

    QString m_merchantName;
    QString m_merchantCity;
    QString m_postalCode;
    QString m_locationUrl;
    QString m_pixKey;
    QString m_transactionId;
    std::optional<Currency> m_amount;
};

} // namespace zarno::pix
