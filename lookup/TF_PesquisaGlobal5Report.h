#pragma once
// The lookup dialog for report filters: lists the rows of parametrosPesquisa.Sql, searches them
// by column, operator and word (as the report windows' lookup does), can filter them by an active
// flag and can let the user tick several rows. Open returns a list of texts.
//
// Call: fill parametrosPesquisa (at least Sql), then Open. After every call, ended with OK,
// cancelled or failed, parametrosPesquisa is back at its defaults (see TParametrosPesquisa.h).
//
// Open returns, when the dialog ends with OK (null values as empty texts):
// - single-selection: the texts of every column of the current row, in column order;
// - multi-selection, exactly one row in the result: the texts of every column of that row, SEL
//   (the tick, "1" or "0") first;
// - multi-selection otherwise: for each ticked row, in result order, the text of column
//   ResultField (0-based, SEL included); none ticked gives an empty list.
// Any other end, and any error while opening (a bad statement, more than ten columns besides the
// flag column, or nine in single-selection), gives no list; opening errors are not shown.
//
// - Multi-selection needs a first column SEL (0 or 1): the tick of each row, kept in the dialog
//   and never written to the database; a new search runs the statement again and the ticks go.
// - The active filter: nomeCampoAtivo names the flag column (1 active, 0 inactive); when it is
//   empty and the statement's text contains "ATIVO" anywhere (upper-cased), it becomes "ATIVO".
//   The "Ativos"/"Inativos" boxes choose the rows (neither ticked: a message, no search); rows
//   whose flag is not "1" are drawn in red.
// - Statement: "SELECT T.*  FROM (" / Sql / ") T " / WHERE marker / ORDER BY marker, the search line
//   after the WHERE marker, and with the active filter a last line "AND <flag> = 1", "= 0" or empty.
// - The search runs once when the dialog shows; a single hit then does not end the dialog, a
//   single hit of a later search does.
// - Keys: F3 searches; Enter in Word_Search searches and moves to the grid; Enter elsewhere is OK;
//   Esc is Cancel. A double click on a row ticks it (multi-selection) and ends with OK.

#include "LookupDialogBase.h"
#include "TParametrosPesquisa.h"

#include <QStringList>
#include <optional>

class QAction;
class QCheckBox;

namespace zarno::lookup {

class ColumnSearchPanel;

class TF_PesquisaGlobal5Report : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    std::optional<QStringList> Open();
    QString Predicado(const QString& operador, const QString& valor) const;

    void B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();

    ColumnSearchPanel* Panel1;
    QToolButton* B_Localiza;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QAction* Localizar1;

protected:
    void formShow() override;
    void gridDoubleClick() override { cxGrid1DBTableView1DblClick(); }
    void queryAfterOpen() override;
    // The tick column keeps its 41 pixels; with more than three columns shown the others are
    // sized to their contents, otherwise they share the grid's width in proportion to their
    // contents.
    void fitColumns() override;
    void spreadColumns() override;

private:
    static constexpr int kViewColumns = 10; // data columns the view offers besides its flag column
    static constexpr int kTickColumnWidth = 41;

    std::optional<QStringList> openAndShow();
    void prepareColumns();
    void runBaseStatement();
    QString activeFilterLine() const;
    QStringList resultList();
    QString cellText(int row, int column) const;
    void setAllTicks(int mode);
    void resetParameters();

    bool m_activeFilter = false;
    int m_shownColumns = 0; // columns from this position on are hidden
};

} // namespace zarno::lookup
