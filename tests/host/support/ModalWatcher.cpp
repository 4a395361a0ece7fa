/*
 * run() starts a 20 ms timer and then makes the call. The timer can only fire while the call spins
 * an event loop, as a modal exec does. Each tick takes the active modal widget and records it
 * through describe(). It then hands the widget to the optional inspector and closes it. `handled`
 * remembers the last window answered, so a window that is still closing is not recorded twice.
 */
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace zarno::test {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> inspect) : m_inspect(std::move(inspect)) {}

SeenWindow ModalWatcher::describe(QWidget* window)
{
    SeenWindow seen;
    seen.objectName = window->objectName();
    seen.title = window->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        seen.isMessageBox = true;
        seen.text = box->text();
    } else if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
        seen.text = memo->toPlainText();
    }
    // Only visible buttons are recorded, so hidden ones do not show up among the captions.
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            seen.buttons << button->text();
    return seen;
}

void ModalWatcher::close(QWidget* window)
{
    // The guard notices if the key press deletes the window.
    QPointer<QWidget> guard(window);
    QTest::keyClick(window,
                    window->objectName() == QLatin1String("F_Erro") ? Qt::Key_Return : Qt::Key_Escape);
    // When the key did not close it, reject() ends a dialog's modal loop, and close() closes any
    // other widget.
    if (guard && guard->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
            dialog->reject();
        else
            guard->close();
    }
}

std::vector<SeenWindow> ModalWatcher::run(const std::function<void()>& call)
{
    std::vector<SeenWindow> seen;
    QPointer<QWidget> handled;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks that find no modal window, the window already answered, or a hidden one do
        // nothing.
        if (!modal || modal == handled || !modal->isVisible())
            return;
        handled = modal;
        seen.push_back(describe(modal));
        if (m_inspect)
            m_inspect(modal);
        close(modal);
    });
    poll.start(20);
    // This blocks until the call returns. Any modal window it opens is answered from inside its
    // own loop.
    call();
    poll.stop();
    return seen;
}

} // namespace zarno::test
