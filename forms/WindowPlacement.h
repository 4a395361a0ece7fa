#pragma once
// WindowPlacement: puts a window in the middle of the screen it is on.

class QWidget;

namespace zarno::forms {

class WindowPlacement
{
public:
    static void centreOnScreen(QWidget* window);
};

} // namespace zarno::forms
