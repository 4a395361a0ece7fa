/*
 * Builds the product-line picker: a fixed-height strip with two buttons above a grid that fills
 * the rest of the window. A vertical layout places them both below the toolbar strip's height, so
 * the strip stays uncovered. The grid selects whole rows, allows several rows at once and cannot
 * be edited.
 */
#include "TCF_RExpedicaoLinhas.h"

#include "forms/ToolBarStrip.h"
#include "platform/ui/Look.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarno::shipping {

namespace {

constexpr int ButtonHeight = 50;
// Leaves 2 px above and below the 50 px buttons.
constexpr int ButtonPanelHeight = ButtonHeight + 4;

} // namespace

TCF_RExpedicaoLinhas::TCF_RExpedicaoLinhas(QWidget* parent) : forms::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_RExpedicaoLinhas"));
    setWindowTitle(QStringLiteral("Linhas de Produtos"));
    resize(323, 324);

    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    SpeedButton1 = ui::Look::makeToolButton(ButtonPanel, QStringLiteral("SpeedButton1"),
                                            QStringLiteral("Selecionar &Tudo"), QString(),
                                            QSize(120, ButtonHeight), QStyle::SP_DialogYesButton);
    SpeedButton1->setIconSize(QSize(20, 20));
    SpeedButton1->move(2, 2);
    SpeedButton2 =
        ui::Look::makeToolButton(ButtonPanel, QStringLiteral("SpeedButton2"), QStringLiteral("&Ok"),
                                 QString(), QSize(70, ButtonHeight), QStyle::SP_DialogOkButton);
    SpeedButton2->setIconSize(QSize(20, 20));
    // Sits 2 px after the first button, which is 120 px wide.
    SpeedButton2->move(2 + 120 + 2, 2);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* gridLayout = new QVBoxLayout(Panel2);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Whole-row, multi-row selection with editing turned off, so the grid is only used to pick
    // rows.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setMinimumWidth(12);
    gridLayout->addWidget(DBGrid1);

    auto* layout = new QVBoxLayout(this);
    // The top margin equals the toolbar strip's height, which keeps the strip visible above the
    // buttons.
    layout->setContentsMargins(0, forms::ToolBarStrip::Height, 0, 0);
    layout->setSpacing(0);
    ButtonPanel->setFixedHeight(ButtonPanelHeight);
    layout->addWidget(ButtonPanel);
    // Stretch 1 lets the grid's panel take all the height left below the fixed 54 px button strip.
    layout->addWidget(Panel2, 1);
}

} // namespace zarno::shipping
