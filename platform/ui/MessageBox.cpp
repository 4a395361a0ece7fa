/*
 * Each call becomes a Request: an empty button list becomes a single OK, and when no default is
 * given the first button is the default. present() hands the request to the installed presenter
 * or, when there is none, to showWindow(), which builds a modal QMessageBox. The presenter lives
 * in a function-local static that setPresenter() and resetPresenter() replace. Captions and button
 * texts go through QCoreApplication::translate with a single context, so the translations loaded
 * for that context decide the language.
 */
#include "MessageBox.h"

#include "ModuleApplication.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

namespace zarno::ui {

namespace {

// Every translate() call here uses this context; renaming it detaches the translations already
// made for it.
constexpr const char* Context = "zarno::ui::MessageBox";

MessageBox::Presenter& installedPresenter()
{
    static MessageBox::Presenter presenter;
    return presenter;
}

QString displayText(QString text)
{
    // The CR LF pairs are replaced first so that each pair becomes one line break, not two:
    // "a\r\nb" becomes "a\nb", and a lone CR in "a\rb" also becomes "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Error:
        return QMessageBox::Critical;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(MessageBox::Button button)
{
    using B = MessageBox::Button;
    switch (button) {
    case B::Ok:
    case B::Yes:
    case B::All:
    case B::YesToAll:
        return QMessageBox::AcceptRole;
    case B::No:
    case B::NoToAll:
        // A role only places the button in the box's layout; the answer comes from the button that
        // was clicked, not from its role.
        return QMessageBox::NoRole;
    case B::Cancel:
    case B::Abort:
        return QMessageBox::RejectRole;
    case B::Retry:
    case B::Ignore:
        return QMessageBox::ActionRole;
    case B::Help:
        return QMessageBox::HelpRole;
    }
    return QMessageBox::ActionRole;
}

MessageBox::Icon iconOf(MessageBox::Kind kind)
{
    switch (kind) {
    case MessageBox::Kind::Warning:
        return MessageBox::Icon::Warning;
    case MessageBox::Kind::Error:
        return MessageBox::Icon::Error;
    case MessageBox::Kind::Information:
        return MessageBox::Icon::Information;
    case MessageBox::Kind::Confirmation:
        return MessageBox::Icon::Question;
    }
    return MessageBox::Icon::None;
}

bool contains(const std::vector<MessageBox::Button>& buttons, MessageBox::Button button)
{
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

} // namespace

MessageBox::Button MessageBox::show(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                                    const std::vector<Button>& buttons, std::optional<Button> defaultButton)
{
    Request request;
    request.parent = parent;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    // For example, {} becomes {Ok} with Ok as the default, and {Yes, No} with no default gets Yes
    // as the default; front() always has an element because the empty case was replaced.
    request.buttons = buttons.empty() ? std::vector<Button>{Button::Ok} : buttons;
    request.defaultButton = defaultButton.value_or(request.buttons.front());
    return present(request);
}

void MessageBox::message(QWidget* parent, const QString& text)
{
    show(parent, text, QString::fromUtf8(ModuleApplication::title()), Icon::None, {Button::Ok});
}

MessageBox::Button MessageBox::dialog(QWidget* parent, const QString& text, Kind kind,
                                      const std::vector<Button>& buttons)
{
    return show(parent, text, kindCaption(kind), iconOf(kind), buttons);
}

QString MessageBox::kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Warning:
        return QCoreApplication::translate(Context, "Warning");
    case Kind::Error:
        return QCoreApplication::translate(Context, "Error");
    case Kind::Information:
        return QCoreApplication::translate(Context, "Information");
    case Kind::Confirmation:
        return QCoreApplication::translate(Context, "Confirm");
    }
    return {};
}

QString MessageBox::buttonText(Button button)
{
    switch (button) {
    case Button::Ok:
        return QCoreApplication::translate(Context, "OK");
    case Button::Cancel:
        return QCoreApplication::translate(Context, "Cancel");
    case Button::Abort:
        return QCoreApplication::translate(Context, "&Abort");
    case Button::Retry:
        return QCoreApplication::translate(Context, "&Retry");
    case Button::Ignore:
        return QCoreApplication::translate(Context, "&Ignore");
    case Button::Yes:
        return QCoreApplication::translate(Context, "&Yes");
    case Button::No:
        return QCoreApplication::translate(Context, "&No");
    case Button::All:
        return QCoreApplication::translate(Context, "&All");
    case Button::NoToAll:
        return QCoreApplication::translate(Context, "N&o to All");
    case Button::YesToAll:
        return QCoreApplication::translate(Context, "Yes to &All");
    case Button::Help:
        return QCoreApplication::translate(Context, "&Help");
    }
    return {};
}

MessageBox::Button MessageBox::escapeAnswer(const std::vector<Button>& buttons)
{
    // The preference order counts, not the position in the list: {Yes, No, Cancel} gives Cancel
    // and {Yes, No} gives No; for {Retry, Ignore} nothing matches, so the last button, Ignore, is
    // taken.
    for (Button candidate : {Button::Cancel, Button::No, Button::Ok}) {
        if (contains(buttons, candidate)) {
            return candidate;
        }
    }
    return buttons.empty() ? Button::Ok : buttons.back();
}

void MessageBox::setPresenter(Presenter presenter)
{
    installedPresenter() = std::move(presenter);
}

void MessageBox::resetPresenter()
{
    installedPresenter() = nullptr;
}

MessageBox::Button MessageBox::present(const Request& request)
{
    // The presenter is copied before the call, so a presenter that replaces itself while it
    // answers does not destroy the callable that is running.
    if (const Presenter presenter = installedPresenter()) {
        return presenter(request);
    }
    return showWindow(request);
}

MessageBox::Button MessageBox::showWindow(const Request& request)
{
    QMessageBox box(qtIcon(request.icon), request.caption, displayText(request.text), QMessageBox::NoButton,
                    request.parent);
    // With plain text, a "<" in a caller's text is shown as it is and not read as markup.
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, Button> answers;
    for (Button button : request.buttons) {
        QPushButton* pushButton = box.addButton(buttonText(button), roleOf(button));
        answers[pushButton] = button;
        if (button == request.defaultButton) {
            box.setDefaultButton(pushButton);
        }
    }
    const Button escape = escapeAnswer(request.buttons);
    for (const auto& [pushButton, button] : answers) {
        // Pressing Esc or closing the box from the title bar clicks the escape button, so either
        // one returns that button's answer.
        if (button == escape) {
            box.setEscapeButton(pushButton);
        }
    }
    box.exec();
    const auto answer = answers.find(box.clickedButton());
    // When the clicked button is not in the map (nothing was clicked), the answer is the escape
    // answer, the same as closing the box.
    return answer == answers.end() ? escape : answer->second;
}

} // namespace zarno::ui
