#pragma once
// What the lookup dialogs share: the query on "Data_Base" shown in a read-only grid through the
// engine's incremental model (rows are fetched as the grid shows them), the white toolbar with
// B_OK and B_Cancela, the context-menu shortcuts, and a modal run that never lets an exception
// cross Qt's frames.
//
// - Every slot and event override runs through the platform's error guard; an error that escapes
//   a handler reaches the application's error handler and the dialog stays open.
// - An error raised while the dialog is being shown (showEvent → formShow) ends the modal run and
//   is rethrown by runModal(), so that Open fails as if the statement had failed before showing.
// - The dialog's own default keys are off: Enter and Esc act only through the context menus.
// - A query left open by a call is closed by closeQuery() on every path out of Open.
// - After every run the columns are sized to their contents, measured once over the rows fetched
//   so far and the title, at most MaxColumnWidth pixels each; the last shown column fills the room
//   left at the right (and follows the grid's width). A dialog with another rule overrides
//   fitColumns(). The strip at the left of the rows marks the current row (RowIndicatorHeader).

#include "LookupGridModel.h"
#include "MenuShortcuts.h"
#include "platform/db/Query.h"
#include "platform/db/QueryTableModel.h"

#include <QDialog>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

class QHBoxLayout;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QMenu;
class QAction;

namespace zarno::lookup {

class LookupDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit LookupDialogBase(QWidget* parent = nullptr);
    ~LookupDialogBase() override;

    zarno::db::Query& query() { return m_query; }
    QTableView* grid() const { return m_grid; }
    LookupGridModel* gridModel() const { return m_gridModel; }

    // The grid's current row, or -1 with no rows; the first row when rows exist but none is current.
    int currentRow() const;

    // A title click (after enableTitleSort): orders the statement by that column's field as
    // orderedBy() writes it, then runs it through runOrdered().
    void DBGrid1TitleClick(int column);

    // The context menus every lookup dialog has (built by addContextMenus).
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

protected:
    struct ContextMenus
    {
        QString searchCaption; // Pesquisar1, on F3
        QString panelItemName; // PopupMenu2's only item, on Enter
        QString panelItemCaption;
        std::vector<QWidget*> gridMenuCarriers; // carry PopupMenu1, attached in this order
        QWidget* panelCarrier;                  // carries PopupMenu2
    };
    // Builds PopupMenu1 (Pesquisar1 F3 running `search`, a separator, OK1 Enter accepting,
    // Cancela1 Esc rejecting) and PopupMenu2 (one Enter item that runs `search` and then moves to
    // the grid), attaches them and starts watching keys. Returns PopupMenu2's item.
    QAction* addContextMenus(const ContextMenus& menus, const std::function<void()>& search);

    // Sorts on a click on a column title (DBGrid1TitleClick).
    void enableTitleSort();
    // The statement after a title click on `field`: by default ordered by it, ascending, after the
    // ORDER BY marker.
    virtual QStringList orderedBy(const QStringList& lines, const QString& field) const;
    // Runs the statement written by orderedBy(); `previous` is the one it replaces.
    virtual void runOrdered(const QStringList& ordered, const QStringList& previous);

    // A toolbar button: flat, bold navy caption, added to the toolbar row.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint = QString());
    void addToolSeparator();
    QMenu* addMenu(const QString& name);
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key);

    static constexpr int MaxColumnWidth = 320;

    // Opens the query again (it closes itself when its statement changes), resets the grid and
    // moves to the first row.
    void reopen();
    void closeQuery();
    virtual void queryAfterOpen() {}
    // Sizes the columns after a run (see above): measures them into m_naturalWidths, then spreads
    // them over the grid's width.
    virtual void fitColumns();
    // Fits the measured columns to the grid's width; runs again whenever that width changes.
    virtual void spreadColumns();
    // The width column `column` needs for its title and its fetched rows, capped at MaxColumnWidth.
    int contentWidth(int column) const;
    // True when the result has a row; moves to the first row.
    bool hasRows();
    // True when the result has a second row; leaves the cursor (and the grid) on the first row.
    bool hasSecondRow();
    void selectRow(int row);
    // Fetches every row into the grid.
    void fetchAll();

    // Shows the dialog modally; rethrows an error raised by formShow.
    int runModal();
    virtual void formShow() {}
    virtual void gridDoubleClick() { accept(); }
    bool isShowing() const { return m_showing; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    zarno::db::Query m_query;
    zarno::db::QueryTableModel* m_model;
    LookupGridModel* m_gridModel;
    QVBoxLayout* m_layout;
    QWidget* m_toolbar;
    QHBoxLayout* m_toolRow;
    QTableView* m_grid;
    MenuShortcuts* m_shortcuts;
    QToolButton* B_OK;
    QToolButton* B_Cancela;

    std::vector<int> m_naturalWidths; // per column, from the last fitColumns(); 0 for hidden ones

private:
    std::exception_ptr m_showError;
    bool m_showing = false;
};

} // namespace zarno::lookup
