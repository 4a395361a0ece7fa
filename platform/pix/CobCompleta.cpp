/*
 * Turns a PSP charge answer into a CobCompleta. It copies the known members into typed fields and
 * keeps the object whole in json for toJsonText.
 */
#include "CobCompleta.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zarno::pix {

namespace {

CobCompleta::PixRecebido pixFromJson(const QJsonObject& json)
{
    CobCompleta::PixRecebido pix;
    pix.endToEndId = json.value(QStringLiteral("endToEndId")).toString();
    pix.txid = json.value(QStringLiteral("txid")).toString();
    pix.valor = Currency::fromApiText(json.value(QStringLiteral("valor")).toString());
    // Parsed as an ISO date with milliseconds; a missing time gives an invalid QDateTime.
    pix.horario = QDateTime::fromString(json.value(QStringLiteral("horario")).toString(), Qt::ISODateWithMs);
    return pix;
}

} // namespace

QByteArray CobCompleta::toJsonText() const
{
    // Compact output: one line with no indentation.
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

CobCompleta CobCompleta::fromJson(const QJsonObject& json)
{
    CobCompleta cob;
    cob.json = json;
    // Missing members read as empty strings, and a missing revisao reads as 0.
    cob.txid = json.value(QStringLiteral("txid")).toString();
    cob.revisao = json.value(QStringLiteral("revisao")).toInt();
    cob.loc = LocCompleta::fromJson(json.value(QStringLiteral("loc")).toObject());
    cob.location = json.value(QStringLiteral("location")).toString();
    cob.status = statusCobrancaFromApi(json.value(QStringLiteral("status")).toString());
    cob.pixCopiaECola = json.value(QStringLiteral("pixCopiaECola")).toString();
    // The amount sits nested under valor.original in the answer.
    cob.valorOriginal = Currency::fromApiText(
        json.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString());
    // A missing pix member gives an empty array, so the list stays empty.
    for (const auto& item : json.value(QStringLiteral("pix")).toArray()) {
        cob.pix.push_back(pixFromJson(item.toObject()));
    }
    return cob;
}

} // namespace zarno::pix
