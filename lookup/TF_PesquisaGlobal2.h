#pragma once
// The second column-search lookup dialog: as the one used by the report windows, without the
// initial order, the ROWID handling and the single-hit acceptance, and with its operator list in
// its own order ("Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>").
//
// Open(SQL, ResultField, DefaultField, DefaultOperator, Style) writes
//   SELECT * FROM ( / SQL / ) / "/* Clausula WHERE */" / "/* Clausula ORDER BY */"
// runs it and shows the dialog; it returns the value of column ResultField (1-based) of the
// current row on OK and a null QVariant otherwise. The query is closed whenever Open returns.
//
// Keys: on the search panel Enter searches and moves to the grid; elsewhere Enter is OK; F3
// searches; Esc is Cancel. The word box is focused when shown and keeps its text between calls.

#include "LookupDialogBase.h"
#include "pgStyle.h"

#include <QVariant>

class QAction;
class QPushButton;

namespace zarno::lookup {

class ColumnSearchPanel;

class TF_PesquisaGlobal2 : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    QString Predicado(const QString& operador, const QString& valor) const;

    void B_PesquisaClick();

    ColumnSearchPanel* Panel1;
    QPushButton* B_Pesquisa;
    QAction* Localizar1;

protected:
    void formShow() override;
};

} // namespace zarno::lookup
