/*
 * Runs the report lookup dialog, with optional multiple selection and an active/inactive filter,
 * driven by parametrosPesquisa. The caller fills it before Open, and it is reset when Open
 * returns. openAndShow sets up the tick column and the filter panel and runs the base statement.
 * prepareColumns then fills the column list, hides the columns past the shown ones and sizes the
 * rest. B_LocalizaClick reruns the base statement with the panel's search line and the active
 * filter, and accepts a single hit unless the dialog is still showing; formShow runs one search as
 * the dialog shows. resultList turns the current row or the ticked rows into texts.
 */
#include "TF_PesquisaGlobal5Report.h"

#include "ColumnSearchPanel.h"
#include "LookupStatement.h"
#include "OverrideCursor.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace zarno::lookup {

namespace {

// The three actions setAllTicks can apply to every row; Invert flips each row's tick on its own.
enum TickMode
{
    Untick = 0,
    Tick = 1,
    Invert = 2
};

QToolButton* glyphButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setFixedSize(28, 27);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : LookupDialogBase(parent), Panel1(new ColumnSearchPanel(LookupStatement::operatorsGlobal5(), this)),
      pnlAtivo(new QWidget(this)), chkAtivos(new QCheckBox(tr("Ativos"), pnlAtivo)),
      chkInativos(new QCheckBox(tr("Inativos"), pnlAtivo)), pnlMultiplasSelecao(new QWidget(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), tr("&Localizar"), tr("Localiza um registro"));
    B_Localiza->setEnabled(false);
    m_toolRow->addStretch(1);

    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkAtivos->setChecked(true);
    auto* activeRow = new QHBoxLayout(pnlAtivo);
    activeRow->setContentsMargins(4, 0, 4, 0);
    activeRow->addWidget(chkAtivos);
    activeRow->addWidget(chkInativos);
    activeRow->addStretch(1);

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    // Two 27-high buttons' rows plus the 1-pixel top and bottom margins take exactly 29.
    pnlMultiplasSelecao->setFixedHeight(25 + 4);
    b_SelecionarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                    QStringLiteral("☑"), tr("Selecionar Todos"));
    b_DesmarcarTodos = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                   QStringLiteral("☐"), tr("Desmarcar Todos"));
    b_InverterSelecao = glyphButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                    QStringLiteral("⇄"), tr("Inverter Seleção"));
    auto* multiRow = new QHBoxLayout(pnlMultiplasSelecao);
    multiRow->setContentsMargins(2, 1, 2, 1);
    multiRow->addWidget(b_SelecionarTodos);
    multiRow->addWidget(b_DesmarcarTodos);
    multiRow->addWidget(b_InverterSelecao);
    multiRow->addStretch(1);

    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The colours are set for the inactive group too, so the highlighted row looks the same when
    // the grid loses focus.
    QPalette selection = m_grid->palette();
    selection.setColor(QPalette::Highlight, QColor(10, 36, 106));
    selection.setColor(QPalette::HighlightedText, Qt::white);
    selection.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    selection.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    m_grid->setPalette(selection);

    m_layout->addWidget(Panel1);
    m_layout->addWidget(pnlAtivo);
    m_layout->addWidget(m_grid, 1);
    m_layout->addWidget(pnlMultiplasSelecao);

    Localizar1 = addContextMenus(
        {tr("&Localizar"), QStringLiteral("Localizar1"), tr("Localizar"), {this}, Panel1->Word_Search},
        [this] { B_LocalizaClick(); });
    const auto search = ui::guarded(this, [this] { B_LocalizaClick(); });
    connect(B_Localiza, &QToolButton::clicked, this, search);
    // Clicking either check box reruns the search at once, through the same guard as the tool
    // button.
    connect(chkAtivos, &QCheckBox::clicked, this, search);
    connect(chkInativos, &QCheckBox::clicked, this, search);
    connect(Panel1->Word_Search, &QLineEdit::textChanged, this,
            ui::guarded(this, [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guarded(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            ui::guarded(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            ui::guarded(this, [this] { b_InverterSelecaoClick(); }));
    setTabOrder(Panel1->Word_Search, m_grid);
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) const
{
    return LookupStatement::predicado(operador, valor);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // The parameters are reset and the query closed on every exit, including null returns and a
    // caught failure, so each call must fill parametrosPesquisa again.
    struct ResetOnReturn
    {
        TF_PesquisaGlobal5Report* dialog;
        ~ResetOnReturn()
        {
            dialog->resetParameters();
            dialog->closeQuery();
        }
    } resetOnReturn{this};

    // Catches everything, including the length_error prepareColumns throws for too many columns
    // and errors from cellText while the result is built.
    try {
        return openAndShow();
    } catch (...) {
        // An opening failure ends the call quietly: the caller gets no list.
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::openAndShow()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multi);
    // Multiple selection puts the tick column at view column 0; -1 turns it off.
    m_gridModel->setTickColumn(multi ? 0 : -1);

    // With no flag column named, ATIVO anywhere in the statement text, in any case, turns on the
    // filter for a column named ATIVO; the match can fall inside another word such as INATIVOS.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    // The filter panel follows whether a flag column name is known; the check boxes can be hidden
    // while the panel still shows.
    m_activeFilter = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(m_activeFilter);
    chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
    chkInativos->setVisible(!p.EscondeCheckAtivoInativo);

    // The base statement must run first, because prepareColumns reads the column names from the
    // open query.
    runBaseStatement();
    prepareColumns();

    if (runModal() != QDialog::Accepted)
        return std::nullopt;
    return resultList();
}

void TF_PesquisaGlobal5Report::prepareColumns()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    const QStringList names = m_query.fieldNames();
    // The view has one slot per data column plus the flag slot; single selection spends the first
    // slot on its hidden tick column.
    const int slotCount = kViewColumns + 1 - (multi ? 0 : 1);
    if (names.size() > slotCount)
        throw std::length_error("the statement has more columns than the lookup view can show");

    Panel1->setColumns(names);
    int flagEntry = -1;
    for (int i = 0; i < names.size(); ++i) {
        // Each name is upper-cased and compared with nomeCampoAtivo as stored; the last matching
        // column wins.
        if (m_activeFilter && names[i].toUpper() == p.nomeCampoAtivo)
            flagEntry = i;
    }
    // The flag column is the matching data column, or the slot just past the data columns when
    // none matches: 4 names without ATIVO give flag column 4. It is -1 without the filter.
    m_gridModel->setFlagColumn(m_activeFilter ? (flagEntry >= 0 ? flagEntry : names.size()) : -1);

    // The flag column leaves the search list: names ID, NOME, ATIVO leave ID, NOME, so
    // m_shownColumns is 2.
    if (flagEntry >= 0)
        Panel1->ComboBox1->removeItem(flagEntry);
    // Grid columns from this count on are hidden by queryAfterOpen. The count is taken before the
    // trailing SEL entry leaves the list below.
    m_shownColumns = Panel1->ComboBox1->count();
    queryAfterOpen();
    fitColumns();

    if (multi)
        ColumnSearchPanel::removeLastEntry(Panel1->ComboBox1, QStringLiteral("SEL"));
    // Both positions are applied after the removals, so DefaultField counts entries of the final
    // list.
    ColumnSearchPanel::selectPosition(Panel1->ComboBox1, p.DefaultField);
    ColumnSearchPanel::selectPosition(Panel1->ComboBox2, p.DefaultOperator);
}

void TF_PesquisaGlobal5Report::queryAfterOpen()
{
    // Columns are hidden by position only: with m_shownColumns 3, grid columns 0 to 2 show and
    // every later one is hidden.
    for (int column = 0; column < m_gridModel->columnCount(); ++column)
        m_grid->setColumnHidden(column, column >= m_shownColumns);
}

void TF_PesquisaGlobal5Report::fitColumns()
{
    QHeaderView* header = m_grid->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Hidden columns keep a natural width of 0; spreadColumns later scales the widths recorded
    // here.
    m_naturalWidths.assign(static_cast<size_t>(m_gridModel->columnCount()), 0);
    for (int column = 0; column < m_gridModel->columnCount(); ++column) {
        if (column == m_gridModel->tickColumn()) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            // The tick column keeps a fixed width and takes no share of the spreading.
            header->resizeSection(column, kTickColumnWidth);
        } else if (!m_grid->isColumnHidden(column)) {
            m_naturalWidths[static_cast<size_t>(column)] = contentWidth(column);
            header->resizeSection(column, m_naturalWidths[static_cast<size_t>(column)]);
        }
    }
    spreadColumns();
}

void TF_PesquisaGlobal5Report::spreadColumns()
{
    // Only three or fewer shown columns are stretched to fill the grid. The size check skips
    // spreading when no widths were recorded for the current column count.
    if (m_shownColumns > 3 || m_naturalWidths.size() != static_cast<size_t>(m_gridModel->columnCount()))
        return; // sized to their contents, wider than the grid if need be
    int room = m_grid->viewport()->width();
    int natural = 0;
    int last = -1;
    for (int column = 0; column < m_gridModel->columnCount(); ++column) {
        if (column == m_gridModel->tickColumn())
            room -= kTickColumnWidth;
        else if (!m_grid->isColumnHidden(column)) {
            natural += m_naturalWidths[static_cast<size_t>(column)];
            last = column;
        }
    }
    if (last < 0 || natural <= 0 || room <= 0)
        return;
    QHeaderView* header = m_grid->horizontalHeader();
    int given = 0;
    for (int column = 0; column < last; ++column) {
        if (column == m_gridModel->tickColumn() || m_grid->isColumnHidden(column))
            continue;
        // Each column's share of the room is in proportion to its natural width, computed in 64
        // bits so width times room cannot overflow. With room 400 and natural widths 100 and 60,
        // the first column gets 100*400/160 = 250.
        const int width = static_cast<int>(static_cast<qint64>(m_naturalWidths[static_cast<size_t>(column)]) *
                                           room / natural);
        header->resizeSection(column, width);
        given += width;
    }
    // The last shown column takes what rounding left over, so the widths add up exactly to the
    // room: 400 - 250 = 150.
    header->resizeSection(last, room - given);
}

void TF_PesquisaGlobal5Report::runBaseStatement()
{
    m_query.close();
    // Rebuilding from parametrosPesquisa.Sql drops any earlier search line and filter.
    m_query.setSql(LookupStatement::reportBaseLines(parametrosPesquisa.Sql));
    reopen();
}

QString TF_PesquisaGlobal5Report::activeFilterLine() const
{
    const bool active = chkAtivos->isChecked();
    const bool inactive = chkInativos->isChecked();
    // Both boxes checked, or both unchecked, give no extra condition. B_LocalizaClick has already
    // refused the both-unchecked case when the filter is on.
    if (active == inactive)
        return QString();
    // The column name goes in as stored and unquoted. One checked box gives, for example, AND
    // ATIVO = 1.
    return QStringLiteral("AND ") + parametrosPesquisa.nomeCampoAtivo +
           (active ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // With the filter on and both boxes unchecked, the search is refused with a message and the
    // listing stays as it was.
    if (m_activeFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageBox::dialog(this, tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                               ui::MessageBox::Kind::Information);
        return;
    }
    runBaseStatement(); // a new search starts from fresh rows: earlier ticks are gone
    OverrideCursor hourglass;
    QStringList lines = m_query.sql().lines();
    LookupStatement::replaceSearchLine(lines, Panel1->searchLine());
    if (m_activeFilter)
        lines << activeFilterLine();
    m_query.setSql(lines);
    reopen();
    // While the dialog is being shown its result cannot be set yet: a single hit then stays listed.
    if (hasRows() && !hasSecondRow() && !isShowing())
        accept();
}

void TF_PesquisaGlobal5Report::formShow()
{
    Panel1->Word_Search->setFocus();
    Panel1->Word_Search->selectAll();
    // Each showing resets the boxes to active only and runs a search, so the word kept from the
    // last call is applied at once.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::setAllTicks(int mode)
{
    // Does nothing on an empty grid or without a tick column, as in single selection.
    if (m_gridModel->rowCount() == 0 || m_gridModel->tickColumn() < 0)
        return;
    const int current = currentRow();
    // Called before the loop so that the row count covers every row it loads; the current row is
    // reselected afterwards.
    fetchAll();
    for (int row = 0; row < m_gridModel->rowCount(); ++row)
        m_gridModel->setTicked(row, mode == Invert ? !m_gridModel->isTicked(row) : mode == Tick);
    selectRow(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setAllTicks(Tick);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setAllTicks(Untick);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setAllTicks(Invert);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (m_gridModel->rowCount() == 0)
        return;
    // In multiple selection a double click also ticks the current row, so the clicked row is in
    // the result even if it was not ticked.
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        m_gridModel->setTicked(currentRow(), true);
    accept();
}

QString TF_PesquisaGlobal5Report::cellText(int row, int column) const
{
    // The range is checked against the query's field count, so a ResultField out of range throws
    // and Open returns no list.
    if (column < 0 || column >= m_query.fieldCount())
        throw std::out_of_range("no column " + std::to_string(column) + " in the lookup result");
    // The tick column's text comes from the model as "1" or "0", not from the query.
    if (column == m_gridModel->tickColumn())
        return m_gridModel->isTicked(row) ? QStringLiteral("1") : QStringLiteral("0");
    // A negative row gives an empty text for every data column.
    if (row < 0)
        return QString();
    return zarno::db::QueryTableModel::displayText(m_query.value(row, column), m_query.columnType(column));
}

QStringList TF_PesquisaGlobal5Report::resultList()
{
    const TParametrosPesquisa& p = parametrosPesquisa;
    QStringList texts;
    const auto wholeRow = [&](int row) {
        for (int column = 0; column < m_query.fieldCount(); ++column)
            texts << cellText(row, column);
    };
    // Single selection returns every column of the current row, one text each.
    if (!p.utilizaMultiplasSelecao) {
        wholeRow(currentRow());
        return texts;
    }
    fetchAll();
    const int rows = m_gridModel->rowCount();
    // With exactly one row, multiple selection also returns that whole row, ticked or not.
    if (rows == 1) {
        wholeRow(0);
        return texts;
    }
    // Otherwise only column ResultField of each ticked row is collected, with p.ResultField used
    // directly as the column index. No ticks give an empty list rather than nullopt.
    for (int row = 0; row < rows; ++row) {
        if (m_gridModel->isTicked(row))
            texts << cellText(row, p.ResultField);
    }
    return texts;
}

void TF_PesquisaGlobal5Report::resetParameters()
{
    // Default-constructed parameters, so nothing from one call carries into the next.
    parametrosPesquisa = TParametrosPesquisa{};
}

} // namespace zarno::lookup
