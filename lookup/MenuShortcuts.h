#pragma once
// Context-menu shortcuts resolved the way the lookup dialogs expect: a key pressed on a control
// is offered first to the menus of that control, then to those of its containers, the window
// last; the first menu with an enabled item for the key triggers that item and takes the key,
// before the control sees it. A disabled item's shortcut does nothing. The keypad Enter counts
// as Return.
//
// The carrier's context menu also pops up on a right click. Call watch() once the window's
// controls exist; controls added later are not watched.

#include <QObject>
#include <vector>

class QMenu;
class QWidget;
class QKeyEvent;

namespace zarno::lookup {

class MenuShortcuts : public QObject
{
    Q_OBJECT
public:
    explicit MenuShortcuts(QWidget* window);

    // `menu` becomes the context menu of `carrier`; both stay owned by their parents.
    void attach(QWidget* carrier, QMenu* menu);
    void watch();

    // Offers a key to the menus from `focus` outwards; true when an item took it.
    bool dispatch(QWidget* focus, QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding
    {
        QWidget* carrier;
        QMenu* menu;
    };
    QWidget* m_window;
    std::vector<Binding> m_bindings;
};

} // namespace zarno::lookup
