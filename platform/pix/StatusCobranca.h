#pragma once
// The status of a charge (cob or cobv) as the PIX API reports it, with the ordinals the title data
// keeps. statusCobrancaFromApi reads the API text ("ATIVA", ...); unknown or empty text is
// stcNENHUM. statusCobrancaToApi gives the text for a revision; stcNENHUM gives an empty text.

#include <QString>

namespace zarno::pix {

enum StatusCobranca
{
    stcNENHUM = 0,
    stcATIVA = 1,
    stcCONCLUIDA = 2,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR = 3,
    stcREMOVIDA_PELO_PSP = 4,
};

StatusCobranca statusCobrancaFromApi(const QString& text);
QString statusCobrancaToApi(StatusCobranca status);

} // namespace zarno::pix
