/*
 * Runs the column-search dialog of the report windows. Open writes the caller's statement with the
 * markers and the optional initial order, runs it, prepares the search panel for pgWordSearch,
 * remembers the style for formShow, then runs the dialog modally. B_LocalizaClick is reached from
 * the tool button and a context-menu item; it swaps in the panel's search line, reruns and accepts
 * a single hit. queryAfterOpen hides any ROWID column after each open.
 */
#include "TF_PesquisaGlobal5.h"

#include "ColumnSearchPanel.h"
#include "LookupStatement.h"
#include "OverrideCursor.h"
#include "platform/ui/ErrorGuard.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarno::lookup {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : LookupDialogBase(parent), Panel1(new ColumnSearchPanel(LookupStatement::operatorsGlobal5(), this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), tr("&Localizar"), tr("Localiza um registro"));
    // Starts disabled and is enabled only while the word box holds text, through the textChanged
    // connection below.
    B_Localiza->setEnabled(false);
    m_toolRow->addStretch(1);
    m_layout->addWidget(Panel1);
    m_layout->addWidget(m_grid, 1);

    Localizar1 = addContextMenus({tr("&Localizar"),
                                  QStringLiteral("Localizar1"),
                                  tr("Localizar"),
                                  {m_grid, this},
                                  Panel1->Word_Search},
                                 [this] { B_LocalizaClick(); });
    connect(B_Localiza, &QToolButton::clicked, this, ui::guarded(this, [this] { B_LocalizaClick(); }));
    connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
            ui::guarded(this, [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); }));
    enableTitleSort();
    setTabOrder(Panel1->Word_Search, m_grid);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    struct CloseOnReturn
    {
        TF_PesquisaGlobal5* dialog;
        ~CloseOnReturn() { dialog->closeQuery(); }
    } closeOnReturn{this};

    m_query.close();
    m_query.setSql(LookupStatement::baseLines(SQL, OrderField));
    reopen();

    const bool wordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch)
        prepareWordSearch(DefaultField, DefaultOperator);
    // formShow reads this to choose between focusing the word box and focusing the grid.
    m_wordSearchMode = wordSearch;

    if (runModal() != QDialog::Accepted)
        return QVariant();
    const int row = currentRow();
    if (row < 0)
        return QVariant();
    m_query.moveTo(row);
    return m_query.field(ResultField - 1).asVariant();
}

void TF_PesquisaGlobal5::prepareWordSearch(int defaultField, int defaultOperator)
{
    Panel1->setColumns(m_query.fieldNames());
    // With columns ID, NOME, ROWID and DefaultField 2, NOME is selected.
    ColumnSearchPanel::selectPosition(Panel1->ComboBox1, defaultField);
    // The default column was counted with the ROWID entry still in the list.
    ColumnSearchPanel::removeLastEntry(Panel1->ComboBox1, QStringLiteral("ROWID"));
    ColumnSearchPanel::selectPosition(Panel1->ComboBox2, defaultOperator);
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor) const
{
    return LookupStatement::predicado(operador, valor);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    OverrideCursor hourglass;
    QStringList lines = m_query.sql().lines();
    LookupStatement::replaceSearchLine(lines, Panel1->searchLine());
    m_query.setSql(lines);
    reopen();
    // Exactly one row ends the dialog with OK at once; zero or several rows keep it open for the
    // user.
    if (hasRows() && !hasSecondRow())
        accept();
}

void TF_PesquisaGlobal5::formShow()
{
    if (m_wordSearchMode) {
        Panel1->Word_Search->setFocus();
        // The kept word is shown selected, so typing replaces it; it takes effect only when a
        // search runs.
        Panel1->Word_Search->selectAll();
    } else {
        m_grid->setFocus();
    }
}

void TF_PesquisaGlobal5::queryAfterOpen()
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // The name is compared case-insensitively, so rowid or RowId columns are hidden too. Every
        // other column is explicitly shown, which undoes hiding left from a previous statement.
        const bool rowId = m_query.field(column).name().toUpper() == QLatin1String("ROWID");
        m_grid->setColumnHidden(column, rowId);
    }
}

} // namespace zarno::lookup
