// The layouts' print-time operations reading the real Shipping Report window on a generated demo
// database: the criteria echo as the window shows it, the session's user and company logo, the
// report title box and the column-name choice.
#include "../window/ShippingWindowFixture.h"
#include "PdfText.h"
#include "data/U_ZARNO.h"
#include "forms/TNumEdit.h"
#include "lookup/LookupDialogs.h"
#include "platform/report/MemoryPipeline.h"
#include "shipping/RadioGroup.h"
#include "shipping/TF_RExpedicao.h"
#include "shipping/WindowPrintState.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zarno;
using namespace zarno::shipping;

// Drives a real TF_RExpedicao window and prints the analytic layout. It then reads the PDF's first
// page to see that the header text comes from the window's state when print() runs.
class TestShippingLayoutsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void headerEchoesTheWindowAtPrintTime();

private:
    // Held by pointer so the demo session is built in initTestCase, before the lookup dialogs are
    // created.
    std::unique_ptr<shippingtest::DemoSession> m_session;
    QTemporaryDir m_dir;
};

void TestShippingLayoutsWindow::initTestCase()
{
    m_session = std::make_unique<shippingtest::DemoSession>();
    lookup::createLookupDialogs();
}

void TestShippingLayoutsWindow::cleanupTestCase()
{
    // Only the lookup dialogs are torn down here; m_session is released when the test object is
    // destroyed.
    lookup::destroyLookupDialogs();
}

void TestShippingLayoutsWindow::headerEchoesTheWindowAtPrintTime()
{
    // Company 1 matters: the load-list query and the company-name query both filter on company 1,
    // and UsuarioAtual() is later expected to print the login used here.
    m_session->login(QStringLiteral("ZARNO"), 1);
    auto window = forms::TF_Print_Form5::create<TF_RExpedicao>();
    QVERIFY(shippingtest::showActive(*window));
    // a load list of the company with shipped lots
    const QString loadList = QString::number(
        shippingtest::DemoSession::scalar(
            QStringLiteral(
                "SELECT MAX(P.SEQUENCIAL_ROMANEIO) FROM ZARNO_VEN.PEDIDO P, ZARNO_VEN.ITEM_PEDIDO IP, "
                "ZARNO_VEN.ITEM_PEDIDO_LOTE IPL, ZARNO_VEN.ROMANEIO R "
                "WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND "
                "IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO "
                "AND P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND R.CODIGO_EMPRESA = 1"))
            .toLongLong());
    // MAX over no matching rows gives NULL, which the conversion turns into "0". This guard
    // therefore fails when company 1 has no load list with lots.
    QVERIFY(loadList != QLatin1String("0"));
    // the window's own handlers fill the description as leaving the box does
    window->cbRomaneio->setChecked(true);
    // setChecked alone does not run the window's click handler, so it is called by hand, as the
    // exit handler is two lines below.
    window->cbRomaneioClick(window->cbRomaneio);
    window->nEdit1->setValue(loadList.toDouble());
    window->nEdit1Exit(window->nEdit1);
    QVERIFY2(!window->Label1->text().isEmpty(), qPrintable(loadList + " " + window->nEdit1->text() + " " +
                                                           QString::number(window->cbRomaneio->isChecked())));
    window->cbProducao->setChecked(true);
    window->EdtNomeRelatorio->setText(QStringLiteral("Conferência da Carga"));

    // The lambda is called when the layouts print, not when they are built. Changes made to the
    // window after this line would therefore still reach the PDF.
    ShippingLayouts layouts([&] { return windowPrintState(*window); }, {UsuarioAtual, LogotipoEmpresa});
    // One order row with a weight is enough to print a page. The lot subreport gets an empty
    // pipeline, so only the header and one line are printed.
    report::MemoryPipeline rows({"NUMERO_PEDIDO", "PESO"}, {{QStringLiteral("1"), 1.5}});
    report::MemoryPipeline lots({"NUMERO_LOTE"}, {});
    report::Report& a = layouts.ppAnalitico();
    a.setPipeline(&rows);
    a.controlByName("ppSubReport1").childReport()->setPipeline(&lots);
    a.setDeviceType("PDFFile");
    a.setOutputFileName(m_dir.filePath("a.pdf"));
    a.print();
    PdfText pdf(m_dir.filePath("a.pdf"));
    const QString text = pdf.lines(0).join('\n');
    const QString company =
        shippingtest::DemoSession::scalar(
            QStringLiteral("SELECT RAZAO_SOCIAL FROM ZARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))
            .toString();
    // Either spacing of the company code inside the brackets is accepted.
    QVERIFY2(text.contains(QStringLiteral("Empresa: ( 01) ") + company) ||
                 text.contains(QStringLiteral("Empresa: (01) ") + company),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Romaneio: %1 - %2").arg(loadList, window->Label1->text())),
             qPrintable(text));
    QVERIFY2(
        text.contains(QStringLiteral("Produção: %1 a %2")
                          .arg(window->AdrockDateTimeEdit1->text(), window->AdrockDateTimeEdit2->text())),
        qPrintable(text));
    // The order box was never ticked, so its criterion is echoed as <Todas>.
    QVERIFY2(text.contains(QStringLiteral("Pedido: <Todas>")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Conferência da Carga")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Usuário: ") + UsuarioAtual()), qPrintable(text));
    // the column-name choice of the window reaches both layouts
    window->cxColuna->setItemIndex(1);
    // Selecting index 1 on the radio group does not notify the layouts, so the change is passed on
    // with that button's caption.
    layouts.cxColunaPropertiesChange(window->cxColuna->button(1)->text());
    QCOMPARE(layouts.ppSintetico().controlByName("ppLabel117").caption(), QStringLiteral("Data Produção"));
}

QTEST_MAIN(TestShippingLayoutsWindow)
#include "tst_ShippingLayoutsWindow.moc"
