#pragma once
// TF_Print_Form5: the base of the module's report windows.
//
// Window: caption "Relatorio", fixed client area of 481 x 199, system menu only, centred on the
// screen, MS Sans Serif 8 pt, key preview. Along the top the white strip Panel_ToolBar (37 high)
// with Panel_TopToolBar, ToolBar1 and Bevel_Panel; on ToolBar1 the flat buttons (65 x 26, bold
// navy caption under the picture, hints shown) B_Visualiza, B_Imprime, B_Exportar and B_Envia
// (both hidden, no handler), the divider ToolButton1 and B_Sair. Derived windows put their filter
// controls below the strip. PrintDialog1 (page numbers on) is made on first use.
//
// Texts follow the active language of the language dispatcher (siLang_F_Print_Form5): captions and
// hints of the window and the buttons in Portuguese, Spanish and English; they are translated
// again on every language change and a window built later takes the active language.
//
// Report-button guard. Clicks on B_Visualiza and B_Imprime go through one guard:
// 1. the window's focused control loses the focus, so its exit handling runs before the report;
//    an exit handler that refuses the value and ends silently (after its own message) ends the
//    click too;
// 2. while a guarded handler runs (BotaoClicado), a click on either button ends silently;
// 3. otherwise BotaoClicado is set, the handler bound to the button runs with the button as
//    sender, and BotaoClicado is cleared when it returns or fails; its error goes on to the
//    application's error handler.
// While the handler of B_Imprime runs, printing shows the print dialog first (printer, copies,
// pages; Cancel prints nothing and ends silently): the user chose to print.
// The handlers bound by default are the virtual B_VisualizaClick and B_ImprimeClick, which do
// nothing in the base; a derived window overrides them or binds its own with bindVisualiza() and
// bindImprime() (one handler may serve both buttons and tell them apart by sender). create<T>()
// builds a window and runs FormCreate() after every constructor.
//
// FormKeyPress(): Enter in a data grid moves to the next column (wrapping) and reaches the grid,
// in a multi-line text box it reaches the box, anywhere else it is swallowed and the focus moves
// to the next control in tab order.
//
// Esc does nothing in a report window, whatever control has the focus, so the criteria typed are
// never lost to a stray key: "Sair" and the window's close box close it. Controls that use Esc
// themselves (an open drop-down list) and dialogs opened from the window keep it.
//
// Preview(sender, report) shows the report in a new preview window and releases the window
// afterwards, also when showing fails.
//
// Data export services (exportar_excel, exportar_excel2, exportar_excel_filtro_fields,
// exportar_csv_filtro_fields, exportar_pdf, abrir_planilha) are those of ReportDataExport, which
// the window owns as XLS and which keeps its workbook between exports. exportar_relatorio opens the
// export dialog TF_RelatorioExportar modally on a query and a report and releases it afterwards.

#include <QDialog>
#include <QStyle>
#include <functional>
#include <memory>
#include <utility>

class QFrame;
class QKeyEvent;
class QPrintDialog;
class QToolButton;

namespace zarno::db {
class Query;
}
namespace zarno::report {
class Report;
}

namespace zarno::forms {

class ReportDataExport;
class ToolBarStrip;

class TF_Print_Form5 : public QDialog
{
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);

    template <class Form, class... Args> static std::unique_ptr<Form> create(Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        form->FormCreate();
        return form;
    }

    virtual void FormCreate();
    virtual void FormShow();
    virtual bool FormKeyPress(QWidget* focused, QKeyEvent* key);
    virtual void B_VisualizaClick(QObject* sender);
    virtual void B_ImprimeClick(QObject* sender);
    virtual void B_SairClick(QObject* sender);
    void B_ConfiguraClick(QObject* sender);
    void ToolButton6Click(QObject* sender);

    void Preview(QObject* sender, report::Report& report);

    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    void exportar_excel_filtro_fields(db::Query& Q_Registro, const QString& pFields, const QString& caminho);
    void exportar_csv_filtro_fields(db::Query& DataSet, const QString& caminho, const QString& pJsonArrayStr);
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    void exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio, int NumeroTotalColunas);
    ReportDataExport& XLS();

    bool isReportRunning() const { return BotaoClicado; }

protected:
    void bindVisualiza(ClickHandler handler) { EventoVisualizaFilho = std::move(handler); }
    void bindImprime(ClickHandler handler) { EventoImprimeFilho = std::move(handler); }

    QPrintDialog* PrintDialog1();
    void abrir_planilha(const QString& arquivo);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    ToolBarStrip* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Sair = nullptr;

private:
    void buildToolBar();
    void retranslate();
    void guardedReportClick(QToolButton* button, const ClickHandler& handler);

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
    QPrintDialog* m_printDialog = nullptr;
    ReportDataExport* m_dataExport = nullptr;
    bool m_centred = false;
};

} // namespace zarno::forms
