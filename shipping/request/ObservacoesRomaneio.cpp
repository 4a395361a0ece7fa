#include "ObservacoesRomaneio.h"

#include "platform/db/Query.h"

namespace zarno::shipping {

QString ObservacoesRomaneio(double romaneio)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(
        QStringLiteral("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM ZARNO_VEN.PEDIDO "
                       "WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC"));
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
    QString notes;
    for (query.first(); !query.eof(); query.next()) {
        notes += QStringLiteral("(Pedido: ") +
                 query.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString() + QStringLiteral(") ") +
                 query.fieldByName(QStringLiteral("OBSERVACAO")).asString() + QStringLiteral("\r\n");
    }
    return notes;
}

} // namespace zarno::shipping
