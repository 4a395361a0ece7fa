#pragma once
// TF_Global_Form5: the first base of the module's ordinary windows, the white toolbar strip.
//
// Window: caption "<Inserir um Título>", fixed size with a client area of 398 x 210, button-face
// colour, MS Sans Serif 8 pt in white, centred on the screen when first shown.
//
// Panel_ToolBar (ToolBarStrip) runs along the top edge, 37 pixels high and white, with
// Panel_TopToolBar, ToolBar1 (buttons 70 x 26) and Bevel_Panel; Panel_Separator_1, one pixel wide
// and 26 high, is the first item of ToolBar1.
//
// Derived windows put their controls at fixed positions on the window itself, below the strip,
// and add toolbar items through Panel_ToolBar. Components carry their names as objectName.

#include <QDialog>

class QFrame;

namespace zarno::forms {

class ToolBarStrip;

class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

    ToolBarStrip* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QWidget* Panel_Separator_1 = nullptr;

private:
    bool m_centred = false;
};

} // namespace zarno::forms
