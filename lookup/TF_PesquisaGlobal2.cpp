/*
 * Runs the second column-search dialog. Open wraps the caller's statement between the WHERE and
 * ORDER BY markers, runs it, shows the search panel only for pgWordSearch and runs the dialog
 * modally. B_PesquisaClick is reached from the button and from a context-menu item; it replaces
 * the search line between the markers with the panel's current line and reruns the statement.
 */
#include "TF_PesquisaGlobal2.h"

#include "ColumnSearchPanel.h"
#include "LookupStatement.h"
#include "OverrideCursor.h"
#include "platform/ui/ErrorGuard.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace zarno::lookup {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : LookupDialogBase(parent), Panel1(new ColumnSearchPanel(LookupStatement::operatorsGlobal2(), this)),
      B_Pesquisa(new QPushButton(tr("&Pesquisar"), Panel1))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    m_toolRow->addStretch(1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    Panel1->controlRow()->addWidget(B_Pesquisa);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(m_grid, 1);

    Localizar1 = addContextMenus(
        {tr("&Pesquisar"), QStringLiteral("Localizar1"), tr("&Localizar"), {m_grid, this}, Panel1},
        [this] { B_PesquisaClick(); });
    connect(B_Pesquisa, &QPushButton::clicked, this, ui::guarded(this, [this] { B_PesquisaClick(); }));
    enableTitleSort();
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    struct CloseOnReturn
    {
        TF_PesquisaGlobal2* dialog;
        ~CloseOnReturn() { dialog->closeQuery(); }
    } closeOnReturn{this};

    // The statement runs before the dialog shows, so its error leaves Open, and the guard still
    // closes the query.
    m_query.close();
    m_query.setSql(LookupStatement::baseLines(SQL));
    reopen();

    const bool wordSearch = Style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    B_Pesquisa->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        // Column names come from the query just opened; DefaultField and DefaultOperator pick
        // 1-based entries from the filled lists.
        Panel1->setColumns(m_query.fieldNames());
        ColumnSearchPanel::selectPosition(Panel1->ComboBox1, DefaultField);
        ColumnSearchPanel::selectPosition(Panel1->ComboBox2, DefaultOperator);
    }

    if (runModal() != QDialog::Accepted)
        return QVariant();
    const int row = currentRow();
    if (row < 0)
        return QVariant();
    m_query.moveTo(row);
    return m_query.field(ResultField - 1).asVariant();
}

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor) const
{
    return LookupStatement::predicado(operador, valor);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    OverrideCursor hourglass;
    // The current statement text is edited rather than the base lines, so only the region between
    // the markers changes and lines after the ORDER BY marker stay as they are.
    QStringList lines = m_query.sql().lines();
    LookupStatement::replaceSearchLine(lines, Panel1->searchLine());
    m_query.setSql(lines);
    reopen();
}

void TF_PesquisaGlobal2::formShow()
{
    // Focus goes to the word box only when it can take it; with Panel1 hidden (any style other
    // than pgWordSearch) focus is left alone.
    if (Panel1->Word_Search->isVisibleTo(this) && Panel1->Word_Search->isEnabled())
        Panel1->Word_Search->setFocus();
}

} // namespace zarno::lookup
