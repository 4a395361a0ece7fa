/*
 * Sets the common dialog base's frame flags, colours and fixed size. It then creates the toolbar
 * strip and keeps the strip's parts as protected members for derived windows. The dialog is
 * centred on the screen once, on its first show.
 */
#include "TF_Global_Form5.h"

#include "ToolBarStrip.h"
#include "WindowPlacement.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Look.h"

namespace zarno::forms {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::Look::formFont());
    ui::Look::setBackground(this, ui::Look::buttonFace());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    // The palette's white WindowText is inherited by child widgets that do not set their own.
    setPalette(palette);
    setFixedSize(398, 210);

    Panel_ToolBar = new ToolBarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    Panel_Separator_1 = Panel_ToolBar->addDivider(QStringLiteral("Panel_Separator_1"), 1);
    ui::Look::paintWhite(Panel_Separator_1);
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // The flag limits centring to the first show, so a window that is hidden and shown again
        // stays where it was.
        if (!m_centred) {
            m_centred = true;
            WindowPlacement::centreOnScreen(this);
        }
        QDialog::showEvent(event);
    });
}

} // namespace zarno::forms
