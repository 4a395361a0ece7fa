/*
 * Builds and runs an export dialog on top of the consultation form. The constructor adds a format
 * list and a path box, and FormCreate makes the print form whose export services write the output.
 * The save button sends the work to one of those services by the chosen format's text. The path is
 * either typed or taken from a save dialog that the folder button builds on first use. Before
 * saving, FormCreate must have run, and the caller must set Q_Registro for Excel or ppRelatorio
 * for PDF; otherwise the save step throws std::logic_error.
 */
#include "TF_RelatorioExportar.h"

#include "TF_Print_Form5.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <stdexcept>

namespace zarno::forms {

namespace {

// The list item, the reset in FormShow and the test in B_LocalizaClick all read this one string,
// so the caption and the comparison cannot drift apart.
const QString& excel()
{
    static const QString text = QStringLiteral("Excel");
    return text;
}

const QString& pdf()
{
    static const QString text = QStringLiteral("PDF");
    return text;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    // The inherited search button is reused as the save action; this class overrides
    // B_LocalizaClick to do the export.
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    // The detail and print buttons have no role in this dialog.
    b_detalhe->hide();
    b_imprime->hide();

    Label1 = new QLabel(QStringLiteral("Formato"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 48, 100, 16);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The format is told apart only by the text of the current item, so any item other than "PDF"
    // takes the Excel route.
    cxComboFormaExportar->addItems({excel(), pdf()});
    cxComboFormaExportar->setGeometry(16, 64, 145, 22);
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(QStringLiteral("Caminho"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(16, 96, 100, 16);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(16, 112, 425, 22);
    Label11->setBuddy(caminho);
    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setGeometry(445, 112, 23, 22);

    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, b_arquivo);
    connect(b_arquivo, &QToolButton::clicked, this, ui::guarded(this, [this] { b_arquivoClick(b_arquivo); }));
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // The destructor repeats FormDestroy under the error guard; the second m_printForm.reset() on
    // a null pointer does nothing.
    ui::ErrorGuard::run(this, [this] { FormDestroy(); });
}

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    // Built through create<> so the print form's own FormCreate also runs; printForm() stays null
    // until this line.
    m_printForm = TF_Print_Form5::create<TF_Print_Form5>();
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Each showing resets the format to Excel, whatever was chosen the last time.
    cxComboFormaExportar->setCurrentText(excel());
}

void TF_RelatorioExportar::FormDestroy()
{
    TF_Consult_Form5::FormDestroy();
    // Deletes the hidden print form; after this the save button throws until FormCreate runs
    // again.
    m_printForm.reset();
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    QFileDialog* dialog = SaveDialog1();
    // Only a confirmed dialog that returns at least one file changes caminho; Cancel keeps the
    // path already typed.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        // Separators are shown in the platform's form, e.g. "C:/out/a.xlsx" becomes
        // "C:\out\a.xlsx" on Windows.
        caminho->setText(QDir::toNativeSeparators(dialog->selectedFiles().constFirst()));
    }
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* sender)
{
    // The base step runs before the path is checked.
    TF_Consult_Form5::B_LocalizaClick(sender);
    // Only an empty string stops here; a path of blanks goes on to the export.
    if (caminho->text().isEmpty()) {
        ui::MessageBox::dialog(
            this, QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            ui::MessageBox::Kind::Information);
        caminho->setFocus();
        return;
    }
    // m_printForm is set only by FormCreate, so a dialog built with plain new instead of create<>
    // ends here.
    if (m_printForm == nullptr) {
        throw std::logic_error("TF_RelatorioExportar: FormCreate has not run");
    }
    if (cxComboFormaExportar->currentText() == pdf()) {
        if (ppRelatorio == nullptr) {
            throw std::logic_error("TF_RelatorioExportar: no report to export");
        }
        // ".pdf" is always appended: typing "relatorio.pdf" writes "relatorio.pdf.pdf".
        m_printForm->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (Q_Registro == nullptr) {
            throw std::logic_error("TF_RelatorioExportar: no query to export");
        }
        // The Excel path is used exactly as typed; the "xlsx" suffix is added only when the path
        // comes from SaveDialog1.
        m_printForm->exportar_excel2(*Q_Registro, caminho->text());
    }
}

QFileDialog* TF_RelatorioExportar::SaveDialog1()
{
    // Built on first use and then reused; as a child of this form, Qt deletes it together with the
    // form.
    if (m_saveDialog == nullptr) {
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        m_saveDialog->setDefaultSuffix(QStringLiteral("xlsx"));
        // The module's own dialog, the same on every desktop (and driven by its tests).
        m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);
        // The overwrite question belongs to the exports themselves.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return m_saveDialog;
}

} // namespace zarno::forms
