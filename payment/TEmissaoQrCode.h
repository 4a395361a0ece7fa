#pragma once
// A boleto title's PIX settings: whether PIX is produced (fGerar = 1), the receiver and its key,
// the PSP (environment, time-out, bank, credentials, certificate and key files), the charge (payer,
// due date, amounts, fine, interest, discount, expiry, amount change) and the title's current QR
// payload, location id, location URL and transaction id. Nothing in the module fills these; the
// billing side that owns the title does.

#include <QDate>
#include <QString>
#include <cstdint>

namespace zarno::payment {

struct TEmissaoQrCode
{
    std::int32_t fGerar = 0;
    QString fChavePIX;
    QString fRecebedorNome;
    QString fRecebedorCEP;
    QString fRecebedorCidade;
    QString fRecebedorUF;
    std::int32_t fAmbiente = 0;
    std::int32_t fTimeOut = 0;
    double fCodigoBanco = 0;
    QString fClientID;
    QString fClientSecret;
    QString fArqChavePrivada;
    QString fArqCertificado;
    QString fCompradorDocumento;
    QString fCompradorNome;
    QDate fVencimento;
    std::int32_t fDiasPagarAposVenc = 0;
    double fValorOriginal = 0;
    double fValorAbatimento = 0;
    int fMultaModaliade = 0;
    double fMultaValorPerc = 0;
    int fJurosModaliade = 0;
    double fJurosValorPerc = 0;
    int fDescontoModaliade = 0;
    double fDescontoValorPerc = 0;
    std::int32_t fTempoExpiracao = 0;
    bool fAlterarValor = false;
    QString fQrCode;
    QString fidLocation;
    QString fLocation;
    QString fIdTX;
};

} // namespace zarno::payment
