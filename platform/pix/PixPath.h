#pragma once
// The path of a PIX API resource with one identifier: "/cob" and "abc" give "/cob/abc". The
// identifier is percent-encoded as a single path segment, so no value can reach another resource.

#include <QString>
#include <QUrl>

namespace zarno::pix {

inline QString pixPath(const QString& resource, const QString& id)
{
    return resource + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace zarno::pix
