/*
 * Collects the order notes of one load list. It runs the "ObservacoesRomaneio" statement with the
 * load-list number bound, then joins one line per returned row.
 */
#include "ObservacoesRomaneio.h"

#include "StatementTexts.h"
#include "platform/db/Query.h"

namespace zarno::shipping {

QString ObservacoesRomaneio(double romaneio)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.setSql(StatementTexts::block(QStringLiteral("ObservacoesRomaneio")));
    query.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsFloat(romaneio);
    query.open();
    QString notes;
    // No rows give an empty string. Each row adds "(Pedido: N) note" ended by CR LF, in the order
    // the statement returns its rows.
    for (query.first(); !query.eof(); query.next()) {
        notes += QStringLiteral("(Pedido: ") +
                 query.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asString() + QStringLiteral(") ") +
                 query.fieldByName(QStringLiteral("OBSERVACAO")).asString() + QStringLiteral("\r\n");
    }
    return notes;
}

} // namespace zarno::shipping
