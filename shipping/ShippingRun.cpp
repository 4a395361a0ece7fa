/*
 * Carries out one report run of the Shipping Report window: it reads the criteria from the
 * window's controls, checks them, builds a request, opens the two queries and sends the report to
 * the current output. A file-scope pointer holds the innermost ScopedOutput's function. Without
 * one, defaultOutput() prints or previews through reportFor(), which reuses the per-window layouts
 * from layoutsOf(). run() calls prepare() first, and the report is produced only after Q_Expedicao
 * has rows and Q_ResumoAbate is open.
 */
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
#include "shipping/WindowPrintState.h"
#include "shipping/layouts/ShippingLayouts.h"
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

// The output of the innermost ScopedOutput alive, if any.
ShippingRun::Output*& currentOutput()
{
    // Null means defaultOutput() is used. ScopedOutput objects chain through this pointer, each
    // remembering the one before it.
    static ShippingRun::Output* current = nullptr;
    return current;
}

// Shows the failure's message and moves the focus; a silent stop then ends the action.
void report(TF_RExpedicao& w, const CriteriaFailure& failure)
{
    // The message comes first, then the focus moves. A failure that is not a silent stop returns
    // here and the caller goes on.
    ui::MessageBox::message(&w, failure.message);
    if (auto* target = w.findChild<QWidget*>(failure.focus))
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
        // Closing before rethrowing means a failed open never leaves the query half open for the
        // next run.
        query.close();
        throw;
    }
}

// Q_ExpedicaoAfterOpen: the weight column shows three decimals; the layouts carry that format on
// their PESO controls, so the query itself has nothing to change.
void Q_ExpedicaoAfterOpen(TF_RExpedicao&) {}

void defaultOutput(TF_RExpedicao& w, const ReportRequest& request, bool printer)
{
    ShippingRun::PreparedReport prepared = ShippingRun::reportFor(w, request);
    if (printer) {
        // Printer devices are installed before the device type is named, so the name "Printer" can
        // be found.
        report::installReportDevices();
        prepared.report->setDeviceType(QStringLiteral("Printer"));
        prepared.report->print();
        return;
    }
    prepared.report->setDeviceType(QStringLiteral("Screen"));
    // The preview is modal, and `prepared` stays in scope while it runs, so the pipelines it uses
    // outlive the preview.
    forms::TF_Preview preview(&w);
    preview.Execute(*prepared.report);
}

// The window's two layouts, made at its first run and kept until it goes, so that each logo is
// read once for the life of the window.
std::shared_ptr<ShippingLayouts> layoutsOf(TF_RExpedicao& w)
{
    // Keyed by window address. The entry is erased when the window is destroyed, so a later window
    // at the same address gets new layouts.
    static std::unordered_map<const TF_RExpedicao*, std::shared_ptr<ShippingLayouts>> layouts;
    auto& held = layouts[&w];
    if (!held) {
        // The print state is read through the window each time the layouts ask for it, not taken
        // once here.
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
    // With no company chosen, the null key converts to 0.
    c.empresa = w.DBLookupComboBox1->keyValue().toDouble();
    c.teamMode = w.isTeamMode();
    c.synthetic = w.rgTipoImpressaoNovo->itemIndex() == 1;
    c.quebra = w.rdgQuebra->itemIndex();
    c.rastreabilidade = w.cbCodRastreabilidade->isChecked();
    c.observacoes = w.CheckBox1->isChecked();
    // Each criterion row is read according to its input kind: a number, a number's or text box's
    // text, a date range or a date-time range, paired with its tick box.
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const TCF_RExpedicao::CriterionControls& controls = w.controlsOf(row);
        const QString key = QLatin1String(row.key);
        const bool ticked = controls.check->isChecked();
        switch (row.input) {
        case CriterionInput::Number:
            c.number(key) = {ticked, controls.number->value()};
            break;
        case CriterionInput::NumberAsText:
            c.text(key) = {ticked, controls.number->text()};
            break;
        case CriterionInput::Text:
            c.text(key) = {ticked, controls.text->text()};
            break;
        case CriterionInput::Dates:
            c.dates(key) = {ticked, controls.from->date(), controls.to->date()};
            break;
        case CriterionInput::DateTimes:
            c.dateTimes(key) = {ticked, controls.from->dateTime(), controls.to->dateTime()};
            break;
        }
    }
    return c;
}

std::optional<ReportRequest> ShippingRun::prepare(TF_RExpedicao& w, QObject* sender)
{
    // The run is the company's the list shows: with none shown there is nothing to report on.
    w.requireCompany();
    // A first-check failure that is a silent stop throws from report() and never reaches the
    // return below.
    const ShippingCriteria criteria = criteriaOf(w);
    if (const auto failure = CriteriaCheck::beforeShippedItems(criteria)) {
        report(w, *failure);
        return std::nullopt;
    }
    if (CriteriaCheck::needsShippedItemsCheck(criteria))
        w.VerificaItensExpedidos(criteria.number(QStringLiteral("romaneio")).value,
                                 criteria.number(QStringLiteral("pedido")).value);
    // When this failure is not a silent stop, report() returns and the run goes on.
    if (const auto failure = CriteriaCheck::lineList(criteria))
        report(w, *failure);
    w.rgTipoImpressaoNovoClick(sender);
    // The criteria are read again after the type's handler, so the changes it makes to the
    // controls reach the request.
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
    // The column option's caption is passed to the layouts as the chosen column.
    prepared.layouts->cxColunaPropertiesChange(w.cxColuna->button(w.cxColuna->itemIndex())->text());
    const bool synthetic = request.layout == ReportLayout::Sintetico;
    // The report points into the shared layouts. The pipelines it is given belong to `prepared`,
    // so the report may be used only while `prepared` lives.
    prepared.report = synthetic ? &prepared.layouts->ppSintetico() : &prepared.layouts->ppAnalitico();
    prepared.report->setDocumentTitle(w.EdtNomeRelatorio->text()); // the PDF's title, the print job's name
    prepared.rows = std::make_unique<report::QueryPipeline>(&w.Q_Expedicao);
    prepared.lots = std::make_unique<report::QueryPipeline>(&w.Q_ResumoAbate);
    prepared.report->setPipeline(prepared.rows.get());
    // The lot pipeline is attached to the subreport that belongs to the chosen layout:
    // ppSubReport2 for the synthetic layout, ppSubReport1 for the analytic one.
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
    // Only B_Imprime prints; any other sender previews.
    const bool printer = sender == w.B_Imprime;
    // Q_ResumoAbate is open at this point, so either output finds both queries ready.
    if (Output* output = currentOutput())
        (*output)(w, *request, printer);
    else
        defaultOutput(w, *request, printer);
    return Outcome::Reported;
}

ShippingRun::ScopedOutput::ScopedOutput(Output output)
    : m_output(std::move(output)), m_previous(currentOutput())
{
    // ScopedOutput objects must end in reverse order of creation. Stack objects do, and so the
    // previous output is restored correctly.
    currentOutput() = &m_output;
}

ShippingRun::ScopedOutput::~ScopedOutput()
{
    currentOutput() = m_previous;
}

} // namespace zarno::shipping
