#pragma once
// A charge (cob or cobv) as the PSP answers it: transaction id, revision, location, status, the
// ready BR Code ("pixCopiaECola"), the amount and the PIX payments received. The answer is kept
// whole as well, so toJsonText() gives back everything the PSP sent.

#include "Currency.h"
#include "LocCompleta.h"
#include "StatusCobranca.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace zarno::pix {

struct CobCompleta
{
    struct PixRecebido
    {
        QString endToEndId;
        QString txid;
        Currency valor;
        QDateTime horario;
    };

    QString txid;
    int revisao = 0;
    LocCompleta loc;
    QString location;
    StatusCobranca status = stcNENHUM;
    QString pixCopiaECola;
    Currency valorOriginal;
    std::vector<PixRecebido> pix;
    QJsonObject json;

    void clear() { *this = CobCompleta(); }
    // The location URL, from the location record or from the charge itself.
    QString locationUrl() const { return loc.location.isEmpty() ? location : loc.location; }
    QByteArray toJsonText() const;
    static CobCompleta fromJson(const QJsonObject& json);
};

} // namespace zarno::pix
