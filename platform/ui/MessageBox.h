#pragma once
// The module's message boxes.
//
// - show(): a box with the caller's caption (".:: Advertência ::.", ".:: Processo Concluído ::.")
//   and buttons.
// - message(): the plain message box: the module's title as caption, no icon, an OK button.
// - dialog(): the standard message dialog: the caption and icon follow the kind (Warning, Error,
//   Information, Confirm).
//
// The texts shown are the callers' own, shown as plain text; a carriage return, alone or before
// a line feed, breaks the line. Captions of the standard dialogs and button texts are translated
// with the active language: Portuguese and English keep the English captions ("Warning", "&Yes"),
// Spanish has its own ("Advertencia", "&Sí").
//
// Each call is modal and returns the button pressed. Closing the box (Esc, the title bar) answers
// Cancel when the box has it, else No, else OK. A presenter installed with setPresenter() answers
// instead of a window, for runs without a display and for tests; it sees the full request.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zarno::ui {

class MessageBox
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Button
    {
        Ok,
        Cancel,
        Abort,
        Retry,
        Ignore,
        Yes,
        No,
        All,
        NoToAll,
        YesToAll,
        Help
    };
    enum class Kind
    {
        Warning,
        Error,
        Information,
        Confirmation
    };

    struct Request
    {
        QWidget* parent = nullptr;
        QString text;
        QString caption;
        Icon icon = Icon::None;
        std::vector<Button> buttons;
        Button defaultButton = Button::Ok;
    };
    using Presenter = std::function<Button(const Request&)>;

    static Button show(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                       const std::vector<Button>& buttons, std::optional<Button> defaultButton = {});
    static void message(QWidget* parent, const QString& text);
    static Button dialog(QWidget* parent, const QString& text, Kind kind,
                         const std::vector<Button>& buttons = {Button::Ok});

    static QString kindCaption(Kind kind);
    static QString buttonText(Button button);
    static Button escapeAnswer(const std::vector<Button>& buttons);

    static void setPresenter(Presenter presenter);
    static void resetPresenter();

private:
    static Button present(const Request& request);
    static Button showWindow(const Request& request);
};

} // namespace zarno::ui
