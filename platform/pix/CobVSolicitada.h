#pragma once
// The requested charge with due date (body of PUT /cobv/{txid}): due date and the days it stays
// payable after it, payer, amount, fine, interest and discount, the receiver's key.
//
// Fine and interest are written only with a modality (1 or more); the discount is written with a
// modality, as a list of fixed-date discounts for modalities 1 and 2 and as a single value for the
// others.

#include "Currency.h"
#include "Devedor.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace zarno::pix {

struct CobVSolicitada
{
    struct Encargo
    {
        int modalidade = 0;
        Currency valorPerc;
    };
    struct DescontoDataFixa
    {
        QDate data;
        Currency valorPerc;
    };
    struct Desconto
    {
        int modalidade = 0;
        Currency valorPerc;
        std::vector<DescontoDataFixa> descontosDataFixa;
    };

    QDate dataDeVencimento;
    int validadeAposVencimento = 0;
    Devedor devedor;
    Currency valorOriginal;
    Encargo multa;
    Encargo juros;
    Desconto desconto;
    QString chave;

    void clear() { *this = CobVSolicitada(); }
    QJsonObject toJson() const;
};

} // namespace zarno::pix
