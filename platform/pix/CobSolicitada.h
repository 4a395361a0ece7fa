#pragma once
// The requested immediate charge (body of PUT /cob/{txid}): expiry in seconds, payer, amount with
// the permission to change it, the receiver's key and a text for the payer. toJson leaves out the
// parts that were not set (no expiry, no payer, empty text).

#include "Currency.h"
#include "Devedor.h"

#include <QJsonObject>
#include <QString>

namespace zarno::pix {

struct CobSolicitada
{
    int expiracao = 0;
    Devedor devedor;
    Currency valorOriginal;
    int modalidadeAlteracao = 0;
    QString chave;
    QString solicitacaoPagador;

    void clear() { *this = CobSolicitada(); }
    QJsonObject toJson() const;
};

} // namespace zarno::pix
