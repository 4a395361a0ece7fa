#pragma once
// Key preview: a window sees the key presses of its controls before the controls do.
//
// KeyPreview watches the application's events and calls the handler for each key press aimed at
// the focused control of `window` (or at the window itself when no control has the focus), once
// per key press, before the control receives it. The handler returns true to swallow the key.
// It runs through ErrorGuard, so an exception it throws ends in the error handler and the key is
// passed on. KeyPreview is a child of the window and stops watching when the window goes.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace zarno::ui {

class KeyPreview : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(QWidget* focused, QKeyEvent* event)>;

    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isAimedAtWindow(QObject* watched) const;

    QPointer<QWidget> m_window;
    Handler m_handler;
};

} // namespace zarno::ui
