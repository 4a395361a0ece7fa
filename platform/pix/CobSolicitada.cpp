/*
 * Builds the JSON body for an immediate-charge request from the fields of CobSolicitada. The
 * amount and the key are always written, while the expiry, the payer and the text for the payer
 * are added only when they are set.
 */
#include "CobSolicitada.h"

namespace zarno::pix {

QJsonObject CobSolicitada::toJson() const
{
    QJsonObject json;
    // An expiry of 0 or less leaves out the whole "calendario" object.
    if (expiracao > 0) {
        json.insert(QStringLiteral("calendario"), QJsonObject{{QStringLiteral("expiracao"), expiracao}});
    }
    if (!devedor.isEmpty()) {
        json.insert(QStringLiteral("devedor"), devedor.toJson());
    }
    // "valor" is always written, and modalidadeAlteracao is sent even when it is 0.
    json.insert(QStringLiteral("valor"),
                QJsonObject{{QStringLiteral("original"), valorOriginal.apiText()},
                            {QStringLiteral("modalidadeAlteracao"), modalidadeAlteracao}});
    // The key is written even when it is empty.
    json.insert(QStringLiteral("chave"), chave);
    if (!solicitacaoPagador.isEmpty()) {
        json.insert(QStringLiteral("solicitacaoPagador"), solicitacaoPagador);
    }
    return json;
}

} // namespace zarno::pix
