#pragma once
// The column-search lookup dialog used by the report windows: lists the rows of a caller's
// statement and returns one value of the chosen row.
//
// Open(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField) writes
//   SELECT * FROM ( / SQL / ) / "/* Clausula WHERE */" / "/* Clausula ORDER BY */" [/ ORDER BY "OrderField"]
// runs it and shows the dialog modally. It returns the value of column ResultField (1-based) of
// the current row when the dialog ends with OK, and a null QVariant on any other end or on OK over
// an empty result. An error of the caller's statement leaves Open before the dialog shows. The
// query is closed whenever Open returns.
//
// - DefaultField: 1-based entry of the column list, counted before a ROWID column is dropped from
//   the list; DefaultOperator: 1-based entry of this dialog's operator list ("Iniciado",
//   "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>").
// - A column named ROWID (any case) is hidden in the grid and left out of the column list.
// - B_LocalizaClick rewrites the search line after the WHERE marker and runs the statement; a
//   result of exactly one row ends the dialog with OK at once.
// - A title click orders by that column, ascending, after the ORDER BY marker.
// - Between calls the dialog keeps the word, the case option, the column list of the last
//   word-search Open and the state of B_Localiza; the word is shown selected, not applied.
// - Keys: F3 searches; Enter in Word_Search searches and moves to the grid; Enter elsewhere is OK;
//   Esc is Cancel.

#include "LookupDialogBase.h"
#include "pgStyle.h"

#include <QVariant>

class QAction;

namespace zarno::lookup {

class ColumnSearchPanel;

class TF_PesquisaGlobal5 : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = QString());
    QString Predicado(const QString& operador, const QString& valor) const;

    void B_LocalizaClick();

    ColumnSearchPanel* Panel1;
    QToolButton* B_Localiza;
    QAction* Localizar1;

protected:
    void formShow() override;
    void queryAfterOpen() override;

private:
    void prepareWordSearch(int defaultField, int defaultOperator);
    bool m_wordSearchMode = false;
};

} // namespace zarno::lookup
