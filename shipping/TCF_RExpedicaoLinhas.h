#pragma once
// TCF_RExpedicaoLinhas: the layout of the product-line picker, on the single-window base.
//
// Window "Linhas de Produtos", 323 x 324. Under the toolbar strip a row with the two buttons
// SpeedButton1 "Selecionar &Tudo" (120 x 50) and SpeedButton2 "&Ok" (70 x 50), flat, bold navy,
// picture above the caption; below them Panel2 with DBGrid1 filling the rest: titles, a row
// indicator, resizable columns, column and row lines, Tab between cells, several rows selectable.
// No behaviour here (TF_RExpedicaoLinhas has it).

#include "forms/TF_Single_Form5.h"

class QTableView;
class QToolButton;

namespace zarno::shipping {

class TCF_RExpedicaoLinhas : public forms::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TCF_RExpedicaoLinhas(QWidget* parent = nullptr);

    using forms::TF_Single_Form5::B_Sair;

    QWidget* ButtonPanel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QWidget* Panel2 = nullptr;
    QTableView* DBGrid1 = nullptr;
};

} // namespace zarno::shipping
