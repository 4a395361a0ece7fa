/*
 * Copies the Shipping Report window's current controls into a WindowState snapshot, which
 * ShippingLayouts reads while printing.
 */
#include "WindowPrintState.h"

#include "RadioGroup.h"
#include "TF_RExpedicao.h"
#include "forms/TNumEdit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace zarno::shipping {

ShippingLayouts::WindowState windowPrintState(const TF_RExpedicao& w)
{
    ShippingLayouts::WindowState state;
    state.teamMode = w.isTeamMode();
    // In each radio group, index 1 means the synthetic type or the break by order; any other index
    // reads as analytic or as breaking by line.
    state.syntheticType = w.rgTipoImpressaoNovo->itemIndex() == 1;
    state.breakByOrder = w.rdgQuebra->itemIndex() == 1;
    state.reportTitle = w.EdtNomeRelatorio->text();
    state.notesTicked = w.CheckBox1->isChecked();
    CriteriaEcho& echo = state.echo;
    // The company name is read only from an open, non-empty Q_Empresa; with no company listed, the
    // echo keeps an empty name.
    if (w.Q_Empresa.isActive() && !w.Q_Empresa.isEmpty())
        echo.empresa = w.Q_Empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const TCF_RExpedicao::CriterionControls& c = w.controlsOf(row);
        const QString key = QLatin1String(row.key);
        // The row's controls decide its kind, checked in this order: a numeric box, then a text
        // box, then a date pair. A row with none of these is not recorded and echoes as an empty
        // box.
        if (c.number)
            echo.choice(key) = {c.number->value(), c.number->text(),
                                c.description ? c.description->text() : QString()};
        else if (c.text)
            echo.text(key) = c.text->text();
        else if (c.from)
            echo.dates(key) = {c.check->isChecked(), c.from->text(), c.to->text()};
    }
    return state;
}

} // namespace zarno::shipping
