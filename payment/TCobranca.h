#pragma once
// The charge a PIX routine works with, copied by value from a title's PIX settings: payer, due date,
// amounts with fine, interest and discount, expiry and amount-change permission of an immediate
// charge, and the title's current transaction id, location id and location URL.

#include <QDate>
#include <QString>

namespace zarno::payment {

struct TCobranca
{
    QString CompradorDocumento;
    QString CompradorNome;
    QDate Vencimento;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    QString QR_TXID;
    QString QR_IDLOCATION;
    QString QR_LOCATION;
};

} // namespace zarno::payment
