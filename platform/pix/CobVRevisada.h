#pragma once
// A revision of a charge with due date (body of PATCH /cobv/{txid}). Only the status is revised
// here; the PIX API wants a removal status sent alone.

#include "StatusCobranca.h"

#include <QJsonObject>

namespace zarno::pix {

struct CobVRevisada
{
    StatusCobranca status = stcNENHUM;

    void clear() { *this = CobVRevisada(); }
    QJsonObject toJson() const;
};

} // namespace zarno::pix
