#pragma once
// windowPrintState(): what the Shipping Report window shows now, as the print-time operations of
// ShippingLayouts read it: the company mode, the report type and break, the report-title box,
// the notes option and every criterion for the header's echo (box values and texts, their
// description labels, date boxes' texts with their ticks). A template over the window class, so
// that the layouts do not depend on the window's library; the window (or the run) constructs
//     ShippingLayouts layouts([&window] { return windowPrintState(window); }, services);
// and keeps it for the life of the window.

#include "ShippingLayouts.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace zarno::shipping {

template <typename Window> ShippingLayouts::WindowState windowPrintState(const Window& w)
{
    auto choice = [](const auto* box, const QLabel* description) {
        return CriteriaEcho::Choice{box->value(), box->text(), description->text()};
    };
    auto dates = [](const QCheckBox* ticked, const QDateTimeEdit* start, const QDateTimeEdit* end) {
        return CriteriaEcho::Dates{ticked->isChecked(), start->text(), end->text()};
    };
    ShippingLayouts::WindowState state;
    state.teamMode = w.isTeamMode();
    state.syntheticType = w.rgTipoImpressaoNovo->itemIndex() == 1;
    state.breakByOrder = w.rdgQuebra->itemIndex() == 1;
    state.reportTitle = w.EdtNomeRelatorio->text();
    state.notesTicked = w.CheckBox1->isChecked();
    CriteriaEcho& echo = state.echo;
    if (w.Q_Empresa.isActive() && !w.Q_Empresa.isEmpty())
        echo.empresa = w.Q_Empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    echo.regiao = choice(w.nEdit6, w.Label10);
    echo.romaneio = choice(w.nEdit1, w.Label1);
    echo.pedido = choice(w.nEdit2, w.Label2);
    echo.agente = choice(w.nEdit5, w.Label8);
    echo.cliente = choice(w.nEdit4, w.Label6);
    echo.produto = choice(w.nEdit3, w.Label3);
    echo.op = choice(w.nEdit7, w.Label12);
    echo.linhas = w.sEdit1->text();
    echo.caixa = w.sEdit4->text();
    echo.unidadeFabril = w.sEdit2->text();
    echo.producao = dates(w.cbProducao, w.AdrockDateTimeEdit1, w.AdrockDateTimeEdit2);
    echo.etiqueta = dates(w.CbEtiqueta, w.cxDateEtiquetaInicial, w.cxDateEtiquetaFinal);
    echo.movimento = dates(w.cbMovimento, w.AdrockDateTimeEdit3, w.AdrockDateTimeEdit4);
    echo.faturamento = dates(w.cbFaturamento, w.AdrockDateTimeEdit5, w.AdrockDateTimeEdit6);
    return state;
}

} // namespace zarno::shipping
