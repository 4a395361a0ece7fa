#pragma once
// TCF_RExpedicao: the layout of the Shipping Report window, on the report window base. It builds
// the controls and places them; it has no behaviour (TF_RExpedicao has the handlers).
//
// Window "Relatório de Expedição", client area 547 x 633, system menu only, centred, MS Sans
// Serif 8 pt, key preview (Enter moves on). B_Exportar and B_Envia stay hidden.
//
// Below the toolbar strip, the company list and then one row per criterion of CriteriaTable, top to
// bottom by the row's `windowRow` (check box, input, search button, description label). Today:
// the company list (Label9 "Empresa", DBLookupComboBox1 316 px), Região
// (nEdit6, B_Regiao, Label10), Romaneio (ticked; nEdit1, B_Romaneio, Label1), Pedido (nEdit2,
// B_Pedido, Label2), Agente (nEdit5, B_Agente, Label8), Cliente (nEdit4, B_Cliente, Label6),
// Produto (nEdit3, B_Produto, Label3), Linhas (sEdit1 200 px, B_Linhas), No. Caixa (sEdit4 150 px),
// Ordem de Produção (nEdit7, b_Op, Label12), the date ranges Produção (AdrockDateTimeEdit1 "a" 2),
// Embalagem (cxDateEtiquetaInicial "a" cxDateEtiquetaFinal), Movimento (AdrockDateTimeEdit3 "a" 4,
// with the time), Faturamento (AdrockDateTimeEdit5 "a" 6), Unid. Fabril (sEdit2 38 px). Then the
// options CheckBox1 and cbCodRastreabilidade, the report type rgTipoImpressaoNovo, the break
// rdgQuebra (under the type) and, aligned to the bottom, pnlBottom with the title EdtNomeRelatorio
// and the column caption choice cxColuna.
//
// Numeric boxes: TNumEdit, 0 decimals, no thousands separator, right-aligned, 68 px. Description
// labels: bold navy, empty, a text wider than the label cut with "…" and whole in its tool tip
// (ElidedLabel). Text boxes take text of any length (a line list of thousands of codes is not cut). Date boxes: 150 px date editors with a calendar pop-up, dd/mm/yyyy
// (Movimento dd/mm/yyyy hh:mm:ss). Every control carries its name as objectName; the controls of
// a criterion are reached through controlsOf(row), and those of the criteria the module has today
// also as public members named as the table names them, so that the report run and headless
// drivers reach them as a user would.

#include "forms/TF_Print_Form5.h"
#include "shipping/request/CriteriaTable.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zarno::forms {
class TNumEdit;
}

namespace zarno::shipping {

class DBLookupComboBox;
class RadioGroup;

class TCF_RExpedicao : public forms::TF_Print_Form5
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 547;
    static constexpr int DesignHeight = 633;

    explicit TCF_RExpedicao(QWidget* parent = nullptr);

    using forms::TF_Print_Form5::B_Envia;
    using forms::TF_Print_Form5::B_Exportar;
    using forms::TF_Print_Form5::B_Imprime;
    using forms::TF_Print_Form5::B_Sair;
    using forms::TF_Print_Form5::B_Visualiza;

    // The controls of one criterion row; those its input kind has not are null.
    struct CriterionControls
    {
        QCheckBox* check = nullptr;
        forms::TNumEdit* number = nullptr;
        QLineEdit* text = nullptr;
        QDateTimeEdit* from = nullptr;
        QDateTimeEdit* to = nullptr;
        QAbstractButton* button = nullptr;
        QLabel* description = nullptr;
        std::vector<QWidget*> inputs; // what enabling greys out
    };
    const CriterionControls& controlsOf(const CriterionRow& row) const;
    const CriterionControls& controlsOf(const QString& key) const;

    // Set the client height and the height of pnlBottom; pnlBottom stays at the bottom.
    void setClientHeight(int height);
    void setBottomPanelHeight(int height);

    QLabel* Label9 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;

    QCheckBox* cbRegiao = nullptr;
    forms::TNumEdit* nEdit6 = nullptr;
    QToolButton* B_Regiao = nullptr;
    QLabel* Label10 = nullptr;

    QCheckBox* cbRomaneio = nullptr;
    forms::TNumEdit* nEdit1 = nullptr;
    QToolButton* B_Romaneio = nullptr;
    QLabel* Label1 = nullptr;

    QCheckBox* cbPedido = nullptr;
    forms::TNumEdit* nEdit2 = nullptr;
    QToolButton* B_Pedido = nullptr;
    QLabel* Label2 = nullptr;

    QCheckBox* cbAgente = nullptr;
    forms::TNumEdit* nEdit5 = nullptr;
    QToolButton* B_Agente = nullptr;
    QLabel* Label8 = nullptr;

    QCheckBox* cbCliente = nullptr;
    forms::TNumEdit* nEdit4 = nullptr;
    QToolButton* B_Cliente = nullptr;
    QLabel* Label6 = nullptr;

    QCheckBox* cbProduto = nullptr;
    forms::TNumEdit* nEdit3 = nullptr;
    QToolButton* B_Produto = nullptr;
    QLabel* Label3 = nullptr;

    QCheckBox* cbLinhas = nullptr;
    QLineEdit* sEdit1 = nullptr;
    QToolButton* B_Linhas = nullptr;

    QCheckBox* cbCaixa = nullptr;
    QLineEdit* sEdit4 = nullptr;

    QCheckBox* cbOp = nullptr;
    forms::TNumEdit* nEdit7 = nullptr;
    QToolButton* b_Op = nullptr;
    QLabel* Label12 = nullptr;

    QCheckBox* cbProducao = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit1 = nullptr;
    QLabel* Label5 = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit2 = nullptr;

    QCheckBox* CbEtiqueta = nullptr;
    QDateTimeEdit* cxDateEtiquetaInicial = nullptr;
    QLabel* Label11 = nullptr;
    QDateTimeEdit* cxDateEtiquetaFinal = nullptr;

    QCheckBox* cbMovimento = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit3 = nullptr;
    QLabel* Label4 = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit4 = nullptr;

    QCheckBox* cbFaturamento = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit5 = nullptr;
    QLabel* Label7 = nullptr;
    QDateTimeEdit* AdrockDateTimeEdit6 = nullptr;

    QCheckBox* cbUnidadeFabril = nullptr;
    QLineEdit* sEdit2 = nullptr;

    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* cbCodRastreabilidade = nullptr;
    RadioGroup* rgTipoImpressaoNovo = nullptr;
    RadioGroup* rdgQuebra = nullptr;

    QWidget* pnlBottom = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* EdtNomeRelatorio = nullptr;
    QLabel* Label14 = nullptr;
    RadioGroup* cxColuna = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCompanyRow(int top);
    void buildCriteriaRows();
    void buildOptions();
    void buildBottomPanel();
    void placeBottomPanel();
    void nameControls();
    template <typename T> void name(T*& member, const char* objectName);

    std::vector<CriterionControls> m_controls; // in the order of CriteriaTable::rows()
};

} // namespace zarno::shipping
