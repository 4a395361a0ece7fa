/*
 * Builds a due-date charge revision body holding only a status that was set.
 */
#include "CobVRevisada.h"

namespace zarno::pix {

QJsonObject CobVRevisada::toJson() const
{
    QJsonObject json;
    // With stcNENHUM the result is an empty object, "{}".
    if (status != stcNENHUM) {
        json.insert(QStringLiteral("status"), statusCobrancaToApi(status));
    }
    return json;
}

} // namespace zarno::pix
