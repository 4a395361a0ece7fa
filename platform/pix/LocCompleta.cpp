/*
 * Reads a PSP's payload location answer into LocCompleta. Missing or unreadable fields are left
 * empty, zero or invalid.
 */
#include "LocCompleta.h"

namespace zarno::pix {

LocCompleta LocCompleta::fromJson(const QJsonObject& json)
{
    LocCompleta loc;
    // Going through QVariant reads the JSON number as a 64-bit integer; a missing id gives 0.
    loc.id = json.value(QStringLiteral("id")).toVariant().toLongLong();
    loc.location = json.value(QStringLiteral("location")).toString();
    loc.tipoCob = json.value(QStringLiteral("tipoCob")).toString();
    // A creation time that does not parse as ISO with milliseconds gives an invalid QDateTime.
    loc.criacao = QDateTime::fromString(json.value(QStringLiteral("criacao")).toString(), Qt::ISODateWithMs);
    loc.txid = json.value(QStringLiteral("txid")).toString();
    return loc;
}

} // namespace zarno::pix
