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
//   informado" or "Cidade do Recebedor não informada". Name, city and postal code have their
//   accents removed and are cut to 25, 15 and 10 characters; the amount (54) is optional.
// - A URL or key that does not fit the merchant account template fails with a PixError.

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

    bool isDynamic() const { return !m_locationUrl.trimmed().isEmpty(); }
    QString build() const;

    // The dynamic payload of a location, the form every PIX routine uses.
    static QString dynamicPayload(const QString& merchantName, const QString& merchantCity,
                                  const QString& postalCode, const QString& locationUrl,
                                  const QString& transactionId = QString());

private:
    QString merchantAccount() const;
    QString referenceLabel() const;

    QString m_merchantName;
    QString m_merchantCity;
    QString m_postalCode;
    QString m_locationUrl;
    QString m_pixKey;
    QString m_transactionId;
    std::optional<Currency> m_amount;
};

} // namespace zarno::pix
