#pragma once
// The payment state of an immediate charge: the first PIX payment's end-to-end id, amount and time
// (when the charge is concluded), the charge's status and the whole charge as JSON (UTF-8).

#include "platform/pix/StatusCobranca.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zarno::payment {

struct TDadosPagamento
{
    QString endToEndId;
    double Valor = 0;
    QDateTime DataHora;
    zarno::pix::StatusCobranca Status = zarno::pix::stcNENHUM;
    QByteArray Retorno;
};

} // namespace zarno::payment
