#include "TF_RExpedicao.h"

#include "DBLookupComboBox.h"
#include "RadioGroup.h"
#include "ShippingRun.h"
#include "StatementResource.h"
#include "TF_RExpedicaoLinhas.h"
#include "data/U_ZARNO.h"
#include "forms/TNumEdit.h"
#include "lookup/LookupDialogs.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"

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

const QString kDatabaseName = QStringLiteral("Data_Base");
const QString kRegionMode = QStringLiteral("R");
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
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

} // namespace

// The description lookup of one numeric box.
struct TF_RExpedicao::DescriptionLookup
{
    forms::TNumEdit* box;
    QLabel* label;
    QString tables;
    QString expression;
    QString key;
    QString condition;
    QString textForZero;
};

// One criterion row as HabilitaFiltros sees it.
struct TF_RExpedicao::FilterRow
{
    QCheckBox* check;
    std::vector<QWidget*> inputs;
    QAbstractButton* button;
    forms::TNumEdit* number;
    QLabel* description;
    QLineEdit* text;
};

TF_RExpedicao::TF_RExpedicao(QWidget* parent)
    : TCF_RExpedicao(parent), Q_Empresa(kDatabaseName), Q_Permissao(kDatabaseName),
      Q_Expedicao(kDatabaseName), Q_ResumoAbate(kDatabaseName)
{
    Q_Empresa.setSql(StatementResource::windowStatement(QStringLiteral("Q_Empresa")));
    Q_Permissao.setSql(StatementResource::windowStatement(QStringLiteral("Q_Permissao")));
    connectHandlers();
}

TF_RExpedicao::~TF_RExpedicao() = default;

void TF_RExpedicao::connectCheckBox(QCheckBox* box, void (TF_RExpedicao::*handler)(QObject*))
{
    connect(box, &QCheckBox::toggled, this,
            ui::guarded(this, [this, box, handler] { (this->*handler)(box); }));
}

void TF_RExpedicao::connectButton(QAbstractButton* button, void (TF_RExpedicao::*handler)(QObject*))
{
    connect(button, &QAbstractButton::clicked, this,
            ui::guarded(this, [this, button, handler] { (this->*handler)(button); }));
}

void TF_RExpedicao::connectHandlers()
{
    for (QCheckBox* box : {cbRomaneio, cbPedido, cbProduto, cbProducao, cbCaixa, cbMovimento, cbCliente,
                           cbLinhas, cbFaturamento, cbUnidadeFabril, CbEtiqueta})
        connectCheckBox(box, &TF_RExpedicao::cbRomaneioClick);
    connectCheckBox(cbRegiao, &TF_RExpedicao::cbRegiaoClick);
    connectCheckBox(cbAgente, &TF_RExpedicao::cbAgenteClick);
    connectCheckBox(cbOp, &TF_RExpedicao::cbOpClick);

    const std::pair<forms::TNumEdit*, void (TF_RExpedicao::*)(QObject*)> exits[] = {
        {nEdit1, &TF_RExpedicao::nEdit1Exit}, {nEdit2, &TF_RExpedicao::nEdit2Exit},
        {nEdit3, &TF_RExpedicao::nEdit3Exit}, {nEdit4, &TF_RExpedicao::nEdit4Exit},
        {nEdit5, &TF_RExpedicao::nEdit5Exit}, {nEdit6, &TF_RExpedicao::nEdit6Exit},
        {nEdit7, &TF_RExpedicao::nEdit7Exit}};
    for (const auto& [box, handler] : exits) {
        forms::TNumEdit* edit = box;
        const auto exit = handler;
        connect(edit, &forms::TNumEdit::exited, this,
                ui::guarded(this, [this, edit, exit] { (this->*exit)(edit); }));
    }

    const std::pair<QAbstractButton*, void (TF_RExpedicao::*)(QObject*)> buttons[] = {
        {B_Romaneio, &TF_RExpedicao::B_RomaneioClick},
        {B_Pedido, &TF_RExpedicao::B_PedidoClick},
        {B_Produto, &TF_RExpedicao::B_ProdutoClick},
        {B_Cliente, &TF_RExpedicao::B_ClienteClick},
        {B_Agente, &TF_RExpedicao::B_AgenteClick},
        {B_Regiao, &TF_RExpedicao::B_RegiaoClick},
        {b_Op, &TF_RExpedicao::b_OpClick},
        {B_Linhas, &TF_RExpedicao::B_LinhasClick}};
    for (const auto& [button, handler] : buttons)
        connectButton(button, handler);

    // F3 in a box presses its search button.
    for (QWidget* box :
         std::initializer_list<QWidget*>{nEdit1, nEdit2, nEdit3, nEdit4, nEdit5, nEdit6, nEdit7, sEdit1})
        box->installEventFilter(this);

    connect(DBLookupComboBox1, &DBLookupComboBox::closeUp, this,
            ui::guarded(this, [this] { DBLookupComboBox1CloseUp(DBLookupComboBox1); }));
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, [this] { locateCompany(DBLookupComboBox1->keyValue()); }));

    connect(rgTipoImpressaoNovo, &RadioGroup::changed, this,
            ui::guarded(this, [this] { cxRadioGroup1PropertiesChange(rgTipoImpressaoNovo); }));
    connect(rgTipoImpressaoNovo, &RadioGroup::clicked, this,
            ui::guarded(this, [this] { rgTipoImpressaoNovoClick(rgTipoImpressaoNovo); }));
    connect(rdgQuebra, &RadioGroup::clicked, this,
            ui::guarded(this, [this] { rgTipoImpressaoNovoClick(rdgQuebra); }));

    bindVisualiza([this](QObject* sender) { B_ImprimeClick(sender); });
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TF_RExpedicao::FormShow()
{
    TCF_RExpedicao::FormShow();
    Q_Empresa.close();
    Q_Empresa.open();
    listCompanies();
    Q_Permissao.close();
    Q_Permissao.open();
    // Read to the end at once: no cursor stays open on the database while the window is shown.
    Q_Permissao.recordCount();

    CarregaFiltroDigitacaoPedido(EmpresaAtual().toDouble());
    const QVariant company = EmpresaAtual();
    DBLookupComboBox1->setKeyValue(company);
    locateCompany(company);

    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (QDateTimeEdit* box :
         {AdrockDateTimeEdit1, AdrockDateTimeEdit2, AdrockDateTimeEdit3, AdrockDateTimeEdit4,
          AdrockDateTimeEdit5, AdrockDateTimeEdit6, cxDateEtiquetaInicial, cxDateEtiquetaFinal})
        box->setDateTime(today);

    HabilitaFiltros();

    const int type = rgTipoImpressaoNovo->itemIndex();
    EdtNomeRelatorio->setText(titleFor(type));
    const bool synthetic = type == 1;
    rdgQuebra->setVisible(synthetic);
    if (synthetic) {
        setBottomPanelHeight(pnlBottom->height() - rdgQuebra->height());
        setClientHeight(SyntheticHeight);
    } else {
        setBottomPanelHeight(rdgQuebra->height() + BottomPanelExtra);
        setClientHeight(AnalyticHeight);
    }
}

void TF_RExpedicao::listCompanies()
{
    std::vector<QVariant> keys;
    QStringList texts;
    for (Q_Empresa.first(); !Q_Empresa.eof(); Q_Empresa.next()) {
        keys.push_back(Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asVariant());
        texts << Q_Empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    DBLookupComboBox1->setRows(keys, texts);
    Q_Empresa.first();
}

void TF_RExpedicao::locateCompany(const QVariant& key)
{
    if (!Q_Empresa.isActive())
        return;
    const int row = DBLookupComboBox1->rowOfKey(key);
    if (row >= 0)
        Q_Empresa.moveTo(row);
}

QString TF_RExpedicao::selectedCompanyText() const
{
    return Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString();
}

void TF_RExpedicao::FormClose()
{
    Q_Expedicao.close();
}

void TF_RExpedicao::closeEvent(QCloseEvent* event)
{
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
    query.setSql(StatementResource::windowStatement(QStringLiteral("FiltroDigitacaoPedido")));
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    query.open();
    if (query.isEmpty())
        Filtro_Digitacao_Pedido = kRegionMode;
    else
        Filtro_Digitacao_Pedido = query.fieldByName(QStringLiteral("filtro_digitacao_pedido")).asString();
    cbRegiao->setText(isTeamMode() ? QStringLiteral("Equipe") : QStringLiteral("Região"));
}

bool TF_RExpedicao::isTeamMode() const
{
    return Filtro_Digitacao_Pedido != kRegionMode;
}

void TF_RExpedicao::DBLookupComboBox1CloseUp(QObject*)
{
    CarregaFiltroDigitacaoPedido(Q_Empresa.fieldByName(QStringLiteral("Codigo_Empresa")).asFloat());
}

// ---------------------------------------------------------------------------------------------
// Enabling the criteria

std::vector<TF_RExpedicao::FilterRow> TF_RExpedicao::filterRows() const
{
    return {
        {cbRegiao, {nEdit6}, B_Regiao, nEdit6, Label10, nullptr},
        {cbRomaneio, {nEdit1}, B_Romaneio, nEdit1, Label1, nullptr},
        {cbPedido, {nEdit2}, B_Pedido, nEdit2, Label2, nullptr},
        {cbAgente, {nEdit5}, B_Agente, nEdit5, Label8, nullptr},
        {cbCliente, {nEdit4}, B_Cliente, nEdit4, Label6, nullptr},
        {cbProduto, {nEdit3}, B_Produto, nEdit3, Label3, nullptr},
        {cbLinhas, {sEdit1}, B_Linhas, nullptr, nullptr, sEdit1},
        {cbCaixa, {sEdit4}, nullptr, nullptr, nullptr, sEdit4},
        {cbProducao, {AdrockDateTimeEdit1, AdrockDateTimeEdit2}, nullptr, nullptr, nullptr, nullptr},
        {CbEtiqueta, {cxDateEtiquetaInicial, cxDateEtiquetaFinal}, nullptr, nullptr, nullptr, nullptr},
        {cbMovimento, {AdrockDateTimeEdit3, AdrockDateTimeEdit4}, nullptr, nullptr, nullptr, nullptr},
        {cbFaturamento, {AdrockDateTimeEdit5, AdrockDateTimeEdit6}, nullptr, nullptr, nullptr, nullptr},
        {cbUnidadeFabril, {sEdit2}, nullptr, nullptr, nullptr, sEdit2},
        {cbOp, {nEdit7}, b_Op, nEdit7, Label12, nullptr},
    };
}

void TF_RExpedicao::HabilitaFiltros()
{
    for (const FilterRow& row : filterRows()) {
        const bool ticked = row.check->isChecked();
        for (QWidget* input : row.inputs)
            paintInput(input, ticked);
        if (row.button)
            row.button->setEnabled(ticked);
        if (ticked)
            continue;
        if (row.number) {
            row.number->setValue(0);
            row.description->clear();
        }
        if (row.text)
            row.text->clear();
    }
}

void TF_RExpedicao::cbRomaneioClick(QObject*)
{
    HabilitaFiltros();
}

void TF_RExpedicao::cbRegiaoClick(QObject*)
{
    HabilitaFiltros();
}

void TF_RExpedicao::cbAgenteClick(QObject*)
{
    HabilitaFiltros();
}

void TF_RExpedicao::cbOpClick(QObject*)
{
    HabilitaFiltros();
    if (cbOp->isChecked()) {
        rgTipoImpressaoNovo->setItemIndex(0);
        rgTipoImpressaoNovo->setEnabled(false);
    } else {
        rgTipoImpressaoNovo->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Report type

QString TF_RExpedicao::titleFor(int reportType)
{
    return reportType == 1 ? QStringLiteral("Conferência de Expedição - Sintético")
                           : QStringLiteral("Conferência de Expedição - Analítico");
}

void TF_RExpedicao::cxRadioGroup1PropertiesChange(QObject*)
{
    const bool synthetic = rgTipoImpressaoNovo->itemIndex() == 1;
    rdgQuebra->setVisible(synthetic);
    setClientHeight(synthetic ? SyntheticHeight : AnalyticHeight);
    EdtNomeRelatorio->setText(titleFor(rgTipoImpressaoNovo->itemIndex()));
}

void TF_RExpedicao::rgTipoImpressaoNovoClick(QObject*)
{
    const bool team = isTeamMode();
    if (rgTipoImpressaoNovo->itemIndex() == 0) {
        BaseStatementName =
            team ? QStringLiteral("Q_ExpedicaoAnaliticoEquipe") : QStringLiteral("Q_ExpedicaoAnalitico");
        Report = ppAnalitico;
    } else {
        // The box number never applies to the synthetic report.
        if (cbCaixa->isChecked())
            cbCaixa->setChecked(false);
        sEdit4->clear();
        const bool traceability = cbCodRastreabilidade->isChecked();
        if (team)
            BaseStatementName = traceability ? QStringLiteral("Q_ExpedicaoSinteticoEquipeRast")
                                             : QStringLiteral("Q_ExpedicaoSinteticoEquipe");
        else
            BaseStatementName = traceability ? QStringLiteral("Q_ExpedicaoSinteticoRast")
                                             : QStringLiteral("Q_ExpedicaoSintetico");
        Report = ppSintetico;
    }
    TextoSQL = StatementResource::baseStatement(BaseStatementName);
    HabilitaFiltros();
}

// ---------------------------------------------------------------------------------------------
// Leaving a numeric box

TF_RExpedicao::DescriptionLookup TF_RExpedicao::descriptionOf(forms::TNumEdit* box) const
{
    if (box == nEdit1)
        return {nEdit1,
                Label1,
                QStringLiteral("ZARNO_VEN.ROMANEIO"),
                QStringLiteral("PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')"),
                QStringLiteral("SEQUENCIAL_ROMANEIO"),
                QString(),
                QString()};
    if (box == nEdit2)
        return {nEdit2,
                Label2,
                QStringLiteral("ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REGIAO_VENDA REG"),
                QStringLiteral("REG.NOME"),
                QStringLiteral("SEQUENCIAL_PEDIDO"),
                QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"),
                QString()};
    if (box == nEdit3)
        return {nEdit3,
                Label3,
                QStringLiteral("ZARNO_VEN.PRODUTO"),
                QStringLiteral("DESCRICAO"),
                QStringLiteral("CODIGO_PRODUTO"),
                QString(),
                QString()};
    if (box == nEdit4)
        return {nEdit4,
                Label6,
                QStringLiteral("ZARNO_VEN.PEDIDO PED, ZARNO_FIN.CLIENTE CLI"),
                QStringLiteral("CLI.RAZAO_SOCIAL"),
                QStringLiteral("CLI.CODIGO_CLIENTE"),
                QStringLiteral("PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"),
                QString()};
    if (box == nEdit5)
        return {nEdit5,
                Label8,
                QStringLiteral("ZARNO_VEN.PEDIDO PED, ZARNO_FIN.REPRESENTANTE REP"),
                QStringLiteral("REP.RAZAO_SOCIAL"),
                QStringLiteral("REP.CODIGO_REPRESENTANTE"),
                QStringLiteral("PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"),
                QString()};
    if (box == nEdit6 && isTeamMode())
        return {nEdit6,
                Label10,
                QStringLiteral("ZARNO_VEN.EQUIPE_VENDA"),
                QStringLiteral("DESCRICAO"),
                QStringLiteral("ID_EQUIPE_VENDA"),
                QString(),
                QStringLiteral("<Todas>")};
    if (box == nEdit6)
        return {nEdit6,
                Label10,
                QStringLiteral("ZARNO_FIN.REGIAO_VENDA"),
                QStringLiteral("NOME"),
                QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                QString(),
                QStringLiteral("<Todas>")};
    return {nEdit7,
            Label12,
            QStringLiteral("ZARNO_PCP.TABELA_PCP"),
            QStringLiteral("DESCRICAO"),
            QStringLiteral("ID_TABELA_PCP"),
            QString(),
            QStringLiteral(" ")};
}

void TF_RExpedicao::showDescription(const DescriptionLookup& lookup)
{
    const double value = lookup.box->value();
    if (value == 0) {
        lookup.label->setText(lookup.textForZero);
        return;
    }
    const QVariant found =
        BuscaCampo(lookup.tables, lookup.expression, lookup.key, lookup.condition, plainNumber(value));
    lookup.label->setText(found.isNull() || !found.isValid() ? QString() : found.toString());
}

void TF_RExpedicao::VerificaItensExpedidos(double romaneio, double pedido)
{
    db::Query query(kDatabaseName);
    query.setSql(StatementResource::windowStatement(QStringLiteral("VerificaItensExpedidos")));
    query.paramByName(QStringLiteral("sequencial_pedido")).setAsFloat(pedido);
    query.paramByName(QStringLiteral("sequencial_romaneio")).setAsFloat(romaneio);
    query.open();
    if (!query.isEmpty())
        return;
    ui::MessageBox::dialog(
        this,
        QStringLiteral("Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!"),
        ui::MessageBox::Kind::Error, {ui::MessageBox::Button::Ok});
    ui::abortSilently();
}

void TF_RExpedicao::nEdit1Exit(QObject*)
{
    if (nEdit1->value() != 0)
        VerificaItensExpedidos(nEdit1->value(), 0);
    showDescription(descriptionOf(nEdit1));
}

void TF_RExpedicao::nEdit2Exit(QObject*)
{
    if (nEdit2->value() != 0)
        VerificaItensExpedidos(0, nEdit2->value());
    showDescription(descriptionOf(nEdit2));
}

void TF_RExpedicao::nEdit3Exit(QObject*)
{
    showDescription(descriptionOf(nEdit3));
}

void TF_RExpedicao::nEdit4Exit(QObject*)
{
    showDescription(descriptionOf(nEdit4));
}

void TF_RExpedicao::nEdit5Exit(QObject*)
{
    showDescription(descriptionOf(nEdit5));
}

void TF_RExpedicao::nEdit6Exit(QObject*)
{
    showDescription(descriptionOf(nEdit6));
}

void TF_RExpedicao::nEdit7Exit(QObject*)
{
    showDescription(descriptionOf(nEdit7));
}

bool TF_RExpedicao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F3)
        return TCF_RExpedicao::eventFilter(watched, event);
    const std::pair<QObject*, QAbstractButton*> searchOf[] = {
        {nEdit1, B_Romaneio}, {nEdit2, B_Pedido}, {nEdit3, B_Produto}, {nEdit4, B_Cliente},
        {nEdit5, B_Agente},   {nEdit6, B_Regiao}, {nEdit7, b_Op},      {sEdit1, B_Linhas}};
    for (const auto& [box, button] : searchOf) {
        if (box == watched) {
            QAbstractButton* search = button;
            ui::ErrorGuard::run(this, [search] { search->click(); });
            return true;
        }
    }
    return TCF_RExpedicao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Search buttons

QString TF_RExpedicao::searchStatement(const QString& name) const
{
    const QString text = StatementResource::singleLine(StatementResource::windowStatement(name));
    return StatementResource::fill(text, {{QStringLiteral("R"), plainNumber(nEdit6->value())},
                                          {QStringLiteral("M"), plainNumber(nEdit1->value())},
                                          {QStringLiteral("P"), plainNumber(nEdit2->value())},
                                          {QStringLiteral("A"), plainNumber(nEdit5->value())},
                                          {QStringLiteral("E"), selectedCompanyText()}});
}

void TF_RExpedicao::chooseFromSearch(forms::TNumEdit* box, const QString& statementName, int defaultField,
                                     int defaultOperator, void (TF_RExpedicao::*exitHandler)(QObject*))
{
    const QVariant chosen = lookup::F_PesquisaGlobal5().Open(
        searchStatement(statementName), 1, defaultField, defaultOperator, lookup::pgWordSearch, QString());
    if (chosen.isNull() || !chosen.isValid())
        return;
    box->setValue(chosen.toDouble());
    (this->*exitHandler)(box);
}

void TF_RExpedicao::B_RomaneioClick(QObject*)
{
    chooseFromSearch(nEdit1,
                     isTeamMode() ? QStringLiteral("LookupRomaneioEquipe")
                                  : QStringLiteral("LookupRomaneioRegiao"),
                     3, 1, &TF_RExpedicao::nEdit1Exit);
}

void TF_RExpedicao::B_PedidoClick(QObject*)
{
    chooseFromSearch(
        nEdit2, isTeamMode() ? QStringLiteral("LookupPedidoEquipe") : QStringLiteral("LookupPedidoRegiao"), 3,
        1, &TF_RExpedicao::nEdit2Exit);
}

void TF_RExpedicao::B_ProdutoClick(QObject*)
{
    chooseFromSearch(
        nEdit3, isTeamMode() ? QStringLiteral("LookupProdutoEquipe") : QStringLiteral("LookupProdutoRegiao"),
        2, 1, &TF_RExpedicao::nEdit3Exit);
}

void TF_RExpedicao::B_ClienteClick(QObject*)
{
    chooseFromSearch(
        nEdit4, isTeamMode() ? QStringLiteral("LookupClienteEquipe") : QStringLiteral("LookupClienteRegiao"),
        2, 3, &TF_RExpedicao::nEdit4Exit);
}

void TF_RExpedicao::B_AgenteClick(QObject*)
{
    chooseFromSearch(
        nEdit5, isTeamMode() ? QStringLiteral("LookupAgenteEquipe") : QStringLiteral("LookupAgenteRegiao"), 2,
        3, &TF_RExpedicao::nEdit5Exit);
}

void TF_RExpedicao::B_RegiaoClick(QObject*)
{
    nEdit6->setFocus();
    QString statement = QStringLiteral("LookupRegiaoEquipe");
    if (!isTeamMode()) {
        const bool seesAll = !Q_Permissao.isEmpty() &&
                             !Q_Permissao.fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).isNull() &&
                             Q_Permissao.fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).asFloat() == 1;
        statement = seesAll ? QStringLiteral("LookupRegiaoTodas") : QStringLiteral("LookupRegiaoUsuario");
    }
    chooseFromSearch(nEdit6, statement, 2, 2, &TF_RExpedicao::nEdit6Exit);
}

void TF_RExpedicao::b_OpClick(QObject*)
{
    nEdit7->setFocus();
    chooseFromSearch(nEdit7, QStringLiteral("LookupOp"), 2, 3, &TF_RExpedicao::nEdit7Exit);
}

void TF_RExpedicao::B_LinhasClick(QObject*)
{
    auto picker = forms::TF_Single_Form5::create<TF_RExpedicaoLinhas>(this, sEdit1);
    picker->exec();
}

} // namespace zarno::shipping
