/*
 * Installs an application-wide event filter on behalf of one window and passes each key press
 * bound for that window's focused control to the handler, inside ErrorGuard. The handler's return
 * value is what the filter returns, so true stops the event. The constructor installs the filter
 * and the destructor removes it.
 */
#include "KeyPreview.h"

#include "ErrorGuard.h"

#include <QApplication>
#include <QKeyEvent>

namespace zarno::ui {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

KeyPreview::~KeyPreview()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool KeyPreview::isAimedAtWindow(QObject* watched) const
{
    if (m_window.isNull() || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window) {
        return false;
    }
    // Qt offers an ignored key to each parent in turn; only the first delivery is the key press.
    QWidget* focused = QApplication::focusWidget();
    // A key a line edit ignores is offered again to its group box; the group box is not the focus
    // widget, so that second delivery is not previewed.
    return focused != nullptr ? widget == focused : widget == m_window;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isAimedAtWindow(watched)) {
        return false;
    }
    bool swallowed = false;
    ErrorGuard::run(m_window, [&] {
        swallowed = m_handler(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    });
    return swallowed;
}

} // namespace zarno::ui
