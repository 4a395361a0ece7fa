/*
 * Drives the Shipping Report window the way its user would, then runs it. run() routes the
 * window's messages and handler errors to the err stream. It checks and opens the outputs, logs
 * in, sets the session company and opens the window. It then sets the company, the criteria and
 * the options, and either explains the run or reports. report() gives ShippingRun a callback that
 * writes every output and commits it. m_handlerFailed is set by the ErrorGuard handler and read
 * after each batch of handler calls. m_exceptions is filled at most once by findExceptions and
 * read by the workbook sheet and reportExceptions.
 */
#include "ReportCommand.h"

#include "InterruptCleanup.h"
#include "ReportOutputs.h"
#include "forms/ReportWorkbook.h"
#include "forms/TNumEdit.h"
#include "forms/TypedSheet.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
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
#include "shipping/request/ExceptionsSummary.h"
#include "shipping/request/ExplainJson.h"
#include "shipping/request/ShippingExceptions.h"
#include "shipping/request/StatementTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

namespace zarno::tools {

using shipping::TF_RExpedicao;

namespace {

// A usage error found once the window is open (a company the list does not hold).
struct LateUsageError : UsageError
{
    using UsageError::UsageError;
};

// "\r\n" is replaced first so that a CR-LF pair becomes one break. For "a\r\nb" this gives "a\nb",
// where replacing '\r' first would give "a\n\nb".
QString asLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Ticks or unticks a box as a click would, running its click handler.
void setTicked(QCheckBox* box, bool ticked)
{
    // The box is clicked only when its state differs, because clicking a box that is already
    // ticked would untick it and run its handler for nothing.
    if (box->isChecked() != ticked)
        box->click();
}

void choose(shipping::RadioGroup* group, int index)
{
    // The button at `index` is clicked only when another one is chosen, so the group's click
    // handler runs only on a real change.
    if (group->itemIndex() != index)
        group->button(index)->click();
}

// A criterion as its user gives it: ticked (its click handler), its box filled and left (the exit
// handler of a numeric box), or unticked when not given.
void setCriterion(TF_RExpedicao& w, const shipping::CriterionRow& row,
                  const ReportCommandOptions::CriterionValue* value)
{
    // A criterion that is not given (value null) is only unticked. Its boxes keep what they held.
    const TF_RExpedicao::CriterionControls& c = w.controlsOf(row);
    setTicked(c.check, value != nullptr);
    if (!value)
        return;
    switch (row.input) {
    case shipping::CriterionInput::Number:
        // boxExit runs the numeric box's exit handler after the value is set, as leaving the box
        // would.
        c.number->setValue(value->number);
        w.boxExit(row);
        break;
    case shipping::CriterionInput::NumberAsText:
        c.number->setText(value->text); // the run reads the box's text
        w.boxExit(row);
        break;
    case shipping::CriterionInput::Text:
        c.text->setText(value->text);
        break;
    case shipping::CriterionInput::Dates:
        // Only the date parts are used. The options parser sets both ends of a Dates criterion at
        // midnight.
        c.from->setDate(value->start.date());
        c.to->setDate(value->end.date());
        break;
    case shipping::CriterionInput::DateTimes:
        c.from->setDateTime(value->start);
        c.to->setDateTime(value->end);
        break;
    }
}

// Maps each summary column's Shown kind to a cell format: Weight to three decimals, Date and
// DateTime to their formats, any other kind to General.
std::vector<forms::TypedSheet::Column> exceptionColumns()
{
    std::vector<forms::TypedSheet::Column> columns;
    using Shown = shipping::ExceptionsSummary::Shown;
    using Format = forms::WorkbookFile::CellFormat;
    for (const shipping::ExceptionsSummary::Column& column : shipping::ExceptionsSummary::columns()) {
        const Format format = column.shown == Shown::Weight     ? Format::ThreeDecimals
                              : column.shown == Shown::Date     ? Format::Date
                              : column.shown == Shown::DateTime ? Format::DateTime
                                                                : Format::General;
        columns.push_back({column.heading, column.width, format});
    }
    return columns;
}

} // namespace

ReportCommand::ReportCommand(const ReportCommandOptions& options, QTextStream& out, QTextStream& err)
    : m_options(options), m_out(out), m_err(err)
{}

ReportCommand::~ReportCommand()
{
    // Removes the presenter and the handler that run() installed, since both lambdas capture this
    // and must not outlive the command.
    ui::MessageBox::resetPresenter();
    ui::ErrorGuard::resetHandler();
}

void ReportCommand::writeError(const QString& text)
{
    // Flushed at once so that the text is out before a signal's _exit, which flushes no stream
    // buffer.
    m_err << asLines(text) << "\n";
    m_err.flush();
}

void ReportCommand::login()
{
    db::ParamList params;
    params.setValue(QStringLiteral("SERVER NAME"), m_options.database);
    params.setValue(QStringLiteral("USER NAME"), m_options.user);
    // With no password given, the parameter is left unset rather than set to an empty text.
    if (!m_options.password.isEmpty())
        params.setValue(QStringLiteral("PASSWORD"), m_options.password);
    // "Data_Base" is the name that every Query in this file opens by.
    m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
    m_database->setParams(params);
}

// The session's company, set as the host sets it before it opens the window (the database's
// current company: the window's company, the logo and the permissions follow it): --empresa when
// given and among the user's companies, else the user's only company.
void ReportCommand::setSessionCompany()
{
    db::Query companies(QStringLiteral("Data_Base"));
    // The company list comes from the window's own statement, so the check matches the companies
    // the window will offer.
    companies.setSql(shipping::StatementTexts::window(QStringLiteral("Q_Empresa")));
    companies.open();
    std::vector<double> codes;
    QStringList names;
    for (companies.first(); !companies.eof(); companies.next()) {
        // Codes are kept as doubles and compared exactly to --empresa. That works because
        // wholeNumber only accepts up to 15 digits, which a double holds exactly.
        codes.push_back(companies.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        names << companies.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    companies.close();
    const std::string listed = names.join(QStringLiteral("; ")).toStdString();
    double chosen = 0;
    // Given --empresa, the code must be listed. Without it, exactly one listed company is taken.
    // With none or with several the run stops. For example, companies 2 and 3 and no --empresa
    // give "give one of: Carnes Dois; Três Alimentos".
    if (m_options.empresa) {
        chosen = *m_options.empresa;
        if (std::find(codes.begin(), codes.end(), chosen) == codes.end())
            throw LateUsageError("--empresa: company " + QString::number(chosen).toStdString() +
                                 " is not in the company list" +
                                 (names.isEmpty() ? std::string(" (the user may see no company)")
                                                  : ": " + listed));
    } else if (codes.size() == 1) {
        chosen = codes.front();
    } else if (codes.empty()) {
        throw LateUsageError("--empresa: the user may see no company");
    } else {
        throw LateUsageError("--empresa: the user may see several companies, give one of: " + listed);
    }
    db::Query setCompany(QStringLiteral("Data_Base"));
    // The company is set on the server session before the window opens, so whatever the window
    // reads follows it.
    setCompany.setSql({QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;")});
    setCompany.paramByName(QStringLiteral("empresa")).setAsFloat(chosen);
    setCompany.execSQL();
}

void ReportCommand::chooseCompany(TF_RExpedicao& w)
{
    if (!m_options.empresa)
        return;
    // The window's lookup list is checked again, since rowOfKey returns a negative row for a key
    // it does not hold.
    if (w.DBLookupComboBox1->rowOfKey(*m_options.empresa) < 0)
        throw LateUsageError("--empresa: company " + QString::number(*m_options.empresa).toStdString() +
                             " is not in the company list");
    w.DBLookupComboBox1->setKeyValue(*m_options.empresa);
    // The close-up handler is called after the key is set, as a user closing the drop-down on that
    // company would cause.
    w.DBLookupComboBox1CloseUp(w.DBLookupComboBox1);
}

void ReportCommand::fillCriteria(TF_RExpedicao& w)
{
    // Rows go in window order, so the handlers run in the order a user meets the boxes. Every row
    // is either filled or unticked.
    for (const shipping::CriterionRow* row : shipping::CriteriaTable::windowOrder()) {
        const auto given = m_options.criteria.find(QLatin1String(row->key));
        setCriterion(w, *row, given == m_options.criteria.end() ? nullptr : &given->second);
    }
}

void ReportCommand::chooseTypeAndOptions(TF_RExpedicao& w)
{
    const ReportCommandOptions& o = m_options;
    // Index 1 of the type group is the synthetic report and 0 the analytic one. The break and the
    // column are touched only when given.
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
    // prepare runs the window's checks. No request means a check stopped the run, which exits with
    // 3.
    const auto request = shipping::ShippingRun::prepare(w, w.B_Visualiza);
    if (!request)
        return Stopped;
    m_out << QString::fromUtf8(shipping::ExplainJson::render(*request));
    file::StandardOutput::finish(m_out);
    return Done;
}

void ReportCommand::findExceptions(TF_RExpedicao& w)
{
    // Runs at most once. The output callback, the no-outputs path and the NoRows path all call it,
    // and any later call keeps the first result.
    if (!m_options.excecoes || m_exceptions)
        return;
    const shipping::ShippingCriteria criteria = shipping::ShippingRun::criteriaOf(w);
    m_exceptionChecks = shipping::ShippingExceptions::checksFor(criteria, m_options.validadeMinima);
    m_exceptions = shipping::ShippingExceptions::find(QStringLiteral("Data_Base"), criteria, m_exceptionChecks);
}

// The summary on standard output, and the exit code the exceptions make of the run's.
int ReportCommand::reportExceptions(int outcome)
{
    if (!m_options.excecoes || !m_exceptions)
        return outcome;
    m_out << shipping::ExceptionsSummary::text(*m_exceptions, m_exceptionChecks);
    file::StandardOutput::finish(m_out);
    // With --excecoes-falham and at least one exception, 5 replaces the outcome. For example,
    // NoRows with two exceptions gives 5, and with none it stays 1.
    return m_options.excecoesFalham && !m_exceptions->empty() ? ExceptionsFound : outcome;
}

int ReportCommand::report(TF_RExpedicao& w, ReportOutputs& outputs)
{
    const ReportCommandOptions& o = m_options;
    // With --excecoes and no output, only prepare's checks run before the exceptions' statement,
    // so the report statement is never opened.
    if (o.excecoes && !o.hasOutputs()) {
        if (!shipping::ShippingRun::prepare(w, w.B_Visualiza))
            return Stopped;
        findExceptions(w);
        return reportExceptions(Done);
    }
    const shipping::ShippingRun::ScopedOutput output(
        [this, &o, &outputs](TF_RExpedicao& window, const shipping::ReportRequest& request, bool) {
            findExceptions(window); // before the files: the workbook holds them
            auto prepared = shipping::ShippingRun::reportFor(window, request);
            // Every file to its temporary file first; the targets are replaced only when all
            // of them, and the printing, succeeded.
            if (file::OutputFile* pdf = outputs.pdf())
                report::PdfDevice::printTo(*prepared.report, *pdf);
            if (file::OutputFile* workbook = outputs.workbook()) {
                // The extra sheet is only added when exceptions were found. Otherwise
                // exceptionsSheet stays empty.
                forms::ReportWorkbook::MoreSheets exceptionsSheet;
                if (m_exceptions)
                    exceptionsSheet = [this](forms::WorkbookFile& book) {
                        forms::TypedSheet::write(book, shipping::ExceptionsSummary::kSheetName, exceptionColumns(),
                                                 shipping::ExceptionsSummary::table(*m_exceptions));
                    };
                forms::ReportWorkbook::write(*workbook, window.Q_Expedicao, *prepared.report,
                                             forms::ReportWorkbook::printedCriteria(*prepared.report),
                                             exceptionsSheet);
            }
            if (file::OutputFile* csv = outputs.csv())
                forms::ReportWorkbook::writeCsv(*csv, window.Q_Expedicao);
            if (o.print) {
                report::installReportDevices();
                prepared.report->setDeviceType(QStringLiteral("Printer"));
                prepared.report->setPrinterName(o.queue);
                prepared.report->print();
            }
            // Commit comes after every write and the printing, so a throw above leaves every
            // target as it was.
            outputs.commit();
        });
    // The print button is used for --print, and the preview button otherwise, so the run follows
    // the path the user's button would take.
    const auto outcome = shipping::ShippingRun::run(w, o.print ? w.B_Imprime : w.B_Visualiza);
    switch (outcome) {
    case shipping::ShippingRun::Outcome::Stopped:
        return Stopped;
    case shipping::ShippingRun::Outcome::NoRows:
        findExceptions(w); // items the report leaves out may be all there is
        return reportExceptions(NoRows);
    case shipping::ShippingRun::Outcome::Reported:
        return reportExceptions(Done);
    }
    // Reached only for an outcome value outside the three cases above.
    return Failed;
}

int ReportCommand::run()
{
    // Every message is answered with its first button, or Ok when it has none, so a question goes
    // on with its first choice without waiting.
    ui::MessageBox::setPresenter([this](const ui::MessageBox::Request& request) {
        writeError(request.text);
        return request.buttons.empty() ? ui::MessageBox::Button::Ok : request.buttons.front();
    });
    // Exceptions in the window's handlers are caught by ErrorGuard rather than thrown here. The
    // flag carries them to the checks after processEvents and after the controls are set.
    ui::ErrorGuard::setHandler([this](QObject*, const std::exception& error) {
        const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
        writeError(database ? QString::fromStdString(database->message()) : QString::fromUtf8(error.what()));
        m_handlerFailed = true;
    });
    // The handler is installed before the outputs are opened, so every temporary file they create
    // is removed on an interrupt.
    InterruptCleanup::install();
    ReportOutputs outputs(m_options);
    try {
        // Outputs are refused before login or any file is opened, with exit code 2.
        outputs.check(m_options.database);
    } catch (const OutputRefused& error) {
        writeError(QStringLiteral("expedicao-report: ") + QString::fromUtf8(error.what()));
        return Usage;
    }
    try {
        outputs.open();
        login();
        setSessionCompany();
        TF_RExpedicao window;
        window.show();
        // processEvents lets the window's start-up handlers run now. Any error they raise only
        // sets m_handlerFailed, hence the check that follows.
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
