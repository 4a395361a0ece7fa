// The export dialog driven by real key presses and clicks on the offscreen platform.
#include "ExportFixture.h"
#include "forms/ReportDataExport.h"
#include "forms/TF_Print_Form5.h"
#include "forms/TF_RelatorioExportar.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace zarno;
using forms::TF_RelatorioExportar;
using Button = ui::MessageBox::Button;

namespace {

// Statements for ExportFixture that build a table ITEM of two rows. The codes are quoted strings,
// so the VARCHAR column keeps their leading zeros.
QStringList itemTable()
{
    return {QStringLiteral("CREATE TABLE ITEM (CODIGO VARCHAR(10), PESO REAL)"),
            QStringLiteral("INSERT INTO ITEM VALUES ('00123', 1234.5), ('00124', 2)")};
}

// A one-column in-memory pipeline with a single row, and a report whose detail band prints field
// N. Members are built in declaration order and destroyed in reverse, so the report goes before
// the pipeline it was given.
struct ReportFixture
{
    report::MemoryPipeline rows{{"N"}, {{QVariant("linha do relatorio")}}};
    report::Report report;
    ReportFixture()
    {
        // The report is given the address of the member pipeline, so the fixture has to stay where
        // it is while the report is in use.
        report.setPipeline(&rows);
        report.detail().setHeight(5).add(report::ReportControl::dataText("t", "N", 0, 0, 60));
    }
};

// Looks a widget up by object name. findChild gives null when no child has the name, and the tests
// dereference the result directly, so a renamed control makes the test crash rather than fail.
template <class T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // QVERIFY inside a void helper only returns from the helper on failure; the calling test goes
    // on after the failure is recorded.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Runs `action` on the next modal window that opens.
void onNextModal(std::function<void(QWidget*)> action)
{
    // The timer has no parent. Once a modal window is found it stops and deletes itself later;
    // until then it polls every 20 ms.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Polling is needed because the code that opens the modal blocks in its own event loop, and
    // timer events are still delivered from inside that loop.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping before the action means the action runs once, even if the modal stays open
            // or the action opens another one.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

} // namespace

// Drives TF_RelatorioExportar through real input. m_errors collects every exception message routed
// to ErrorGuard during one test.
class TestTF_RelatorioExportar : public QObject
{
    Q_OBJECT

    std::vector<QString> m_errors;

private slots:
    void init()
    {
        m_errors.clear();
        // Records what() of each exception passed to ErrorGuard, so a test can assert there were
        // none, or exactly one.
        ui::ErrorGuard::setHandler([this](QObject*, const std::exception& error) {
            m_errors.push_back(QString::fromUtf8(error.what()));
        });
    }
    void cleanup()
    {
        // Undoes the handler and the message box presenter installed for this test, so they cannot
        // carry into the next one.
        ui::ErrorGuard::resetHandler();
        ui::MessageBox::resetPresenter();
    }

    void windowAndControls()
    {
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        auto* combo = child<QComboBox>(dialog.get(), "cxComboFormaExportar");
        // The index is set before the dialog is shown, yet "Excel" is expected afterwards: showing
        // the dialog puts the format back to the first item.
        combo->setCurrentIndex(1);
        showAndActivate(*dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Exportar"));
        // The dialog opens at a fixed size, but it can still be resized: minimum and maximum
        // differ, and it has minimize and maximize buttons.
        QCOMPARE(dialog->size(), QSize(489, 168));
        QVERIFY(dialog->minimumSize() != dialog->maximumSize());
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        auto* salvar = child<QToolButton>(dialog.get(), "B_Localiza");
        QCOMPARE(salvar->text(), QStringLiteral("&Salvar"));
        QCOMPARE(salvar->toolTip(), QStringLiteral("Salvar"));
        QVERIFY(salvar->isVisible());
        QVERIFY(child<QToolButton>(dialog.get(), "B_Sair")->isVisible());
        // The detail and print buttons exist in the dialog but stay hidden.
        QVERIFY(!child<QToolButton>(dialog.get(), "b_detalhe")->isVisible());
        QVERIFY(!child<QToolButton>(dialog.get(), "b_imprime")->isVisible());
        QCOMPARE(child<QLabel>(dialog.get(), "Label1")->text(), QStringLiteral("Formato"));
        QCOMPARE(child<QLabel>(dialog.get(), "Label11")->text(), QStringLiteral("Caminho"));
        QStringList items;
        for (int index = 0; index < combo->count(); ++index) {
            items << combo->itemText(index);
        }
        QCOMPARE(items, (QStringList{"Excel", "PDF"}));
        QCOMPARE(combo->currentText(), QStringLiteral("Excel"));
        QVERIFY(child<QToolButton>(dialog.get(), "b_arquivo")->isVisible());
        // The dialog owns a print form that stays hidden while the dialog is used.
        QVERIFY(dialog->printForm() != nullptr);
        QVERIFY(!dialog->printForm()->isVisible());
    }

    void emptyPathShowsTheMessageAndExportsNothing()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::Ok);
        auto query = f.query(QStringLiteral("SELECT * FROM ITEM"));
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        // The dialog exports the rows of this query.
        dialog->Q_Registro = query.get();
        showAndActivate(*dialog);
        auto* caminho = child<QLineEdit>(dialog.get(), "caminho");
        // Focus is put somewhere else first, so the later focus check proves the dialog moved
        // focus to the path box itself.
        child<QComboBox>(dialog.get(), "cxComboFormaExportar")->setFocus();
        QTest::mouseClick(child<QToolButton>(dialog.get(), "B_Localiza"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text,
                 QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        QCOMPARE(f.boxes[0].icon, ui::MessageBox::Icon::Information);
        // QTRY because the focus change may arrive through the event queue after the box is
        // answered.
        QTRY_COMPARE(QApplication::focusWidget(), caminho);
        // The workbook still has one sheet and no file was written, so the empty path stops the
        // export before anything is added.
        QCOMPARE(dialog->printForm()->XLS().sheetCount(), 1);
        QCOMPARE(f.otherFiles(), QStringList{});
        QVERIFY(m_errors.empty());
    }

    void savesToThePathTyped_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // Excel writes exactly the typed path. PDF always appends ".pdf", even after an existing
        // extension ("rel.xlsx" becomes "rel.xlsx.pdf"). Blanks are not trimmed.
        QTest::newRow("Excel: exactly the path, whatever its extension") << false << "rel.dat"
                                                                         << "rel.dat";
        QTest::newRow("PDF: .pdf appended") << true << "rel"
                                            << "rel.pdf";
        QTest::newRow("PDF: .pdf appended to an extension") << true << "rel.xlsx"
                                                            << "rel.xlsx.pdf";
        QTest::newRow("Excel: a path of blanks is passed on") << false << "   "
                                                              << "   ";
    }

    void savesToThePathTyped()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ExportFixture f(itemTable());
        // Every box is answered No; the test only requires that at least one box was shown after
        // the save.
        f.answerBoxes(Button::No);
        const QString previous = QDir::currentPath();
        // The typed paths are relative, so the working folder becomes the fixture folder. It is
        // restored before any assertion, so a failing check does not leave the process in that
        // folder.
        QDir::setCurrent(f.folder());
        auto query = f.query(QStringLiteral("SELECT * FROM ITEM"));
        ReportFixture report;
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        dialog->Q_Registro = query.get();
        dialog->ppRelatorio = &report.report;
        showAndActivate(*dialog);
        auto* combo = child<QComboBox>(dialog.get(), "cxComboFormaExportar");
        if (pdf) {
            combo->setFocus();
            // One Down from the first item moves the format from Excel to PDF.
            QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(combo->currentText(), QStringLiteral("PDF"));
        }
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "caminho"), typed);
        QTest::mouseClick(child<QToolButton>(dialog.get(), "B_Localiza"), Qt::LeftButton);
        QDir::setCurrent(previous);

        QVERIFY(m_errors.empty());
        QCOMPARE(f.otherFiles(), QStringList{written});
        const QByteArray start = fileBytes(f.path(written)).left(4);
        // The first four bytes are the PDF signature, or the ZIP local header that an .xlsx file
        // starts with.
        QCOMPARE(start, pdf ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
        // The dialog stays open after a successful export.
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.boxes.empty(), false);
    }

    // With PDF chosen, the save dialog still fills in ".xlsx". Saving then appends ".pdf", which
    // gives "rel.xlsx.pdf".
    void saveDialogFillsThePathWithItsDefaultExtension()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        ReportFixture report;
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        dialog->ppRelatorio = &report.report;
        showAndActivate(*dialog);
        auto* combo = child<QComboBox>(dialog.get(), "cxComboFormaExportar");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);

        bool sawDialog = false;
        // Any other modal that opens is closed, so a stray window cannot block the click below
        // forever.
        onNextModal([&](QWidget* modal) {
            auto* save = qobject_cast<QFileDialog*>(modal);
            if (save == nullptr) {
                modal->close();
                return;
            }
            sawDialog = true;
            save->setDirectory(f.folder());
            // "fileNameEdit" is the name field of Qt's own widget-based file dialog. Return
            // accepts the dialog.
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, QStringLiteral("rel"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The click returns only after the file dialog has closed, so sawDialog can be checked
        // right after it.
        QTest::mouseClick(child<QToolButton>(dialog.get(), "b_arquivo"), Qt::LeftButton);
        QVERIFY(sawDialog);
        QCOMPARE(child<QLineEdit>(dialog.get(), "caminho")->text(), f.path(QStringLiteral("rel.xlsx")));

        QTest::mouseClick(child<QToolButton>(dialog.get(), "B_Localiza"), Qt::LeftButton);
        QCOMPARE(f.otherFiles(), QStringList{QStringLiteral("rel.xlsx.pdf")});
        QVERIFY(m_errors.empty());
    }

    void staysOpenAndEveryExcelExportAddsASheet()
    {
        ExportFixture f(itemTable());
        f.answerBoxes(Button::No);
        auto query = f.query(QStringLiteral("SELECT * FROM ITEM"));
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        dialog->Q_Registro = query.get();
        showAndActivate(*dialog);
        // An absolute path, so the export does not depend on the working folder.
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "caminho"), f.path(QStringLiteral("itens.xlsx")));
        auto* salvar = child<QToolButton>(dialog.get(), "B_Localiza");
        QTest::mouseClick(salvar, Qt::LeftButton);
        QTest::mouseClick(salvar, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // Two saves to the same file: the first creates the workbook with "Relatório", the second
        // export adds sheets to the existing workbook, leaving three.
        QCOMPARE(sheetNames(readWorkbook(f.path(QStringLiteral("itens.xlsx")))),
                 (QStringList{"Relatório", "Planilha2", "Planilha3"}));
        QVERIFY(m_errors.empty());

        // Escape closes the dialog; QTRY waits for the close to take effect.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    }

    void pdfErrorReachesTheErrorHandlerAndTheDialogStaysOpen()
    {
        // No tables and no query: only the report is exported, as PDF.
        ExportFixture f({});
        f.answerBoxes(Button::Ok);
        ReportFixture report;
        auto dialog = TF_RelatorioExportar::create<TF_RelatorioExportar>();
        dialog->ppRelatorio = &report.report;
        showAndActivate(*dialog);
        auto* combo = child<QComboBox>(dialog.get(), "cxComboFormaExportar");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        // The subfolder "falta" is not created, so writing the PDF fails.
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "caminho"), f.path(QStringLiteral("falta/rel")));
        QTest::mouseClick(child<QToolButton>(dialog.get(), "B_Localiza"), Qt::LeftButton);
        // The failure goes to the ErrorGuard handler exactly once, shows no message box, leaves
        // the dialog open and writes no file.
        QCOMPARE(m_errors.size(), std::size_t(1));
        QVERIFY(f.boxes.empty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(f.otherFiles(), QStringList{});
    }

    void reportWindowOpensTheDialogModallyAndReleasesIt()
    {
        ExportFixture f(itemTable());
        auto query = f.query(QStringLiteral("SELECT * FROM ITEM"));
        ReportFixture report;
        auto window = forms::TF_Print_Form5::create<forms::TF_Print_Form5>();
        QPointer<TF_RelatorioExportar> seen;
        forms::TF_Print_Form5* hidden = nullptr;
        // Checks that the window handed the query, the report and the column count to the dialog,
        // then closes it with B_Sair.
        onNextModal([&](QWidget* modal) {
            seen = qobject_cast<TF_RelatorioExportar*>(modal);
            if (seen == nullptr) {
                modal->close();
                return;
            }
            QCOMPARE(seen->Q_Registro, query.get());
            QCOMPARE(seen->ppRelatorio, &report.report);
            QCOMPARE(seen->NumeroTotalColunas, 4);
            // The print form is captured while the dialog still exists, to show one was created.
            hidden = seen->printForm();
            QTest::mouseClick(child<QToolButton>(seen, "B_Sair"), Qt::LeftButton);
        });
        // Blocks until the modal dialog closes.
        window->exportar_relatorio(*query, report.report, 4);
        QVERIFY(hidden != nullptr);
        // The QPointer is null after the call returns, so the dialog was deleted once it closed.
        QVERIFY(seen.isNull());
        QVERIFY(m_errors.empty());
    }
};

QTEST_MAIN(TestTF_RelatorioExportar)
#include "tst_TF_RelatorioExportar.moc"
