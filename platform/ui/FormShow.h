#pragma once
// When a window of the module runs its FormShow: each time the program shows it (show(), exec(),
// again after hide()), never when the window system shows it again by itself (a restore after
// minimising), which would reset what the user typed. Called from the window's showEvent after the
// base class's; FormShow runs inside the window's error guard.

#include <functional>

class QShowEvent;
class QWidget;

namespace zarno::ui {

void runFormShowUnlessRestored(QWidget* window, const QShowEvent* event,
                               const std::function<void()>& formShow);

} // namespace zarno::ui
