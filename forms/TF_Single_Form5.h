#pragma once
// TF_Single_Form5: the base of the module's single-purpose windows, on TF_Global_Form5.
//
// Adds: a sizeable window with system menu and minimise buttons and black text; B_Sair at the
// left of ToolBar1 (65 x 26, "&Sair", hint "Fechar a tela"); the context menu PopupMenu3 with
// its one item Sair1 "&Sair", shortcut Esc; key preview.
//
// Conventions:
// - create<T>() builds a window and then runs its creation step FormCreate(), after every
//   constructor, as a creation handler runs once the whole layout exists. Derived windows that
//   extend FormCreate() call the base's first. The base's step lets the application process the
//   window messages already waiting.
// - FormShow() runs whenever the window is shown (not when the window system restores it); FormDestroy() when
// the base is destroyed.
//   Neither does anything of its own; derived windows extend them and call them first.
// - FormKeyPress() sees every key press of the window's controls first (key preview). It
//   handles Enter: in a data grid the current column moves to the next one (from the last back
//   to the first) and the grid still gets the key; in a multi-line text box or a grid site (a
//   tree or list view) the key goes on; anywhere else the key is swallowed and the focus moves to
//   the next control in tab order. It returns true when it swallowed the key.
// - B_SairClick() closes the window through close(); a modal window ends with Rejected (Cancel).
//   Esc and Sair1 perform a click of B_Sair, so any handler a derived window puts on that button
//   runs for them too.
//
// Every handler runs through ui::ErrorGuard; errors end in the application's error handler.

#include "TF_Global_Form5.h"

#include <memory>
#include <utility>

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace zarno::forms {

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    template <class Form, class... Args> static std::unique_ptr<Form> create(Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        form->FormCreate();
        return form;
    }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual bool FormKeyPress(QWidget* focused, QKeyEvent* key);
    virtual void B_SairClick(QObject* sender);
    void Sair1Click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;
};

} // namespace zarno::forms
