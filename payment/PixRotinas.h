#pragma once
// The PIX routines of the boleto titles. Each takes the PSP settings and, except the two
// configuration routines, the charge, all by value.
//
// - PixConfigurar / PixConfigurarLoc set the receiver on the component and, for bank 341 only,
//   attach an Itaú PSP with the key and credentials (true); any other bank attaches nothing
//   (false). Then the environment and time-out.
// - Every other routine that talks to the PSP creates its component and PSP for the call and
//   releases both on every path. A bank other than 341 gives empty results (or false) and no error.
// - A failed HTTP status is the PSP's problem: the routine returns empty results. Transport and
//   authentication failures, and a payer name without CPF or CNPJ ("Caso o Nome do Devedor seja
//   Informado, é necessário informar CPF ou CNPJ"), throw a zarno::pix::PixError. So do, before
//   any request, a stored transaction id (QR_TXID) or location id (QR_IDLOCATION) that is not
//   valid and an amount that is not a finite number within the money range; the error names the
//   value.
// - Amounts go out with four decimals rounded to nearest; the payer's document, reduced to its
//   digits, is a CPF up to 11 digits and a CNPJ above. New transaction ids are 32 hexadecimal
//   digits.
//
// setPixLog() sets the log level and the log callback of the components the routines create (by
// default nothing is logged). Log lines never carry the client secret or a token.

#include "TCobranca.h"
#include "TConfiguracaoPix.h"
#include "TDadosPagamento.h"
#include "TDadosQrCode.h"
#include "platform/pix/CobCompleta.h"
#include "platform/pix/TPixCDLoc.h"

#include <QString>

namespace zarno::payment {

bool PixConfigurar(const TConfiguracaoPix& configuracao, zarno::pix::TPixCDLoc& componente);
bool PixConfigurarLoc(const TConfiguracaoPix& configuracao, zarno::pix::TPixCDLoc& componente);
bool PixRemoverCobV(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);
TDadosQrCode PixCriarCobV(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);
TDadosQrCode PixCriarCob(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);
// Works on a component that PixConfigurar already set up.
TDadosQrCode PixRemontarQrCob(const TConfiguracaoPix& configuracao, const TCobranca& cobranca,
                              const zarno::pix::TPixCDLoc& componente);
bool PixConsultarCob(const TConfiguracaoPix& configuracao, const TCobranca& cobranca,
                     TDadosPagamento& dadosPagamento, zarno::pix::CobCompleta& cobCompleta);
TDadosQrCode PixConsultarLoc(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);
TDadosQrCode PixCriarLoc(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);
TDadosQrCode PixMontarQrLoc(const TConfiguracaoPix& configuracao, const TCobranca& cobranca);

// A new transaction id: a GUID as 32 hexadecimal digits, without braces or hyphens.
QString novoTxId();

void setPixLog(int nivel, zarno::pix::TPixCDLoc::LogCallback callback);

} // namespace zarno::payment
