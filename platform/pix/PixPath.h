#pragma once
// The paths of the PIX API resources that carry an identifier: "/cob" and a charge's txid give
// "/cob/{txid}", "/loc" and a location id give "/loc/{id}". The identifier is checked first
// (PixIdentifier) and a PixError naming it is thrown when it is not valid, so that "..", "." or any
// other text never becomes part of a URL.

#include "PixIdentifier.h"

#include <QString>

namespace zarno::pix {

inline QString chargePath(const QString& resource, const QString& txid)
{
    PixIdentifier::requireChargeTxId(txid);
    return resource + QLatin1Char('/') + txid;
}

inline QString locationPath(const QString& resource, const QString& id)
{
    PixIdentifier::requireLocationId(id);
    return resource + QLatin1Char('/') + id;
}

} // namespace zarno::pix
