#pragma once
// A boleto title of the billing side, with its PIX settings (EmissaoQrCode) and its current PIX
// result (QrCodePIX). The five PIX operations build the routine records from the settings, all
// taken before the operation changes any field, and act only when fGerar is 1:
//
// - GerarCobrancaPix: removes the earlier charge with due date when fIdTX is set (a failed removal
//   is ignored), clears fIdTX and creates a new one. Errors of the creation reach the caller.
// - GerarCobrancaImediataPix: clears the payload and fIdTX and creates an immediate charge, or
//   rebuilds the payload of the title's charge when that one is still active. Errors reach the
//   caller.
// - GerarLocationPix: rebuilds the payload of the title's location when it has one, else creates a
//   new location. Errors reach the caller.
// - ConsultarLocation: clears the payload and, when fidLocation reads as a number above 0, clears
//   fIdTX and reads the location at the PSP. Never throws.
// - ConsultarCobrancaImediataTXId: as ConsultarLocation, then, when the location names a charge,
//   stores that transaction id in fIdTX and reads the immediate charge it names (the one record
//   field that follows the location's answer). Never throws; returns what was produced.
//
// With fGerar other than 1 the three producing operations clear the result and the two queries
// return it unchanged (the last one an empty answer).

#include "TCobranca.h"
#include "TConfiguracaoPix.h"
#include "TConsultaImediata.h"
#include "TEmissaoQrCode.h"
#include "TQrCodePIX.h"

#include <memory>

namespace zarno::payment {

class TgbTitulo
{
public:
    TEmissaoQrCode& EmissaoQrCode() { return fEmissaoQrCode; }
    const TEmissaoQrCode& EmissaoQrCode() const { return fEmissaoQrCode; }
    const TQrCodePIX& QrCodePIX() const { return fQrCodePIX; }

    const TQrCodePIX& GerarCobrancaPix();
    const TQrCodePIX& GerarCobrancaImediataPix();
    const TQrCodePIX& GerarLocationPix();
    const TQrCodePIX& ConsultarLocation() noexcept;
    std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId() noexcept;

private:
    bool geraPix() const { return fEmissaoQrCode.fGerar == 1; }
    TConfiguracaoPix configuracaoPix() const;
    TCobranca cobranca() const;
    TDadosQrCode consultarLocation(const TConfiguracaoPix& configuracao, const TCobranca& dados);

    TEmissaoQrCode fEmissaoQrCode;
    TQrCodePIX fQrCodePIX;
};

} // namespace zarno::payment
