/*
 * Routes key presses to context-menu items instead of relying on Qt's own shortcut handling.
 * attach records each carrier/menu pair and gives the items widget-context shortcuts. watch
 * installs this object as the event filter of the window and of its non-menu children, and
 * eventFilter hands every key press to dispatch. dispatch walks from the pressed widget up through
 * its parents to the window, checks the bindings of each level in attach order, and triggers the
 * first enabled item whose one-key shortcut matches.
 */
#include "MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace zarno::lookup {

namespace {

// Builds the key as shortcuts store it: keypad Enter folds into Return, and only Shift, Control,
// Alt and Meta are kept, so a keypad flag on the event does not spoil the match.
QKeyCombination normalised(const QKeyEvent* event)
{
    int key = event->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

QAction* enabledItemFor(QMenu* menu, QKeyCombination key)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled())
            continue;
        for (const QKeySequence& sequence : action->shortcuts()) {
            // Only one-key sequences can match; a chord such as Ctrl+K, Ctrl+C is never triggered
            // from here.
            if (sequence.count() == 1 && sequence[0] == key)
                return action;
        }
    }
    return nullptr;
}

} // namespace

MenuShortcuts::MenuShortcuts(QWidget* window) : QObject(window), m_window(window) {}

void MenuShortcuts::attach(QWidget* carrier, QMenu* menu)
{
    m_bindings.push_back({carrier, menu});
    for (QAction* action : menu->actions())
        action->setShortcutContext(Qt::WidgetShortcut); // keys reach the items through dispatch() only
    carrier->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(carrier, &QWidget::customContextMenuRequested, menu,
            [carrier, menu](const QPoint& pos) { menu->popup(carrier->mapToGlobal(pos)); });
}

void MenuShortcuts::watch()
{
    m_window->installEventFilter(this);
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(child))
            child->installEventFilter(this);
    }
}

bool MenuShortcuts::dispatch(QWidget* focus, QKeyEvent* event)
{
    const QKeyCombination key = normalised(event);
    for (QWidget* level = focus; level; level = level->parentWidget()) {
        for (const Binding& binding : m_bindings) {
            if (binding.carrier != level)
                continue;
            if (QAction* item = enabledItemFor(binding.menu, key)) {
                item->trigger();
                return true;
            }
        }
        // Climbing stops at the window, so carriers above it are never consulted.
        if (level == m_window)
            break;
    }
    return false;
}

bool MenuShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Accepting and returning true consumes the key, so the watched control never receives it.
    if (dispatch(widget, keyEvent)) {
        keyEvent->accept();
        return true;
    }
    return false;
}

} // namespace zarno::lookup
