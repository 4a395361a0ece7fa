#include "FormShow.h"

#include "ErrorGuard.h"

#include <QShowEvent>
#include <QWidget>

namespace zarno::ui {

void runFormShowUnlessRestored(QWidget* window, const QShowEvent* event,
                               const std::function<void()>& formShow)
{
    // The window system's own show events are spontaneous; the program's are not.
    if (!event->spontaneous())
        ErrorGuard::run(window, formShow);
}

} // namespace zarno::ui
