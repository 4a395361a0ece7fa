#pragma once
// The answer of a title's immediate-charge query: the title's QR data as it stood after the
// location query (a copy), the complete charge, its payment, the location's transaction id
// (fConsultaJson) and the complete charge as JSON (fRetornoJson).

#include "TPagamentoPix.h"
#include "TQrCodePIX.h"
#include "platform/pix/CobCompleta.h"

#include <QString>

namespace zarno::payment {

struct TConsultaImediata
{
    TQrCodePIX fQrCodePIX;
    zarno::pix::CobCompleta fCobCompleta;
    TPagamentoPix fDadosPagamento;
    QString fConsultaJson;
    QString fRetornoJson;
};

} // namespace zarno::payment
