#pragma once
// The payment of an immediate charge as a title query reports it: end-to-end id, amount, time,
// charge status and the charge as JSON (UTF-8).

#include "TDadosPagamento.h"
#include "platform/pix/StatusCobranca.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zarno::payment {

struct TPagamentoPix
{
    QString fendToEndId;
    double fValor = 0;
    QDateTime fDataHora;
    zarno::pix::StatusCobranca fStatus = zarno::pix::stcNENHUM;
    QByteArray fRetorno;

    void assign(const TDadosPagamento& dados)
    {
        fendToEndId = dados.endToEndId;
        fValor = dados.Valor;
        fDataHora = dados.DataHora;
        fStatus = dados.Status;
        fRetorno = dados.Retorno;
    }
};

} // namespace zarno::payment
