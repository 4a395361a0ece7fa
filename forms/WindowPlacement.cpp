/*
 * Moves a window so its frame, title bar included, is centred on its screen's available area; a
 * window without a screen stays put.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace zarno::forms {

void WindowPlacement::centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace zarno::forms
