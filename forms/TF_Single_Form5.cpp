/*
 * Base window for the module's single-purpose forms. The constructor adds the close button, a
 * context menu whose single Sair item carries Esc, and a key preview that sends every key press
 * through FormKeyPress. FormCreate, FormShow and FormDestroy are virtual steps for derived forms
 * to extend; showEvent calls FormShow except when the window system restores the window, and the
 * destructor calls FormDestroy. Every way out (the button, the menu item and a bare Esc) ends in a
 * click of B_Sair and so in B_SairClick.
 */
#include "TF_Single_Form5.h"

#include "ToolBarStrip.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/FormShow.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/ModuleApplication.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace zarno::forms {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // CustomizeWindowHint makes only the listed title-bar parts appear, so the window has no
    // maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Clears any size limits so the window can be resized freely.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    B_Sair = Panel_ToolBar->addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                          QStringLiteral("Fechar a tela"), 65, QStyle::SP_DialogCloseButton);
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded(this, [this] { B_SairClick(B_Sair); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // With a window-wide context and the action added to the window below, Esc fires whenever the
    // window is active, not only while the menu is open.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, ui::guarded(this, [this] { Sair1Click(Sair1); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            ui::guarded(this, [this](const QPoint& position) { PopupMenu3->popup(mapToGlobal(position)); }));

    new ui::KeyPreview(this, [this](QWidget* focused, QKeyEvent* key) { return FormKeyPress(focused, key); });
}

TF_Single_Form5::~TF_Single_Form5()
{
    // The qualified call runs this class's own FormDestroy; by the time this destructor runs, the
    // derived part of the object is already gone.
    ui::ErrorGuard::run(this, [this] { TF_Single_Form5::FormDestroy(); });
}

void TF_Single_Form5::FormCreate()
{
    // Lets events already waiting be handled before a derived FormCreate goes on.
    ui::ModuleApplication::processMessages();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

bool TF_Single_Form5::FormKeyPress(QWidget* focused, QKeyEvent* key)
{
    // Keys other than Enter return false, so they reach the focused control untouched.
    if (!ui::EnterKey::isEnter(key)) {
        return false;
    }
    return ui::EnterKey::handle(this, focused, ui::EnterKey::GridSites::PassOn);
}

void TF_Single_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    // Clicking the button, rather than calling B_SairClick directly, also runs any other slot a
    // derived form has connected to B_Sair.
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // The base showEvent runs first; FormShow is skipped when the show comes from the window
    // system restoring the window.
    ui::runFormShowUnlessRestored(this, event, [this] { FormShow(); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject() on Esc by itself and skip B_Sair's handlers.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only Esc with no modifier is taken here; Shift+Esc and the like go to the base handler.
        ui::ErrorGuard::run(this, [this] { Sair1->trigger(); });
        return;
    }
    // Every other key follows the inherited handling, under the error guard.
    ui::ErrorGuard::run(this, [&] { TF_Global_Form5::keyPressEvent(event); });
}

} // namespace zarno::forms
