/*
 * Builds the JSON body for a charge-with-due-date request. toJson writes the calendar, the payer
 * and the key, and it always writes the amount. It adds the fine, interest and discount through
 * the helpers encargoJson and descontoJson. Each of these three parts appears only when its
 * modality is 1 or more.
 */
#include "CobVSolicitada.h"

#include <QJsonArray>

namespace zarno::pix {

namespace {

// Discount modalities up to this value carry a list of dated amounts, and higher modalities carry
// one value.
constexpr int kLastFixedDateModality = 2;

QString apiDate(const QDate& date)
{
    // An invalid QDate gives an empty string here.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonObject encargoJson(const CobVSolicitada::Encargo& encargo)
{
    return QJsonObject{{QStringLiteral("modalidade"), encargo.modalidade},
                       {QStringLiteral("valorPerc"), encargo.valorPerc.apiText()}};
}

QJsonObject descontoJson(const CobVSolicitada::Desconto& desconto)
{
    QJsonObject json{{QStringLiteral("modalidade"), desconto.modalidade}};
    // Modality 2 with two dates gives "descontoDataFixa" as an array of two {data, valorPerc}
    // objects, and an empty vector gives an empty array. Modality 3 gives a single "valorPerc" and
    // ignores the vector.
    if (desconto.modalidade <= kLastFixedDateModality) {
        QJsonArray fixos;
        for (const auto& fixo : desconto.descontosDataFixa) {
            fixos.append(QJsonObject{{QStringLiteral("data"), apiDate(fixo.data)},
                                     {QStringLiteral("valorPerc"), fixo.valorPerc.apiText()}});
        }
        json.insert(QStringLiteral("descontoDataFixa"), fixos);
    } else {
        json.insert(QStringLiteral("valorPerc"), desconto.valorPerc.apiText());
    }
    return json;
}

} // namespace

QJsonObject CobVSolicitada::toJson() const
{
    QJsonObject calendario{{QStringLiteral("dataDeVencimento"), apiDate(dataDeVencimento)}};
    // The days it stays payable after the due date are written even when they are 0.
    calendario.insert(QStringLiteral("validadeAposVencimento"), validadeAposVencimento);

    QJsonObject valor{{QStringLiteral("original"), valorOriginal.apiText()}};
    // Modality 0 or a negative modality leaves the part out, whatever valorPerc holds.
    if (multa.modalidade > 0) {
        valor.insert(QStringLiteral("multa"), encargoJson(multa));
    }
    if (juros.modalidade > 0) {
        valor.insert(QStringLiteral("juros"), encargoJson(juros));
    }
    if (desconto.modalidade > 0) {
        valor.insert(QStringLiteral("desconto"), descontoJson(desconto));
    }

    QJsonObject json{{QStringLiteral("calendario"), calendario}};
    if (!devedor.isEmpty()) {
        json.insert(QStringLiteral("devedor"), devedor.toJson());
    }
    json.insert(QStringLiteral("valor"), valor);
    json.insert(QStringLiteral("chave"), chave);
    return json;
}

} // namespace zarno::pix
