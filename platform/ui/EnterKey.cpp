/*
 * Decides what a plain Enter key press does in a window. It can move focus to the next control in
 * tab order, step to the next column of a table view, or leave the event to the focused widget.
 * actionFor chooses the action from the focused widget and its ancestors. handle carries out that
 * action and tells the caller whether the event was consumed, and isEnter tests which key events
 * qualify.
 */
#include "EnterKey.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace zarno::ui {

namespace {

QAbstractItemView* enclosingItemView(QWidget* widget)
{
    // The walk stops below the window, so an item view that is itself the window is not found.
    for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            return view;
        }
    }
    return nullptr;
}

bool isMultiLine(QWidget* widget)
{
    return qobject_cast<QPlainTextEdit*>(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr;
}

bool canTakeTabFocus(QWidget* candidate, QWidget* window)
{
    return candidate->window() == window && (candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           candidate->focusProxy() == nullptr && candidate->isEnabled() && candidate->isVisibleTo(window);
}

} // namespace

bool EnterKey::isEnter(const QKeyEvent* event)
{
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with Shift or the keypad modifier still counts as plain; with Control, Alt or Meta it
    // does not.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    return enterKey && plain;
}

QAbstractItemView* EnterKey::dataGridOf(QWidget* focused)
{
    // Only a table view counts as a data grid; list and tree views are left to the later rules.
    return qobject_cast<QTableView*>(enclosingItemView(focused));
}

EnterKey::Action EnterKey::actionFor(QWidget* focused, GridSites gridSites)
{
    if (focused == nullptr) {
        return Action::MoveToNextControl;
    }
    if (dataGridOf(focused) != nullptr) {
        return Action::NextGridColumn;
    }
    // The parent is tested as well, which covers a focused child widget of a multi-line editor.
    if (isMultiLine(focused) || isMultiLine(focused->parentWidget())) {
        return Action::PassOn;
    }
    // With GridSites::PassOn, the key stays with a widget inside any other item view, such as an
    // editor in a list or tree.
    if (gridSites == GridSites::PassOn && enclosingItemView(focused) != nullptr) {
        return Action::PassOn;
    }
    return Action::MoveToNextControl;
}

bool EnterKey::handle(QWidget* window, QWidget* focused, GridSites gridSites)
{
    switch (actionFor(focused, gridSites)) {
    case Action::MoveToNextControl:
        focusNextControl(window);
        return true;
    case Action::NextGridColumn:
        moveToNextColumn(dataGridOf(focused));
        // Moving the column does not consume the event, so the caller still lets it through.
        return false;
    case Action::PassOn:
        break;
    }
    return false;
}

void EnterKey::moveToNextColumn(QAbstractItemView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (model == nullptr || model->columnCount() == 0) {
        return;
    }
    const auto* table = qobject_cast<QTableView*>(grid);
    const auto hidden = [table](int column) { return table != nullptr && table->isColumnHidden(column); };
    const QModelIndex current = grid->currentIndex();
    // With no current index the search starts before column 0 of row 0, so it lands on the first
    // visible column there.
    const int row = current.isValid() ? current.row() : 0;
    const int columns = model->columnCount();
    int column = current.isValid() ? current.column() : -1;
    // Wraps within the same row and skips hidden columns. For example, with 4 columns, current
    // column 1 and column 2 hidden, it stops at 3, and from 3 it wraps to 0. If every column is
    // hidden, the loop ends on the last column tried.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!hidden(column)) {
            break;
        }
    }
    const QModelIndex next = model->index(row, column);
    if (next.isValid()) {
        grid->setCurrentIndex(next);
    }
}

void EnterKey::focusNextControl(QWidget* window)
{
    QWidget* start = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // Makes one full turn of the focus chain and ends on returning to the start. If no widget
    // qualifies, focus stays where it was.
    for (QWidget* candidate = start->nextInFocusChain(); candidate != start;
         candidate = candidate->nextInFocusChain()) {
        if (canTakeTabFocus(candidate, window)) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace zarno::ui
