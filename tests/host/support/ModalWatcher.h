#pragma once
// Runs a call that may open modal windows (message boxes, the module's message window, a modal
// Shipping Report window) and answers each one as a user would, recording what it showed: the
// window's object name and title, its text (the message of a box, the memo of the message
// window) and the captions of its buttons. Each window is closed with Esc, or with Enter for the
// message window, whose Enter closes it like its OK button.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace zarno::test {

struct SeenWindow
{
    QString objectName;
    QString title;
    QString text;
    QStringList buttons;
    bool isMessageBox = false;
};

class ModalWatcher
{
public:
    // `inspect`, when given, looks at each window before it is closed.
    explicit ModalWatcher(std::function<void(QWidget*)> inspect = {});

    std::vector<SeenWindow> run(const std::function<void()>& call);

private:
    static SeenWindow describe(QWidget* window);
    static void close(QWidget* window);

    std::function<void(QWidget*)> m_inspect;
};

} // namespace zarno::test
