#pragma once
// The requested payload location (body of POST /loc): the kind of charge it will serve ("cob" or
// "cobv"). An empty record is sent as the PSP's default request for an immediate charge.

#include <QJsonObject>
#include <QString>

namespace zarno::pix {

struct LocSolicitada
{
    QString tipoCob;

    void clear() { *this = LocSolicitada(); }
    bool isEmpty() const { return tipoCob.trimmed().isEmpty(); }
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("tipoCob"), tipoCob}}; }
};

} // namespace zarno::pix
