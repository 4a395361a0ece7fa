/*
 * Base dialog for lookups: it shows m_query in a read-only, single-row grid, through
 * QueryTableModel and the LookupGridModel proxy, under a white toolbar that holds B_OK and
 * B_Cancela. A change of statement, such as a title click, goes orderedBy → runOrdered → reopen.
 * reopen opens the query, resets the model, fetches the first batch, calls the queryAfterOpen
 * hook, sizes the columns and makes row 0 current. Column sizing has two steps: fitColumns stores
 * natural widths, and spreadColumns widens the last visible column into the free room, again on
 * every viewport resize. An exception thrown by formShow during showEvent is stored and rethrown
 * by runModal once exec() returns.
 */
#include "LookupDialogBase.h"

#include "LookupStatement.h"
#include "OverrideCursor.h"
#include "RowIndicatorHeader.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Look.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarno::lookup {

LookupDialogBase::LookupDialogBase(QWidget* parent)
    : QDialog(parent), m_query(QStringLiteral("Data_Base")), m_model(new zarno::db::QueryTableModel(this)),
      m_gridModel(new LookupGridModel(this)), m_layout(new QVBoxLayout(this)), m_toolbar(new QWidget(this)),
      m_toolRow(new QHBoxLayout(m_toolbar)), m_grid(new QTableView(this)),
      m_shortcuts(new MenuShortcuts(this))
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_toolbar->setObjectName(QStringLiteral("Panel_ToolBar"));
    m_toolbar->setFixedHeight(37);
    m_toolbar->setAutoFillBackground(true);
    QPalette white = m_toolbar->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_toolbar->setPalette(white);
    m_toolRow->setContentsMargins(1, 5, 1, 3);
    m_toolRow->setSpacing(0);
    m_layout->addWidget(m_toolbar);

    B_OK = addToolButton(QStringLiteral("B_OK"), tr("&OK"));
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), tr("&Cancela"));
    addToolSeparator();
    connect(B_OK, &QToolButton::clicked, this, ui::guarded(this, [this] { accept(); }));
    connect(B_Cancela, &QToolButton::clicked, this, ui::guarded(this, [this] { reject(); }));

    // The model keeps the address of the member m_query, so the destructor has to detach it again.
    m_model->setQuery(&m_query);
    m_gridModel->setSourceModel(m_model);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_gridModel);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(true);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    // Rows keep a fixed 18-pixel height, and the replacement header draws the strip that marks the
    // current row.
    m_grid->setVerticalHeader(new RowIndicatorHeader(m_grid));
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Through this filter, eventFilter sees each viewport resize and re-spreads the last column.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, ui::guarded(this, [this] { gridDoubleClick(); }));
}

// C++ destroys m_query right after this body, while m_model, a Qt child, lives on until QDialog's
// destructor. Detaching the grid and then the query keeps the model from holding a pointer to a
// destroyed query.
LookupDialogBase::~LookupDialogBase()
{
    m_grid->setModel(nullptr);
    m_model->setQuery(nullptr);
}

QToolButton* LookupDialogBase::addToolButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(m_toolbar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QPalette navy = button->palette();
    navy.setColor(QPalette::ButtonText, ui::Look::navy());
    // A disabled button shows it: its caption turns grey.
    navy.setColor(QPalette::Disabled, QPalette::ButtonText, ui::Look::disabledText());
    button->setPalette(navy);
    m_toolRow->addWidget(button);
    return button;
}

void LookupDialogBase::addToolSeparator()
{
    auto* line = new QFrame(m_toolbar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    m_toolRow->addWidget(line);
}

QMenu* LookupDialogBase::addMenu(const QString& name)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
}

QAction* LookupDialogBase::addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                                       const QKeySequence& key)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    // WidgetShortcut makes the key fire only while the widget that holds the action has focus, not
    // anywhere in the dialog.
    item->setShortcutContext(Qt::WidgetShortcut);
    return item;
}

QAction* LookupDialogBase::addContextMenus(const ContextMenus& menus, const std::function<void()>& search)
{
    PopupMenu1 = addMenu(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), menus.searchCaption, Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = addMenuItem(PopupMenu1, QStringLiteral("OK1"), tr("OK"), Qt::Key_Return);
    Cancela1 = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), tr("Cancela"), Qt::Key_Escape);
    PopupMenu2 = addMenu(QStringLiteral("PopupMenu2"));
    // OK1 and this item share Enter; which one fires depends on which carrier has focus.
    QAction* panelItem = addMenuItem(PopupMenu2, menus.panelItemName, menus.panelItemCaption, Qt::Key_Return);
    for (QWidget* carrier : menus.gridMenuCarriers)
        m_shortcuts->attach(carrier, PopupMenu1);
    m_shortcuts->attach(menus.panelCarrier, PopupMenu2);
    m_shortcuts->watch();

    // The lambda captures `search` by copy, so the caller's std::function does not have to outlive
    // the dialog.
    connect(Pesquisar1, &QAction::triggered, this, ui::guarded(this, [search] { search(); }));
    connect(OK1, &QAction::triggered, this, ui::guarded(this, [this] { accept(); }));
    connect(Cancela1, &QAction::triggered, this, ui::guarded(this, [this] { reject(); }));
    connect(panelItem, &QAction::triggered, this, ui::guarded(this, [this, search] {
                search();
                m_grid->setFocus();
            }));
    return panelItem;
}

void LookupDialogBase::enableTitleSort()
{
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            ui::guarded(this, [this](int column) { DBGrid1TitleClick(column); }));
}

void LookupDialogBase::DBGrid1TitleClick(int column)
{
    OverrideCursor hourglass;
    // The grid column goes straight to the query as a field index.
    const QString field = m_query.field(column).name();
    const QStringList previous = m_query.sql().lines();
    // `previous` goes along for overrides of runOrdered; the default ignores it.
    runOrdered(orderedBy(previous, field), previous);
}

QStringList LookupDialogBase::orderedBy(const QStringList& lines, const QString& field) const
{
    QStringList ordered = lines;
    LookupStatement::replaceOrder(ordered, field);
    return ordered;
}

void LookupDialogBase::runOrdered(const QStringList& ordered, const QStringList& /*previous*/)
{
    m_query.setSql(ordered);
    reopen();
}

// Example: with 3 rows and no valid current index the result is 0; with no rows it is -1.
int LookupDialogBase::currentRow() const
{
    if (m_gridModel->rowCount() == 0)
        return -1;
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void LookupDialogBase::reopen()
{
    // An active query is not reopened; resetting the model makes it read the results again.
    if (!m_query.isActive())
        m_query.open();
    m_model->reset();
    if (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex()); // the first batch, so that the first row can be current
    // fitColumns skips hidden columns, so a hook that hides columns must run first, before the
    // widths are measured.
    queryAfterOpen();
    fitColumns();
    if (m_gridModel->rowCount() > 0)
        selectRow(0);
}

void LookupDialogBase::fitColumns()
{
    QHeaderView* header = m_grid->horizontalHeader();
    // The last section must not stretch, because spreadColumns sizes it itself; Interactive leaves
    // the other columns draggable.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // assign both resizes and zeroes the vector, so hidden columns stay at 0 and no width is left
    // over from a statement with more columns.
    m_naturalWidths.assign(static_cast<size_t>(m_gridModel->columnCount()), 0);
    for (int column = 0; column < m_gridModel->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        m_naturalWidths[static_cast<size_t>(column)] = contentWidth(column);
        header->resizeSection(column, m_naturalWidths[static_cast<size_t>(column)]);
    }
    spreadColumns();
}

int LookupDialogBase::contentWidth(int column) const
{
    // As the item delegate sizes a cell: the text, a focus-frame margin plus one pixel at each side;
    // one pixel more for the delegate's rounding of the text width, and the grid line.
    const int margin = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) +
                       1 + (m_grid->showGrid() ? 1 : 0);
    const QFontMetrics metrics(m_grid->font());
    // The title's size hint is the lower bound, so a column is never narrower than its title.
    int widest = m_grid->horizontalHeader()->sectionSizeHint(column);
    // Only rows already fetched are measured, and the loop stops as soon as the cap of 320 is
    // reached.
    for (int row = 0; row < m_gridModel->rowCount() && widest < MaxColumnWidth; ++row) {
        const QString text = m_gridModel->index(row, column).data(Qt::DisplayRole).toString();
        widest = std::max(widest, metrics.horizontalAdvance(text) + margin);
    }
    return std::min(widest, MaxColumnWidth);
}

void LookupDialogBase::spreadColumns()
{
    if (m_naturalWidths.empty())
        return;
    // The loop adds the width of the previous visible column each time it finds a later one, so
    // `used` ends as the sum of every visible column before `last`.
    int last = -1;
    int used = 0;
    for (int column = 0; column < m_gridModel->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        if (last >= 0)
            used += m_grid->columnWidth(last);
        last = column;
    }
    // The model may have gained columns since the last fitColumns, which leaves no measured width
    // for `last`.
    if (last < 0 || static_cast<size_t>(last) >= m_naturalWidths.size())
        return;
    // Example: viewport 600 and used 450 give room 150, so a column with a natural width of 80
    // grows to 150; with used at 580 the room is 20, and the column keeps 80.
    const int room = m_grid->viewport()->width() - used;
    m_grid->horizontalHeader()->resizeSection(last,
                                              std::max(m_naturalWidths[static_cast<size_t>(last)], room));
}

bool LookupDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        spreadColumns();
    // The event is never consumed here; it goes on to the base handling.
    return QDialog::eventFilter(watched, event);
}

void LookupDialogBase::closeQuery()
{
    m_query.close();
    m_model->reset();
}

bool LookupDialogBase::hasRows()
{
    // An empty result leaves the grid as it is and reports false.
    if (m_query.isEmpty())
        return false;
    selectRow(0);
    return true;
}

bool LookupDialogBase::hasSecondRow()
{
    // The probe moves the query's own cursor to the second record, tests eof, and moves back to
    // the first.
    m_query.first();
    m_query.next();
    const bool second = !m_query.eof();
    m_query.first();
    // Feeding the model its first batch gives the grid a row 0 for selectRow to use.
    if (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    selectRow(0);
    return second;
}

void LookupDialogBase::selectRow(int row)
{
    // Any out-of-range row, -1 included, is ignored.
    if (row < 0 || row >= m_gridModel->rowCount())
        return;
    int column = 0;
    // The current index goes on the first visible column, so it never lands on a hidden one.
    while (column < m_gridModel->columnCount() && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(m_gridModel->index(row, column));
}

void LookupDialogBase::fetchAll()
{
    // Batches are fetched until the model reports no more, so the whole result ends up in memory.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
}

int LookupDialogBase::runModal()
{
    // Any error left from an earlier run is cleared before showing.
    m_showError = nullptr;
    const int result = exec();
    if (m_showError)
        std::rethrow_exception(std::exchange(m_showError, nullptr));
    return result;
}

void LookupDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_showing = true;
    // Because the catch takes every exception, m_showing is always reset after formShow.
    try {
        formShow();
    } catch (...) {
        // The modal loop has not started yet: ending the dialog now would leave exec() waiting,
        // so the end is posted and the error handed back to Open once exec() returns.
        m_showError = std::current_exception();
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    m_showing = false;
}

void LookupDialogBase::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handling would reject on Esc and press the default button on Enter; these keys
    // are accepted here so that handling never runs.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept(); // only the context menus give these keys a meaning
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace zarno::lookup
