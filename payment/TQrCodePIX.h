#pragma once
// The PIX result a title keeps: location id, location URL, QR payload and transaction id.

#include "TDadosQrCode.h"

#include <QString>

namespace zarno::payment {

struct TQrCodePIX
{
    QString fidLocation;
    QString fLocation;
    QString fQrCode;
    QString fIdTX;

    void clear() { *this = TQrCodePIX(); }
    void assign(const TDadosQrCode& dados)
    {
        fidLocation = dados.idLocation;
        fLocation = dados.Location;
        fQrCode = dados.QrCode;
        fIdTX = dados.IdTX;
    }
};

} // namespace zarno::payment
