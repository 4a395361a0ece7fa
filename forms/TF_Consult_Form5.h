#pragma once
// TF_Consult_Form5: the base of consultation windows, on TF_Single_Form5.
//
// Adds: system menu, minimise and maximise buttons; caption "F_Consult_Form5"; B_Sair's hint
// "Fechar a janela"; after B_Sair the divider ToolButton1 (8 wide) and the flat buttons
// B_Localiza "&Localizar" ("Localiza um registro"), b_detalhe "&Detalhes" ("Exibir detalhes do item
// selecionado"), b_imprime "&Imprime" ("Imprimir os dados da consulta") and b_grafico "&Gráfico"
// ("Exibir o gráfico da consulta", hidden), 65 x 26 each; PrintDialog1, the platform's print
// dialog, made on first use. Only B_Localiza has a handler in the base.
//
// B_LocalizaClick() leaves the window with no focused control, so the control that had the focus
// runs its exit handling first; derived windows extend it.
//
// CliqueTitulo(grid, column) sorts the query behind a grid (a QueryTableModel over a query whose
// statement is a list of lines) by the clicked column, for a grid's header clicks:
// - the last line holding "/* Clausula ORDER BY */" is found (position 0 when there is none, or
//   when the only one is the first line);
// - at a position other than 0 that line and every line after it are removed; at position 0 the
//   line "/* Clausula WHERE */" is appended;
// - then "/* Clausula ORDER BY */" and "ORDER BY \"<field>\"" are appended, a double quote inside the
//   field name doubled, and the query is opened again.
// The first sort of a statement without markers appends three lines; every later sort replaces the
// last two. The busy cursor shows meanwhile and goes back also on failure; a failing query leaves
// the rewritten statement and the query closed and its error leaves the call.

#include "TF_Single_Form5.h"

#include <QStringList>

class QPrintDialog;
class QTableView;

namespace zarno::forms {

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    virtual void B_LocalizaClick(QObject* sender);
    void CliqueTitulo(QTableView* grid, int column);

    // The statement sorted by `fieldName`, as CliqueTitulo rewrites it.
    static QStringList sortedStatement(const QStringList& lines, const QString& fieldName);

protected:
    QPrintDialog* PrintDialog1();

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

private:
    QPrintDialog* m_printDialog = nullptr;
};

} // namespace zarno::forms
