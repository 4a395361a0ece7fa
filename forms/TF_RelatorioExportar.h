#pragma once
// TF_RelatorioExportar: the export dialog, on TF_Consult_Form5. Saves a query's rows as an Excel
// 2007 workbook or a report as a PDF file.
//
// Window: caption "Exportar", client area 489 x 168, sizeable, with the consultation toolbar:
// B_Sair, and B_Localiza as "&Salvar" (hint "Salvar"); b_detalhe and b_imprime hidden. Below it
// Label1 "Formato" with the list cxComboFormaExportar ("Excel", "PDF"), and Label11 "Caminho" with
// the path box caminho and the small button b_arquivo that opens SaveDialog1 (a save dialog whose
// default extension is "xlsx"); a confirmed choice goes into caminho, for either format.
//
// The opener sets Q_Registro, ppRelatorio and NumeroTotalColunas (the last is not used by the two
// exports offered here) before showing it. FormCreate makes the hidden report window whose export
// services do the work; the dialog owns it until FormDestroy. FormShow selects "Excel".
//
// B_LocalizaClick ("&Salvar"): the focused control loses the focus first (its exit handling runs);
// an empty caminho shows "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"
// and puts the focus in caminho (a path of blanks is not empty); "PDF" prints ppRelatorio to the
// path with ".pdf" always appended; "Excel" writes Q_Registro's rows to the path exactly as typed.
// The dialog stays open afterwards; B_Sair or Esc closes it. Errors of the PDF print go on to the
// application's error handler and the dialog stays open.

#include "TF_Consult_Form5.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;

namespace zarno::db {
class Query;
}
namespace zarno::report {
class Report;
}

namespace zarno::forms {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_LocalizaClick(QObject* sender) override;
    void b_arquivoClick(QObject* sender);

    // The hidden report window that runs the exports; null before FormCreate and after FormDestroy.
    TF_Print_Form5* printForm() const { return m_printForm.get(); }

    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

protected:
    QFileDialog* SaveDialog1();

    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;

private:
    std::unique_ptr<TF_Print_Form5> m_printForm;
    QFileDialog* m_saveDialog = nullptr;
};

} // namespace zarno::forms
