#pragma once
// TF_RExpedicao: the Shipping Report window ("Relatório de Expedição"). It collects the company
// and the criteria of one report request; the run itself (B_ImprimeClick, through the base
// window's guard for B_Visualiza and B_Imprime) is ShippingRun's.
//
// Every handler is public and named after the event it serves, so that the report run and a
// headless driver act on the window as a user would. The criteria rows are those of
// CriteriaTable: enabling, the exit handlers' descriptions, the search buttons and F3 read the
// table (the handlers named after a control run its row). Statements come from the module's
// statement files (StatementTexts) and run on "Data_Base"; database errors are not caught here and
// reach the application's error handler through the guard of the event that ran them.
//
// Shown (FormShow): the controls' starting state and geometry are set first (so that a database
// error in the steps that follow leaves a consistent window): the eight dates become today 00:00,
// HabilitaFiltros runs, the title follows the report type and the break selector, the bottom panel
// and the height follow it too (630 analytic, 672 synthetic). Then the companies the user may see
// (Q_Empresa) and the user's region permission (Q_Permissao) are read, the session's current
// company is chosen and its order-entry filter read (CarregaFiltroDigitacaoPedido).
//
// The company: whatever changes the list (a pick from it opened, the wheel or an arrow key on it
// closed) reads the chosen company's order-entry filter; closing the list reads it again. The
// searches and the run use the company the list shows; with none shown (a user who may see no
// company, a session company the user may not see) they say so and send nothing.
//
// Filtro_Digitacao_Pedido "R" is region mode; anything else (the empty text of a null filter
// included) is team mode, with cbRegiao captioned "Equipe" and the team statements. Only a
// company without a parameters row reads as "R"; before any is read the window is in region mode.
//
// HabilitaFiltros: a ticked row's inputs and search button are enabled on the window colour; an
// unticked row's are disabled on the menu grey, its number becomes 0 with an empty description,
// its text is emptied; dates stay. 0 in a numeric box means no restriction.
//
// Leaving a numeric box (nEdit1Exit..nEdit7Exit): for load lists and orders the shipped-items
// check first (VerificaItensExpedidos: an error box and a silent abort when nothing was
// shipped, the description unchanged), then the description by BuscaCampo, or the box's text for
// 0 ("<Todas>" for nEdit6, one blank for nEdit7, else empty). F3 in a box presses its search
// button. A search button opens F_PesquisaGlobal5 with its statement (numbers of the boxes and the
// company written in as plain numbers; nothing typed as text ever enters a statement); a value
// chosen goes into the box and the box's exit handler runs.
//
// rgTipoImpressaoNovoClick (clicks of rgTipoImpressaoNovo and rdgQuebra): choosing "Sintético"
// unticks No. Caixa (running its click handler) and empties its box; then the window shows the
// base statement and layout the request will use (ReportRequestBuilder::chooseBase on the
// window's criteria): BaseStatementName, its text TextoSQL and Report. HabilitaFiltros runs last.

#include "TCF_RExpedicao.h"
#include "platform/db/Query.h"
#include "shipping/request/ReportRequest.h"

#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace zarno::shipping {

class TF_RExpedicao : public TCF_RExpedicao
{
    Q_OBJECT
public:
    explicit TF_RExpedicao(QWidget* parent = nullptr);
    ~TF_RExpedicao() override;

    // Report window base.
    void FormShow() override;
    void B_ImprimeClick(QObject* sender) override;
    void FormClose();

    // Criteria.
    void HabilitaFiltros();
    void cbRomaneioClick(QObject* sender);
    void cbRegiaoClick(QObject* sender);
    void cbAgenteClick(QObject* sender);
    void cbOpClick(QObject* sender);
    void CarregaFiltroDigitacaoPedido(double codigoEmpresa);
    void DBLookupComboBox1CloseUp(QObject* sender);
    void VerificaItensExpedidos(double romaneio, double pedido);

    // Report type.
    void cxRadioGroup1PropertiesChange(QObject* sender);
    void rgTipoImpressaoNovoClick(QObject* sender);

    // Numeric boxes.
    void nEdit1Exit(QObject* sender);
    void nEdit2Exit(QObject* sender);
    void nEdit3Exit(QObject* sender);
    void nEdit4Exit(QObject* sender);
    void nEdit5Exit(QObject* sender);
    void nEdit6Exit(QObject* sender);
    void nEdit7Exit(QObject* sender);

    // Search buttons.
    void B_RomaneioClick(QObject* sender);
    void B_PedidoClick(QObject* sender);
    void B_ProdutoClick(QObject* sender);
    void B_ClienteClick(QObject* sender);
    void B_AgenteClick(QObject* sender);
    void B_RegiaoClick(QObject* sender);
    void b_OpClick(QObject* sender);
    void B_LinhasClick(QObject* sender);

    // What a criterion row does: its tick's click, leaving its numeric box, its search button.
    void criterionClick(const CriterionRow& row);
    void boxExit(const CriterionRow& row);
    void searchClick(const CriterionRow& row);

    // The statement a search button sends, for the current mode, boxes and company.
    QString searchStatement(const QString& name) const;
    bool isTeamMode() const;
    // The code of the company the list shows, as text; empty when it shows none.
    QString selectedCompanyText() const;
    // With no company shown: says so, moves the focus to the list and ends the action silently.
    void requireCompany();
    static const QString kNoCompany;

    // Fields of the window.
    QStringList TextoSQL;
    QString BaseStatementName;
    ReportLayout Report = ReportLayout::Analitico;
    QString Filtro_Digitacao_Pedido = QStringLiteral("R"); // region mode, as cbRegiao's caption says

    // Data components.
    mutable db::Query Q_Empresa;
    db::Query Q_Permissao;
    db::Query Q_Expedicao;
    db::Query Q_ResumoAbate;

    static QString titleFor(int reportType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    void listCompanies();
    void setStartingState();
    void companyChanged();
    void locateCompany(const QVariant& key);
    void showDescription(const CriterionRow& row);
    bool seesEveryRegion();
};

} // namespace zarno::shipping
