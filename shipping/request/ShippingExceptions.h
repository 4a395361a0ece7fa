#pragma once
// ShippingExceptions: the exceptions of the items a shipping run reports, found by one statement of
// their own over the run's items (the same company, permission and criteria conditions as the
// report statement) and sorted into kinds here.
//
// statement() builds it: "ExcecoesItens" (region mode) or "ExcecoesItensEquipe" (sales-team mode)
// gives one row per lot-item row of the company the user may see, the criteria's condition lines
// are appended as the report statement appends them (ReportRequestBuilder::appendConditions), and
// "ExcecoesFechamento" keeps the rows that may hold an exception: a date or weight fault, no entry
// lot, or a box number that is also on another lot-item row (a look-up on the box number index, so
// the run's items are read once). Every value is bound: EMPRESA, DIAS_VALIDADE (the minimum shelf
// life asked for, 0 when off) and SEM_LOTE (1 when the run asks for traceability).
//
// read() counts the rows of each box number among the rows read (every row of the run whose box is
// elsewhere too is among them, so a box also on rows outside the run counts only its rows in the
// run) and sorts the rows into exceptions, one per kind an item has, in the statement's order (load
// list, order, box, item):
// - LoteVencido: the expiry date is before the movement date (days counted on the dates, the time
//   of the movement left aside: a lot that expires on the day it leaves is not expired);
// - ValidadeCurta: with a minimum of N days asked for, from 0 to N - 1 days of shelf life left at
//   the movement date (an expired lot is LoteVencido only);
// - PesoInvalido: the net weight is missing or zero, or the gross weight (tare plus the standard
//   real weight, else the net weight, as the report prints it) is below the net weight, both in
//   whole grams;
// - CaixaRepetida: the box number is on more than one lot-item row of the run, one exception per
//   row, each naming the weight of every row of its box;
// - SemLoteEntrada: with traceability asked for, the item has no entry lot.

#include "BoundStatement.h"
#include "ShippingCriteria.h"
#include "ShippingException.h"

#include <QString>
#include <vector>

namespace zarno::db {
class Query;
}

namespace zarno::shipping {

class ShippingExceptions
{
public:
    struct Checks
    {
        int minimumShelfDays = 0; // 0: the shelf life is not checked
        bool withoutEntryLot = false;
    };

    // What a run checks: the minimum shelf life given, items without an entry lot with traceability.
    static Checks checksFor(const ShippingCriteria& criteria, int minimumShelfDays);

    static BoundStatement statement(const ShippingCriteria& criteria, const Checks& checks);
    static std::vector<ShippingException> read(db::Query& opened, const Checks& checks);

    // Opens the statement on the database component `database` and reads it.
    static std::vector<ShippingException> find(const QString& database, const ShippingCriteria& criteria,
                                               const Checks& checks);

    // The kinds in the order the summary and the sheet count them, and their names.
    static const std::vector<ExceptionKind>& kinds();
    static QString kindName(ExceptionKind kind);
};

} // namespace zarno::shipping
