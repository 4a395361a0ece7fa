/*
 * Implements the base report window. The constructor builds the toolbar strip, sets the texts and
 * connects the two report buttons to guardedReportClick with the handler members as they stand at
 * click time. guardedReportClick drops the focus from the edited control, refuses a second click
 * while BotaoClicado is set and opens a print-dialog scope for B_Imprime only. The print dialog
 * and the exporter are made on first use as children of the window, and each export method
 * forwards to that one exporter. Esc is swallowed, and centring happens on the first show only.
 */
#include "TF_Print_Form5.h"

#include "ReportDataExport.h"
#include "TF_Preview.h"
#include "TF_RelatorioExportar.h"
#include "ToolBarStrip.h"
#include "WindowPlacement.h"
#include "platform/report/widgets/PrinterDevice.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/FormShow.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/Look.h"
#include "platform/ui/ModuleApplication.h"
#include "platform/ui/SilentAbort.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QToolButton>
#include <memory>
#include <optional>

namespace zarno::forms {

namespace {

// Width shared by every button made through the toolbar lambda; the divider is given 8 instead.
constexpr int ToolButtonWidth = 65;

// Clears the flag however the guarded handler ends.
class FlagReset
{
public:
    explicit FlagReset(bool& flag) : m_flag(flag) {}
    ~FlagReset() { m_flag = false; }
    FlagReset(const FlagReset&) = delete;
    FlagReset& operator=(const FlagReset&) = delete;

private:
    bool& m_flag;
};

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::Look::formFont());
    setFixedSize(481, 199);

    buildToolBar();
    retranslate();

    // The defaults call the virtual handlers at click time, after construction, so a derived
    // window's overrides are reached without rebinding.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    // The lambda reads EventoVisualizaFilho through this on each click, so a handler bound later
    // with bindVisualiza is the one passed in.
    connect(B_Visualiza, &QToolButton::clicked, this,
            ui::guarded(this, [this] { guardedReportClick(B_Visualiza, EventoVisualizaFilho); }));
    connect(B_Imprime, &QToolButton::clicked, this,
            ui::guarded(this, [this] { guardedReportClick(B_Imprime, EventoImprimeFilho); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded(this, [this] { B_SairClick(B_Sair); }));

    // Only Enter reaches FormKeyPress's real work; any other key makes it return false at once.
    new ui::KeyPreview(this, [this](QWidget* focused, QKeyEvent* key) { return FormKeyPress(focused, key); });
}

void TF_Print_Form5::buildToolBar()
{
    Panel_ToolBar = new ToolBarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    const auto button = [this](const char* name, const QIcon& picture) {
        return Panel_ToolBar->addToolButton(QString::fromLatin1(name), QString(), QString(), ToolButtonWidth,
                                            picture);
    };
    const auto standard = [this](QStyle::StandardPixmap picture) { return style()->standardIcon(picture); };
    B_Visualiza = button("B_Visualiza", standard(QStyle::SP_FileDialogContentsView));
    B_Imprime = button("B_Imprime", ui::Look::printerIcon());
    B_Exportar = button("B_Exportar", standard(QStyle::SP_DialogOpenButton));
    B_Envia = button("B_Envia", standard(QStyle::SP_ArrowForward));
    ToolButton1 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Sair = button("B_Sair", standard(QStyle::SP_DialogCloseButton));
    // Both exist for derived windows but start hidden and have no click connection here.
    B_Exportar->hide();
    B_Envia->hide();
}

void TF_Print_Form5::retranslate()
{
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}

void TF_Print_Form5::FormCreate()
{
    ui::ModuleApplication::processMessages();
    // create<T>() runs this after every constructor, so a window starts with no report click in
    // progress.
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow() {}

bool TF_Print_Form5::FormKeyPress(QWidget* focused, QKeyEvent* key)
{
    if (!ui::EnterKey::isEnter(key)) {
        return false;
    }
    return ui::EnterKey::handle(this, focused, ui::EnterKey::GridSites::MoveToNextControl);
}

// Does nothing in the base; a derived window overrides it or binds its own handler.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    // The same lazily made dialog is reused, so choices made here stay for later print runs.
    PrintDialog1()->exec();
}

void TF_Print_Form5::ToolButton6Click(QObject*)
{
    close();
}

void TF_Print_Form5::guardedReportClick(QToolButton* button, const ClickHandler& handler)
{
    // The box being edited is left first: its exit handler runs, and when it refuses the value
    // (ending silently after its own message) the click is abandoned.
    if (QWidget* focused = focusWidget()) {
        ui::ErrorGuard::leaveFocus([focused] { focused->clearFocus(); });
    }
    // A second click ends before the flag is touched, so the FlagReset of the running handler is
    // the only one that clears it.
    if (BotaoClicado) {
        ui::abortSilently();
    }
    BotaoClicado = true;
    FlagReset reset(BotaoClicado);
    // A copy: the handler may bind another one while it runs.
    const ClickHandler saved = handler;
    // The user's "Imprime" asks for the print dialog before anything is printed.
    std::optional<report::PrinterDevice::DialogScope> printDialog;
    // The scope lives until this function returns, which covers the whole handler run; B_Visualiza
    // gets no scope and so no dialog.
    if (button == B_Imprime) {
        printDialog.emplace();
    }
    // The sender is the button itself, so one handler bound to both buttons can tell them apart.
    saved(button);
}

void TF_Print_Form5::Preview(QObject*, report::Report& report)
{
    // Released on every path, also when Execute fails.
    auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(report);
}

ReportDataExport& TF_Print_Form5::XLS()
{
    // Built once and kept as a child of the window, so the exporter and its workbook persist
    // across export calls.
    if (m_dataExport == nullptr) {
        m_dataExport = new ReportDataExport(this);
    }
    return *m_dataExport;
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    XLS().exportarExcel(Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    XLS().exportarExcel2(Q_Registro, caminho);
}

void TF_Print_Form5::exportar_excel_filtro_fields(db::Query& Q_Registro, const QString& pFields,
                                                  const QString& caminho)
{
    XLS().exportarExcelFiltroFields(Q_Registro, pFields, caminho);
}

void TF_Print_Form5::exportar_csv_filtro_fields(db::Query& DataSet, const QString& caminho,
                                                const QString& pJsonArrayStr)
{
    XLS().exportarCsvFiltroFields(DataSet, caminho, pJsonArrayStr);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho)
{
    XLS().exportarPdf(ppRelatorio, caminho);
}

void TF_Print_Form5::abrir_planilha(const QString& arquivo)
{
    XLS().abrirPlanilha(arquivo);
}

void TF_Print_Form5::exportar_relatorio(db::Query& Q_Registro, report::Report& ppRelatorio,
                                        int NumeroTotalColunas)
{
    auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
    // The dialog keeps raw pointers to the caller's query and report; they are only used during
    // exec, which blocks until the dialog closes.
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

QPrintDialog* TF_Print_Form5::PrintDialog1()
{
    if (m_printDialog == nullptr) {
        m_printDialog = new QPrintDialog(this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        // Lets the user pick a page range, not only all pages.
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TF_Print_Form5::changeEvent(QEvent* event)
{
    // Any error from retranslation or the base handler goes to the error guard instead of escaping
    // the event handler.
    ui::ErrorGuard::run(this, [&] {
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
        QDialog::changeEvent(event);
    });
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    // A dialog ends on Esc; a report window does not (see the header).
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // Only the first show centres the window; later shows keep where the user left it.
        if (!m_centred) {
            m_centred = true;
            WindowPlacement::centreOnScreen(this);
        }
        QDialog::showEvent(event);
        // The base handler runs first so the window is shown before FormShow; a show that only
        // restores the window skips FormShow.
        ui::runFormShowUnlessRestored(this, event, [this] { FormShow(); });
    });
}

} // namespace zarno::forms
