#pragma once
// The call parameters of the multi-selection lookup dialog. The caller fills them before Open;
// the dialog puts every field back to the defaults below after every call, whatever its end.

#include "pgStyle.h"

#include <QString>

namespace zarno::lookup {

struct TParametrosPesquisa
{
    QString Sql;                           // the caller's SELECT statement
    int ResultField = 1;                   // multi-selection: 0-based column (SEL included) returned per tick
    int DefaultField = 2;                  // 1-based entry of the column list selected at opening
    int DefaultOperator = 3;               // 1-based entry of the operator list; 3 is "Contendo"
    QString nomeCampoAtivo;                // upper-case name of the active-flag column; empty: none
    pgStyle Style = pgWordSearch;          // kept for callers; the search controls are always shown
    bool utilizaMultiplasSelecao = false;  // multi-selection mode (needs a first column SEL)
    bool EscondeCheckAtivoInativo = false; // hide the "Ativos"/"Inativos" boxes, keep the filter
};

} // namespace zarno::lookup
