#include "ShippingRun.h"

#include "TF_RExpedicao.h"
#include "data/U_ZARNO.h"
#include "forms/TF_Preview.h"
#include "forms/TNumEdit.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "shipping/DBLookupComboBox.h"
#include "shipping/RadioGroup.h"
#include "shipping/layouts/ShippingLayouts.h"
#include "shipping/layouts/WindowPrintState.h"
#include "shipping/request/CriteriaCheck.h"
#include "shipping/request/ObservacoesRomaneio.h"
#include "shipping/request/ReportRequestBuilder.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <unordered_map>

namespace zarno::shipping {

const QString ShippingRun::kNoRows =
    QStringLiteral("Não há nada para Imprimir ou Usuário sem permissões!\rPor favor verifique se seu usuário "
                   "pode visualizar "
                   "todas as regiões de venda ou se tem permissão em pelo menos uma!");

namespace {

ShippingRun::Output& output()
{
    static ShippingRun::Output current;
    return current;
}

QWidget* focusTarget(TF_RExpedicao& w, CriteriaControl control)
{
    switch (control) {
    case CriteriaControl::cbRomaneio:
        return w.cbRomaneio;
    case CriteriaControl::AdrockDateTimeEdit1:
        return w.AdrockDateTimeEdit1;
    case CriteriaControl::cxDateEtiquetaInicial:
        return w.cxDateEtiquetaInicial;
    case CriteriaControl::AdrockDateTimeEdit3:
        return w.AdrockDateTimeEdit3;
    case CriteriaControl::AdrockDateTimeEdit5:
        return w.AdrockDateTimeEdit5;
    case CriteriaControl::cbOp:
        return w.cbOp;
    case CriteriaControl::sEdit1:
        return w.sEdit1;
    }
    return nullptr;
}

// Shows the failure's message and moves the focus; a silent stop then ends the action.
void report(TF_RExpedicao& w, const CriteriaFailure& failure)
{
    ui::MessageBox::message(&w, failure.message);
    if (QWidget* target = focusTarget(w, failure.focus))
        target->setFocus();
    if (failure.silentStop)
        ui::abortSilently();
}

// Opens `query`; on failure it is left closed and the error goes on.
void openOrClose(db::Query& query)
{
    try {
        query.open();
    } catch (...) {
        query.close();
        throw;
    }
}

template <typename Box> Criterion<double> numberOf(const QCheckBox* tick, const Box* box)
{
    return {tick->isChecked(), box->value()};
}

Criterion<QString> textOf(const QCheckBox* tick, const QLineEdit* box)
{
    return {tick->isChecked(), box->text()};
}

CriterionRange<QDate> datesOf(const QCheckBox* tick, const QDateTimeEdit* start, const QDateTimeEdit* end)
{
    return {tick->isChecked(), start->date(), end->date()};
}

// Q_ExpedicaoAfterOpen: the weight column shows three decimals; the layouts carry that format on
// their PESO controls, so the query itself has nothing to change.
void Q_ExpedicaoAfterOpen(TF_RExpedicao&) {}

void defaultOutput(TF_RExpedicao& w, const ReportRequest& request, bool printer)
{
    ShippingRun::PreparedReport prepared = ShippingRun::reportFor(w, request);
    if (printer) {
        report::installReportDevices();
        prepared.report->setDeviceType(QStringLiteral("Printer"));
        prepared.report->print();
        return;
    }
    prepared.report->setDeviceType(QStringLiteral("Screen"));
    forms::TF_Preview preview(&w);
    preview.Execute(*prepared.report);
}

// The window's two layouts, made at its first run and kept until it goes, so that each logo is
// read once for the life of the window.
std::shared_ptr<ShippingLayouts> layoutsOf(TF_RExpedicao& w)
{
    static std::unordered_map<const TF_RExpedicao*, std::shared_ptr<ShippingLayouts>> layouts;
    auto& held = layouts[&w];
    if (!held) {
        held = std::make_shared<ShippingLayouts>([&w] { return windowPrintState(w); },
                                                 ShippingLayouts::Services{UsuarioAtual, LogotipoEmpresa});
        QObject::connect(&w, &QObject::destroyed, [key = &w] { layouts.erase(key); });
    }
    return held;
}

} // namespace

ShippingRun::PreparedReport::PreparedReport() = default;
ShippingRun::PreparedReport::PreparedReport(PreparedReport&&) noexcept = default;
ShippingRun::PreparedReport::~PreparedReport() = default;

ShippingCriteria ShippingRun::criteriaOf(const TF_RExpedicao& w)
{
    ShippingCriteria c;
    c.empresa = w.DBLookupComboBox1->keyValue().toDouble();
    c.teamMode = w.isTeamMode();
    c.synthetic = w.rgTipoImpressaoNovo->itemIndex() == 1;
    c.quebra = w.rdgQuebra->itemIndex();
    c.rastreabilidade = w.cbCodRastreabilidade->isChecked();
    c.observacoes = w.CheckBox1->isChecked();
    c.regiao = numberOf(w.cbRegiao, w.nEdit6);
    c.romaneio = numberOf(w.cbRomaneio, w.nEdit1);
    c.pedido = numberOf(w.cbPedido, w.nEdit2);
    c.agente = numberOf(w.cbAgente, w.nEdit5);
    c.cliente = numberOf(w.cbCliente, w.nEdit4);
    c.produto = numberOf(w.cbProduto, w.nEdit3);
    c.linhas = textOf(w.cbLinhas, w.sEdit1);
    c.caixa = textOf(w.cbCaixa, w.sEdit4);
    c.op = {w.cbOp->isChecked(), w.nEdit7->text()};
    c.producao = datesOf(w.cbProducao, w.AdrockDateTimeEdit1, w.AdrockDateTimeEdit2);
    c.etiqueta = datesOf(w.CbEtiqueta, w.cxDateEtiquetaInicial, w.cxDateEtiquetaFinal);
    c.movimento = {w.cbMovimento->isChecked(), w.AdrockDateTimeEdit3->dateTime(),
                   w.AdrockDateTimeEdit4->dateTime()};
    c.faturamento = datesOf(w.cbFaturamento, w.AdrockDateTimeEdit5, w.AdrockDateTimeEdit6);
    c.unidadeFabril = textOf(w.cbUnidadeFabril, w.sEdit2);
    return c;
}

std::optional<ReportRequest> ShippingRun::prepare(TF_RExpedicao& w, QObject* sender)
{
    const ShippingCriteria criteria = criteriaOf(w);
    if (const auto failure = CriteriaCheck::beforeShippedItems(criteria)) {
        report(w, *failure);
        return std::nullopt;
    }
    if (CriteriaCheck::needsShippedItemsCheck(criteria))
        w.VerificaItensExpedidos(criteria.romaneio.value, criteria.pedido.value);
    if (const auto failure = CriteriaCheck::lineList(criteria))
        report(w, *failure);
    w.rgTipoImpressaoNovoClick(sender);
    return ReportRequestBuilder::build(criteriaOf(w), ObservacoesRomaneio);
}

void ShippingRun::AbreResumoAbate(TF_RExpedicao& w, const ReportRequest& request)
{
    request.summary.applyTo(w.Q_ResumoAbate);
    openOrClose(w.Q_ResumoAbate);
}

ShippingRun::PreparedReport ShippingRun::reportFor(TF_RExpedicao& w, const ReportRequest& request)
{
    PreparedReport prepared;
    prepared.layouts = layoutsOf(w);
    prepared.layouts->applySettings(request.layoutSettings);
    prepared.layouts->cxColunaPropertiesChange(w.cxColuna->button(w.cxColuna->itemIndex())->text());
    const bool synthetic = request.layout == ReportLayout::Sintetico;
    prepared.report = synthetic ? &prepared.layouts->ppSintetico() : &prepared.layouts->ppAnalitico();
    prepared.report->setDocumentTitle(w.EdtNomeRelatorio->text()); // the PDF's title, the print job's name
    prepared.rows = std::make_unique<report::QueryPipeline>(&w.Q_Expedicao);
    prepared.lots = std::make_unique<report::QueryPipeline>(&w.Q_ResumoAbate);
    prepared.report->setPipeline(prepared.rows.get());
    prepared.report
        ->controlByName(synthetic ? QStringLiteral("ppSubReport2") : QStringLiteral("ppSubReport1"))
        .childReport()
        ->setPipeline(prepared.lots.get());
    return prepared;
}

ShippingRun::Outcome ShippingRun::run(TF_RExpedicao& w, QObject* sender)
{
    const std::optional<ReportRequest> request = prepare(w, sender);
    if (!request)
        return Outcome::Stopped;
    request->report.applyTo(w.Q_Expedicao);
    openOrClose(w.Q_Expedicao);
    Q_ExpedicaoAfterOpen(w);
    if (w.Q_Expedicao.isEmpty()) {
        ui::MessageBox::message(&w, kNoRows);
        return Outcome::NoRows;
    }
    AbreResumoAbate(w, *request);
    const bool printer = sender == w.B_Imprime;
    if (output())
        output()(w, *request, printer);
    else
        defaultOutput(w, *request, printer);
    return Outcome::Reported;
}

void ShippingRun::setOutput(Output out)
{
    output() = std::move(out);
}

void ShippingRun::resetOutput()
{
    output() = nullptr;
}

} // namespace zarno::shipping
