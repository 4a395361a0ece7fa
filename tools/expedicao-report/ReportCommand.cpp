#include "ReportCommand.h"

#include "InterruptCleanup.h"
#include "ReportOutputs.h"
#include "forms/ReportWorkbook.h"
#include "forms/TNumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/file/OutputFile.h"
#include "platform/file/StandardOutput.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "shipping/DBLookupComboBox.h"
#include "shipping/RadioGroup.h"
#include "shipping/ShippingRun.h"
#include "shipping/TF_RExpedicao.h"
#include "shipping/request/ExplainJson.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace zarno::tools {

using shipping::TF_RExpedicao;

namespace {

// A usage error found once the window is open (a company the list does not hold).
struct LateUsageError : UsageError
{
    using UsageError::UsageError;
};

QString asLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Ticks or unticks a box as a click would, running its click handler.
void setTicked(QCheckBox* box, bool ticked)
{
    if (box->isChecked() != ticked)
        box->click();
}

void choose(shipping::RadioGroup* group, int index)
{
    if (group->itemIndex() != index)
        group->button(index)->click();
}

using ExitHandler = void (TF_RExpedicao::*)(QObject*);

void setNumber(TF_RExpedicao& w, QCheckBox* tick, forms::TNumEdit* box, ExitHandler exit,
               const std::optional<double>& value)
{
    setTicked(tick, value.has_value());
    if (!value)
        return;
    box->setValue(*value);
    (w.*exit)(box);
}

void setText(QCheckBox* tick, QLineEdit* box, const std::optional<QString>& value)
{
    setTicked(tick, value.has_value());
    if (value)
        box->setText(*value);
}

void setDates(QCheckBox* tick, QDateTimeEdit* start, QDateTimeEdit* end,
              const std::optional<std::pair<QDate, QDate>>& range)
{
    setTicked(tick, range.has_value());
    if (!range)
        return;
    start->setDate(range->first);
    end->setDate(range->second);
}

} // namespace

ReportCommand::ReportCommand(const ReportCommandOptions& options, QTextStream& out, QTextStream& err)
    : m_options(options), m_out(out), m_err(err)
{}

ReportCommand::~ReportCommand()
{
    ui::MessageBox::resetPresenter();
    ui::ErrorGuard::resetHandler();
}

void ReportCommand::writeError(const QString& text)
{
    m_err << asLines(text) << "\n";
    m_err.flush();
}

void ReportCommand::login()
{
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), m_options.database);
    params.setValue(QStringLiteral("USER NAME"), m_options.user);
    if (!m_options.password.isEmpty())
        params.setValue(QStringLiteral("PASSWORD"), m_options.password);
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
    m_database->setParams(params);
}

void ReportCommand::chooseCompany(TF_RExpedicao& w)
{
    if (!m_options.empresa)
        return;
    if (w.DBLookupComboBox1->rowOfKey(*m_options.empresa) < 0)
        throw LateUsageError("--empresa: company " + QString::number(*m_options.empresa).toStdString() +
                             " is not in the company list");
    w.DBLookupComboBox1->setKeyValue(*m_options.empresa);
    w.DBLookupComboBox1CloseUp(w.DBLookupComboBox1);
}

void ReportCommand::fillCriteria(TF_RExpedicao& w)
{
    const ReportCommandOptions& o = m_options;
    setNumber(w, w.cbRegiao, w.nEdit6, &TF_RExpedicao::nEdit6Exit, o.regiao);
    setNumber(w, w.cbRomaneio, w.nEdit1, &TF_RExpedicao::nEdit1Exit, o.romaneio);
    setNumber(w, w.cbPedido, w.nEdit2, &TF_RExpedicao::nEdit2Exit, o.pedido);
    setNumber(w, w.cbAgente, w.nEdit5, &TF_RExpedicao::nEdit5Exit, o.agente);
    setNumber(w, w.cbCliente, w.nEdit4, &TF_RExpedicao::nEdit4Exit, o.cliente);
    setNumber(w, w.cbProduto, w.nEdit3, &TF_RExpedicao::nEdit3Exit, o.produto);
    setText(w.cbLinhas, w.sEdit1, o.linhas);
    setText(w.cbCaixa, w.sEdit4, o.caixa);
    setTicked(w.cbOp, o.op.has_value());
    if (o.op) {
        w.nEdit7->setText(*o.op); // the run reads the box's text
        w.nEdit7Exit(w.nEdit7);
    }
    setDates(w.cbProducao, w.AdrockDateTimeEdit1, w.AdrockDateTimeEdit2, o.producao);
    setDates(w.CbEtiqueta, w.cxDateEtiquetaInicial, w.cxDateEtiquetaFinal, o.etiqueta);
    setTicked(w.cbMovimento, o.movimento.has_value());
    if (o.movimento) {
        w.AdrockDateTimeEdit3->setDateTime(o.movimento->first);
        w.AdrockDateTimeEdit4->setDateTime(o.movimento->second);
    }
    setDates(w.cbFaturamento, w.AdrockDateTimeEdit5, w.AdrockDateTimeEdit6, o.faturamento);
    setText(w.cbUnidadeFabril, w.sEdit2, o.unid);
}

void ReportCommand::chooseTypeAndOptions(TF_RExpedicao& w)
{
    const ReportCommandOptions& o = m_options;
    choose(w.rgTipoImpressaoNovo, o.sintetico ? 1 : 0);
    if (o.quebra)
        choose(w.rdgQuebra, *o.quebra);
    setTicked(w.cbCodRastreabilidade, o.rastreabilidade);
    setTicked(w.CheckBox1, o.observacao);
    if (o.coluna)
        choose(w.cxColuna, *o.coluna);
    if (o.titulo)
        w.EdtNomeRelatorio->setText(*o.titulo); // last: a type change rewrites the title
}

int ReportCommand::explain(TF_RExpedicao& w)
{
    const auto request = shipping::ShippingRun::prepare(w, w.B_Visualiza);
    if (!request)
        return Stopped;
    m_out << QString::fromUtf8(shipping::ExplainJson::render(*request));
    file::StandardOutput::finish(m_out);
    return Done;
}

int ReportCommand::report(TF_RExpedicao& w, ReportOutputs& outputs)
{
    const ReportCommandOptions& o = m_options;
    shipping::ShippingRun::setOutput(
        [&o, &outputs](TF_RExpedicao& window, const shipping::ReportRequest& request, bool) {
            auto prepared = shipping::ShippingRun::reportFor(window, request);
            // Every file to its temporary file first; the targets are replaced only when all
            // of them, and the printing, succeeded.
            if (file::OutputFile* pdf = outputs.pdf())
                report::PdfDevice::printTo(*prepared.report, *pdf);
            if (file::OutputFile* workbook = outputs.workbook())
                forms::ReportWorkbook::write(*workbook, window.Q_Expedicao, *prepared.report,
                                             forms::ReportWorkbook::printedCriteria(*prepared.report));
            if (file::OutputFile* csv = outputs.csv())
                forms::ReportWorkbook::writeCsv(*csv, window.Q_Expedicao);
            if (o.print) {
                report::installReportDevices();
                prepared.report->setDeviceType(QStringLiteral("Printer"));
                prepared.report->setPrinterName(o.queue);
                prepared.report->print();
            }
            outputs.commit();
        });
    const auto outcome = shipping::ShippingRun::run(w, o.print ? w.B_Imprime : w.B_Visualiza);
    shipping::ShippingRun::resetOutput();
    switch (outcome) {
    case shipping::ShippingRun::Outcome::Stopped:
        return Stopped;
    case shipping::ShippingRun::Outcome::NoRows:
        return NoRows;
    case shipping::ShippingRun::Outcome::Reported:
        return Done;
    }
    return Failed;
}

int ReportCommand::run()
{
    ui::MessageBox::setPresenter([this](const ui::MessageBox::Request& request) {
        writeError(request.text);
        return request.buttons.empty() ? ui::MessageBox::Button::Ok : request.buttons.front();
    });
    ui::ErrorGuard::setHandler([this](QObject*, const std::exception& error) {
        const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
        writeError(database ? QString::fromStdString(database->message()) : QString::fromUtf8(error.what()));
        m_handlerFailed = true;
    });
    InterruptCleanup::install();
    ReportOutputs outputs(m_options);
    try {
        outputs.check(m_options.database);
    } catch (const OutputRefused& error) {
        writeError(QStringLiteral("expedicao-report: ") + QString::fromUtf8(error.what()));
        return Usage;
    }
    try {
        outputs.open();
        login();
        TF_RExpedicao window;
        window.show();
        QApplication::processEvents();
        if (m_handlerFailed)
            return Failed;
        chooseCompany(window);
        fillCriteria(window);
        chooseTypeAndOptions(window);
        if (m_handlerFailed)
            return Failed;
        return m_options.explain ? explain(window) : report(window, outputs);
    } catch (const ui::SilentAbort&) {
        return Stopped;
    } catch (const LateUsageError& error) {
        writeError(QStringLiteral("expedicao-report: ") + QString::fromUtf8(error.what()));
        return Usage;
    } catch (const db::DatabaseError& error) {
        writeError(QString::fromStdString(error.message()));
        return Failed;
    } catch (const std::exception& error) {
        writeError(QString::fromUtf8(error.what()));
        return Failed;
    }
}

} // namespace zarno::tools
