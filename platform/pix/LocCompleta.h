#pragma once
// A payload location as the PSP answers it: id, URL (without scheme), kind of charge, creation
// time and, while a charge is linked to it, the charge's transaction id.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace zarno::pix {

struct LocCompleta
{
    qint64 id = 0;
    QString location;
    QString tipoCob;
    QDateTime criacao;
    QString txid;

    void clear() { *this = LocCompleta(); }
    static LocCompleta fromJson(const QJsonObject& json);
};

} // namespace zarno::pix
