/*
 * Converts between the charge status enum and its API text through one four-entry table, searched
 * linearly in both directions.
 */
#include "StatusCobranca.h"

#include <array>
#include <utility>

namespace zarno::pix {

namespace {

const std::array<std::pair<StatusCobranca, const char*>, 4> kApiNames{{
    {stcATIVA, "ATIVA"},
    {stcCONCLUIDA, "CONCLUIDA"},
    {stcREMOVIDA_PELO_USUARIO_RECEBEDOR, "REMOVIDA_PELO_USUARIO_RECEBEDOR"},
    {stcREMOVIDA_PELO_PSP, "REMOVIDA_PELO_PSP"},
}};

} // namespace

StatusCobranca statusCobrancaFromApi(const QString& text)
{
    // Surrounding blanks and letter case are ignored; e.g. " ativa " gives stcATIVA.
    const QString wanted = text.trimmed().toUpper();
    for (const auto& [status, name] : kApiNames) {
        if (wanted == QLatin1String(name)) {
            return status;
        }
    }
    return stcNENHUM;
}

QString statusCobrancaToApi(StatusCobranca status)
{
    for (const auto& [known, name] : kApiNames) {
        if (known == status) {
            return QString::fromLatin1(name);
        }
    }
    // stcNENHUM and any value outside the table give an empty text.
    return QString();
}

} // namespace zarno::pix
