#pragma once
// What a PIX routine produces for a title: location id, location URL, QR payload (the BR Code) and
// transaction id; all empty where nothing was produced.

#include <QString>

namespace zarno::payment {

struct TDadosQrCode
{
    QString idLocation;
    QString Location;
    QString QrCode;
    QString IdTX;

    bool isEmpty() const
    {
        return idLocation.isEmpty() && Location.isEmpty() && QrCode.isEmpty() && IdTX.isEmpty();
    }
};

} // namespace zarno::payment
