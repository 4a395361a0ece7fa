/*
 * Gives the Shipping Report window its behaviour on top of the layout class. Every criterion row's
 * check box, number box and search button is wired to shared handlers chosen by table row. The
 * named handlers just look up their row by key and call the same code. Showing the window resets
 * the inputs and reads the company list, the user's region permission and the company's
 * order-entry filter. That filter sets the state the other handlers share: region or team mode.
 * The report-type choice picks the base statement that the report run then reads, through
 * ShippingRun.
 */
#include "TF_RExpedicao.h"

#include "DBLookupComboBox.h"
#include "RadioGroup.h"
#include "ShippingRun.h"
#include "TF_RExpedicaoLinhas.h"
#include "data/U_ZARNO.h"
#include "forms/TNumEdit.h"
#include "lookup/LookupDialogs.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "shipping/request/ReportRequestBuilder.h"
#include "shipping/request/StatementTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace zarno::shipping {

namespace {

// Connection name used by every query in this window.
const QString kDatabaseName = QStringLiteral("Data_Base");
// Region mode. Any other filter value means team mode, as isTeamMode shows.
const QString kRegionMode = QStringLiteral("R");
// Client heights used for the analytic and synthetic report types.
constexpr int AnalyticHeight = 630;
constexpr int SyntheticHeight = 672;
constexpr int BottomPanelExtra = 35;

QColor windowColour()
{
    return Qt::white;
}

QColor menuColour()
{
    return QColor(0xF0, 0xF0, 0xF0);
}

// Enabled inputs get a white background; disabled ones get light grey.
void paintInput(QWidget* input, bool enabled)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, enabled ? windowColour() : menuColour());
    input->setPalette(palette);
    input->setEnabled(enabled);
}

// A box's value written into a statement: digits, a sign and at most a decimal point.
QString plainNumber(double value)
{
    // NaN or infinity is written as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole numbers go through an integer, so 1234567 is written as "1234567" rather than in the
    // 6-digit 'g' form.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    // Other values keep 15 significant digits; 12.5 is written as "12.5".
    return QString::number(value, 'g', 15);
}

} // namespace

// Only the company and permission queries get their SQL here.
TF_RExpedicao::TF_RExpedicao(QWidget* parent)
    : TCF_RExpedicao(parent), Q_Empresa(kDatabaseName), Q_Permissao(kDatabaseName),
      Q_Expedicao(kDatabaseName), Q_ResumoAbate(kDatabaseName)
{
    Q_Empresa.setSql(StatementTexts::window(QStringLiteral("Q_Empresa")));
    Q_Permissao.setSql(StatementTexts::window(QStringLiteral("Q_Permissao")));
    connectHandlers();
}

TF_RExpedicao::~TF_RExpedicao() = default;

void TF_RExpedicao::connectHandlers()
{
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const CriterionControls& controls = controlsOf(row);
        const CriterionRow* criterion = &row;
        // toggled also fires when code calls setChecked, so unticking a row from
        // rgTipoImpressaoNovoClick runs criterionClick as well.
        connect(controls.check, &QCheckBox::toggled, this,
                ui::guarded(this, [this, criterion] { criterionClick(*criterion); }));
        // Only rows with a number box get the exit handler, which checks shipped items and fills
        // the description.
        if (controls.number)
            connect(controls.number, &forms::TNumEdit::exited, this,
                    ui::guarded(this, [this, criterion] { boxExit(*criterion); }));
        if (controls.button) {
            connect(controls.button, &QAbstractButton::clicked, this,
                    ui::guarded(this, [this, criterion] { searchClick(*criterion); }));
            // F3 in the box presses its search button.
            for (QWidget* input : controls.inputs)
                input->installEventFilter(this);
        }
    }

    // Closing the list reloads the filter from Q_Empresa's current row. companyChanged covers
    // changes made without opening the list.
    connect(DBLookupComboBox1, &DBLookupComboBox::closeUp, this,
            ui::guarded(this, [this] { DBLookupComboBox1CloseUp(DBLookupComboBox1); }));
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, [this] { companyChanged(); }));

    connect(rgTipoImpressaoNovo, &RadioGroup::changed, this,
            ui::guarded(this, [this] { cxRadioGroup1PropertiesChange(rgTipoImpressaoNovo); }));
    connect(rgTipoImpressaoNovo, &RadioGroup::clicked, this,
            ui::guarded(this, [this] { rgTipoImpressaoNovoClick(rgTipoImpressaoNovo); }));
    connect(rdgQuebra, &RadioGroup::clicked, this,
            ui::guarded(this, [this] { rgTipoImpressaoNovoClick(rdgQuebra); }));

    // The passed callback forwards the sender to B_ImprimeClick, which hands the whole window to
    // ShippingRun.
    bindVisualiza([this](QObject* sender) { B_ImprimeClick(sender); });
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TF_RExpedicao::FormShow()
{
    TCF_RExpedicao::FormShow();
    // The controls' starting state and geometry first: a database error in the steps below ends
    // the showing, and the window must not be left half set.
    setStartingState();

    // Closing and then opening again re-reads the companies each time the window is shown.
    Q_Empresa.close();
    Q_Empresa.open();
    listCompanies();
    Q_Permissao.close();
    Q_Permissao.open();
    // Read to the end at once: no cursor stays open on the database while the window is shown.
    Q_Permissao.recordCount();

    // The filter is loaded first. The key is then set with signals blocked, so companyChanged does
    // not load the filter a second time. Because the signal is blocked, locateCompany is called by
    // hand.
    CarregaFiltroDigitacaoPedido(EmpresaAtual().toDouble());
    const QVariant company = EmpresaAtual();
    {
        // The filter of this company was read just above.
        const QSignalBlocker quiet(DBLookupComboBox1);
        DBLookupComboBox1->setKeyValue(company);
    }
    locateCompany(company);
}

void TF_RExpedicao::setStartingState()
{
    // Every date box starts at midnight today.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (QDateTimeEdit* box :
         {AdrockDateTimeEdit1, AdrockDateTimeEdit2, AdrockDateTimeEdit3, AdrockDateTimeEdit4,
          AdrockDateTimeEdit5, AdrockDateTimeEdit6, cxDateEtiquetaInicial, cxDateEtiquetaFinal})
        box->setDateTime(today);

    // The boxes of unticked rows are greyed and emptied before the first showing.
    HabilitaFiltros();

    const int type = rgTipoImpressaoNovo->itemIndex();
    EdtNomeRelatorio->setText(titleFor(type));
    const bool synthetic = type == 1;
    rdgQuebra->setVisible(synthetic);
    if (synthetic) {
        // The panel loses the break group's height when synthetic. In analytic mode it becomes 42
        // + 35 = 77 px, the design height.
        setBottomPanelHeight(pnlBottom->height() - rdgQuebra->height());
        setClientHeight(SyntheticHeight);
    } else {
        setBottomPanelHeight(rdgQuebra->height() + BottomPanelExtra);
        setClientHeight(AnalyticHeight);
    }
}

void TF_RExpedicao::listCompanies()
{
    // Keys and texts are added in Q_Empresa's row order, so a list row number is also a query row
    // number. locateCompany depends on this.
    std::vector<QVariant> keys;
    QStringList texts;
    for (Q_Empresa.first(); !Q_Empresa.eof(); Q_Empresa.next()) {
        keys.push_back(Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asVariant());
        texts << Q_Empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    DBLookupComboBox1->setRows(keys, texts);
    // Returns to the first row after the walk has reached the end.
    Q_Empresa.first();
}

void TF_RExpedicao::companyChanged()
{
    const QVariant key = DBLookupComboBox1->keyValue();
    locateCompany(key);
    // The list changes by the wheel and the arrow keys too, without being opened: whatever
    // changed it, the region/team mode is the chosen company's.
    if (!key.isNull() && key.isValid())
        CarregaFiltroDigitacaoPedido(key.toDouble());
}

void TF_RExpedicao::locateCompany(const QVariant& key)
{
    if (!Q_Empresa.isActive())
        return;
    const int row = DBLookupComboBox1->rowOfKey(key);
    // A key not in the list (row -1) leaves the query's current row where it was.
    if (row >= 0)
        Q_Empresa.moveTo(row);
}

QString TF_RExpedicao::selectedCompanyText() const
{
    const QVariant key = DBLookupComboBox1->keyValue();
    // Empty when no company is chosen; otherwise the key as plain digits, for example 3.0 becomes
    // "3".
    return key.isNull() || !key.isValid() ? QString() : plainNumber(key.toDouble());
}

const QString TF_RExpedicao::kNoCompany = QStringLiteral("Nenhuma empresa escolhida: escolha a empresa na lista!");

void TF_RExpedicao::requireCompany()
{
    if (!selectedCompanyText().isEmpty())
        return;
    // Shows the message and moves the focus to the company list before abortSilently is called.
    ui::MessageBox::message(this, kNoCompany);
    DBLookupComboBox1->setFocus();
    ui::abortSilently();
}

void TF_RExpedicao::FormClose()
{
    Q_Expedicao.close();
}

void TF_RExpedicao::closeEvent(QCloseEvent* event)
{
    // The close work runs under ErrorGuard first; the base close handling follows.
    ui::ErrorGuard::run(this, [this] { FormClose(); });
    TCF_RExpedicao::closeEvent(event);
}

void TF_RExpedicao::B_ImprimeClick(QObject* sender)
{
    ShippingRun::run(*this, sender);
}

// ---------------------------------------------------------------------------------------------
// Company and its order-entry filter

void TF_RExpedicao::CarregaFiltroDigitacaoPedido(double codigoEmpresa)
{
    db::Query query(kDatabaseName);
    query.setSql(StatementTexts::window(QStringLiteral("FiltroDigitacaoPedido")));
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    query.open();
    // A company with no filter row falls back to region mode.
    if (query.isEmpty())
        Filtro_Digitacao_Pedido = kRegionMode;
    else
        Filtro_Digitacao_Pedido = query.fieldByName(QStringLiteral("filtro_digitacao_pedido")).asString();
    // The first criterion's caption follows the mode.
    cbRegiao->setText(isTeamMode() ? QStringLiteral("Equipe") : QStringLiteral("Região"));
}

bool TF_RExpedicao::isTeamMode() const
{
    return Filtro_Digitacao_Pedido != kRegionMode;
}

void TF_RExpedicao::DBLookupComboBox1CloseUp(QObject*)
{
    // Q_Empresa's row is the chosen company's; with none chosen there is no row to read.
    if (selectedCompanyText().isEmpty())
        return;
    // Q_Empresa's current row was moved to the chosen company by locateCompany.
    CarregaFiltroDigitacaoPedido(Q_Empresa.fieldByName(QStringLiteral("Codigo_Empresa")).asFloat());
}

// ---------------------------------------------------------------------------------------------
// Enabling the criteria

void TF_RExpedicao::HabilitaFiltros()
{
    // Rows are enabled by their check boxes. When a row is unticked, its number box goes to 0, its
    // description is cleared and its text is emptied. Date boxes keep their values and are only
    // greyed.
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const CriterionControls& c = controlsOf(row);
        const bool ticked = c.check->isChecked();
        for (QWidget* input : c.inputs)
            paintInput(input, ticked);
        if (c.button)
            c.button->setEnabled(ticked);
        if (ticked)
            continue;
        if (c.number) {
            c.number->setValue(0);
            if (c.description)
                c.description->clear();
        }
        if (c.text)
            c.text->clear();
    }
}

void TF_RExpedicao::criterionClick(const CriterionRow& row)
{
    HabilitaFiltros();
    // Only rows flagged forcesAnalytic do this. Ticking one sets Analítico and locks the type;
    // unticking unlocks it.
    if (!row.forcesAnalytic)
        return;
    if (controlsOf(row).check->isChecked()) {
        rgTipoImpressaoNovo->setItemIndex(0);
        rgTipoImpressaoNovo->setEnabled(false);
    } else {
        rgTipoImpressaoNovo->setEnabled(true);
    }
}

void TF_RExpedicao::cbRomaneioClick(QObject*)
{
    criterionClick(CriteriaTable::row(QStringLiteral("romaneio")));
}

void TF_RExpedicao::cbRegiaoClick(QObject*)
{
    criterionClick(CriteriaTable::row(QStringLiteral("regiao")));
}

void TF_RExpedicao::cbAgenteClick(QObject*)
{
    criterionClick(CriteriaTable::row(QStringLiteral("agente")));
}

void TF_RExpedicao::cbOpClick(QObject*)
{
    criterionClick(CriteriaTable::row(QStringLiteral("op")));
}

// ---------------------------------------------------------------------------------------------
// Report type

QString TF_RExpedicao::titleFor(int reportType)
{
    // 1 means synthetic; any other index gives the analytic title.
    return reportType == 1 ? QStringLiteral("Conferência de Expedição - Sintético")
                           : QStringLiteral("Conferência de Expedição - Analítico");
}

void TF_RExpedicao::cxRadioGroup1PropertiesChange(QObject*)
{
    // Shows the break choice only for synthetic, sets the height to 672 or 630, and updates the
    // title.
    const bool synthetic = rgTipoImpressaoNovo->itemIndex() == 1;
    rdgQuebra->setVisible(synthetic);
    setClientHeight(synthetic ? SyntheticHeight : AnalyticHeight);
    EdtNomeRelatorio->setText(titleFor(rgTipoImpressaoNovo->itemIndex()));
}

void TF_RExpedicao::rgTipoImpressaoNovoClick(QObject*)
{
    if (rgTipoImpressaoNovo->itemIndex() == 1) {
        // The criteria a synthetic report ignores (the box number) are unticked and emptied.
        for (const CriterionRow& row : CriteriaTable::rows()) {
            // Only rows that apply when analytic are cleared when switching to synthetic.
            if (row.applies != Applies::WhenTickedAnalytic)
                continue;
            const CriterionControls& c = controlsOf(row);
            if (c.check->isChecked())
                c.check->setChecked(false);
            if (c.text)
                c.text->clear();
        }
    }
    // The base statement and layout are chosen from the current criteria. The report run later
    // reads them through BaseStatementName, Report and TextoSQL.
    const ReportRequestBuilder::BaseChoice choice =
        ReportRequestBuilder::chooseBase(ShippingRun::criteriaOf(*this));
    BaseStatementName = choice.statement;
    Report = choice.layout;
    TextoSQL = StatementTexts::base(BaseStatementName);
    HabilitaFiltros();
}

// ---------------------------------------------------------------------------------------------
// Leaving a numeric box

void TF_RExpedicao::showDescription(const CriterionRow& row)
{
    const CriterionControls& c = controlsOf(row);
    if (!c.description)
        return;
    // The lookup used depends on region or team mode.
    const DescriptionLookup& lookup = row.mode(isTeamMode()).lookup;
    const double value = c.number->value();
    // Zero shows the row's fixed text and does not query.
    if (value == 0) {
        c.description->setText(QString::fromUtf8(lookup.textForZero));
        return;
    }
    const QVariant found =
        BuscaCampo(QString::fromUtf8(lookup.tables), QString::fromUtf8(lookup.expression),
                   QString::fromUtf8(lookup.key), QString::fromUtf8(lookup.condition), plainNumber(value));
    // A lookup that finds nothing leaves the label empty.
    c.description->setText(found.isNull() || !found.isValid() ? QString() : found.toString());
}

void TF_RExpedicao::VerificaItensExpedidos(double romaneio, double pedido)
{
    db::Query query(kDatabaseName);
    query.setSql(StatementTexts::window(QStringLiteral("VerificaItensExpedidos")));
    query.paramByName(QStringLiteral("sequencial_pedido")).setAsFloat(pedido);
    query.paramByName(QStringLiteral("sequencial_romaneio")).setAsFloat(romaneio);
    query.open();
    // Any row returned means the load list or order has shipped items, so nothing more is done.
    if (!query.isEmpty())
        return;
    ui::MessageBox::dialog(
        this,
        QStringLiteral("Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!"),
        ui::MessageBox::Kind::Error, {ui::MessageBox::Button::Ok});
    ui::abortSilently();
}

void TF_RExpedicao::boxExit(const CriterionRow& row)
{
    const double value = controlsOf(row).number->value();
    // The value goes in the load-list place or the order place, with 0 in the other. For example,
    // load list 57 calls VerificaItensExpedidos(57, 0).
    if (value != 0 && row.shippedItems == ShippedItems::LoadList)
        VerificaItensExpedidos(value, 0);
    if (value != 0 && row.shippedItems == ShippedItems::Order)
        VerificaItensExpedidos(0, value);
    showDescription(row);
}

void TF_RExpedicao::nEdit1Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("romaneio")));
}

void TF_RExpedicao::nEdit2Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("pedido")));
}

void TF_RExpedicao::nEdit3Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("produto")));
}

void TF_RExpedicao::nEdit4Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("cliente")));
}

void TF_RExpedicao::nEdit5Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("agente")));
}

void TF_RExpedicao::nEdit6Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("regiao")));
}

void TF_RExpedicao::nEdit7Exit(QObject*)
{
    boxExit(CriteriaTable::row(QStringLiteral("op")));
}

bool TF_RExpedicao::eventFilter(QObject* watched, QEvent* event)
{
    // Only F3 presses are handled here; everything else goes to the base filter.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F3)
        return TCF_RExpedicao::eventFilter(watched, event);
    for (const CriterionRow& row : CriteriaTable::rows()) {
        const CriterionControls& c = controlsOf(row);
        // Finds the row whose inputs include the watched widget and clicks its search button.
        // Returning true consumes the F3.
        if (!c.button || std::find(c.inputs.begin(), c.inputs.end(), watched) == c.inputs.end())
            continue;
        QAbstractButton* search = c.button;
        ui::ErrorGuard::run(this, [search] { search->click(); });
        return true;
    }
    return TCF_RExpedicao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Search buttons

QString TF_RExpedicao::searchStatement(const QString& name) const
{
    // Each row with a search place contributes its box's number. Place "E" gets the company text,
    // which is empty when no company is chosen. The statement is joined into one line before the
    // places are filled in.
    std::vector<std::pair<QString, QString>> places;
    for (const CriterionRow& row : CriteriaTable::rows()) {
        if (row.searchPlace)
            places.emplace_back(QLatin1String(row.searchPlace), plainNumber(controlsOf(row).number->value()));
    }
    places.emplace_back(QStringLiteral("E"), selectedCompanyText());
    return StatementTexts::fill(StatementTexts::singleLine(StatementTexts::window(name)), places);
}

bool TF_RExpedicao::seesEveryRegion()
{
    // True only when there is a permission row and VISUALIZAR_REGIOES is 1. A null value or no row
    // gives false.
    return !Q_Permissao.isEmpty() &&
           !Q_Permissao.fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).isNull() &&
           Q_Permissao.fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).asFloat() == 1;
}

void TF_RExpedicao::searchClick(const CriterionRow& row)
{
    const CriterionControls& c = controlsOf(row);
    const SearchStatement& search = row.mode(isTeamMode()).search;
    // A row with no statement is the line list: the picker writes into the row's text box.
    if (!search.statement) {
        // The line list: the product-line picker writes the chosen codes into the box.
        auto picker = forms::TF_Single_Form5::create<TF_RExpedicaoLinhas>(this, c.text);
        picker->exec();
        return;
    }
    // A company must be chosen before any statement search.
    requireCompany();
    if (search.focusBoxFirst)
        ui::ErrorGuard::leaveFocus([&c] { c.number->setFocus(); });
    // The all-regions statement is used only in region mode, and only when the user may see every
    // region.
    const char* statement =
        search.allRegionsStatement && !isTeamMode() && seesEveryRegion() ? search.allRegionsStatement
                                                                          : search.statement;
    const QVariant chosen =
        lookup::F_PesquisaGlobal5().Open(searchStatement(QLatin1String(statement)), 1, search.defaultField,
                                         search.defaultOperator, lookup::pgWordSearch, QString());
    // Nothing is chosen when the search returns a null or invalid value.
    if (chosen.isNull() || !chosen.isValid())
        return;
    c.number->setValue(chosen.toDouble());
    // Then the shipped-items check and the description run, as if the user had left the box.
    boxExit(row);
}

void TF_RExpedicao::B_RomaneioClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("romaneio")));
}

void TF_RExpedicao::B_PedidoClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("pedido")));
}

void TF_RExpedicao::B_ProdutoClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("produto")));
}

void TF_RExpedicao::B_ClienteClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("cliente")));
}

void TF_RExpedicao::B_AgenteClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("agente")));
}

void TF_RExpedicao::B_RegiaoClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("regiao")));
}

void TF_RExpedicao::b_OpClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("op")));
}

void TF_RExpedicao::B_LinhasClick(QObject*)
{
    searchClick(CriteriaTable::row(QStringLiteral("linhas")));
}

} // namespace zarno::shipping
