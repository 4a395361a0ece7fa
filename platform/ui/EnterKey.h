#pragma once
// Enter as Tab: what the Enter key does in the module's windows, by the kind of the focused control.
//
// - a data grid (a QTableView or a descendant, or an editor open inside one): the grid's current
//   column moves one to the right, from the last visible column back to the first; the key goes on
//   to the grid;
// - a multi-line text box (QPlainTextEdit, QTextEdit and descendants): the key goes on (a new line);
// - a grid site (any other item view), when the window lets them keep the key: the key goes on;
// - any other control: the key is swallowed and the focus moves to the next control in tab order.
//
// Enter is Return or the keypad's Enter, without Ctrl, Alt or Meta.

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace zarno::ui {

class EnterKey
{
public:
    enum class Action
    {
        MoveToNextControl,
        NextGridColumn,
        PassOn
    };
    enum class GridSites
    {
        PassOn,
        MoveToNextControl
    };

    static bool isEnter(const QKeyEvent* event);
    static Action actionFor(QWidget* focused, GridSites gridSites);

    // Carries out the action for an Enter key aimed at `focused`; true when the key is swallowed.
    static bool handle(QWidget* window, QWidget* focused, GridSites gridSites);

    static QAbstractItemView* dataGridOf(QWidget* focused);
    static void moveToNextColumn(QAbstractItemView* grid);
    // Gives the focus to the control after the focused one in the window's tab order.
    static void focusNextControl(QWidget* window);
};

} // namespace zarno::ui
