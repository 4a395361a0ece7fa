// The report run on the real window, offscreen, on the demo database: a click on Visualiza with
// the criteria set as a user sets them; the message of each check in order with the control that
// takes the focus, the no-rows message, the window's state after a synthetic run, the output
// chosen by the button, and a database error leaving the query closed and the window usable.

#include "shipping/ShippingRun.h"

#include "DemoDatabase.h"
#include "forms/TNumEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageBox.h"
#include "shipping/RadioGroup.h"
#include "shipping/TF_RExpedicao.h"
#include "tests/data/support/FaultInjectingDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace zarno::shipping;
using namespace shipping_test;

namespace {

const QDate kDay(2026, 12, 10);

// Ticks or unticks a box with a click on its square, as a user does.
void tick(QCheckBox* box, bool ticked = true)
{
    // Clicks only when the state differs, because a click on a box already in the wanted state
    // would flip it back. The point seven pixels in and halfway down aims at the box's square
    // rather than its label.
    if (box->isChecked() != ticked)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
    // Checked after the click so that a disabled box or a missed click fails with the box's object
    // name.
    EXPECT_EQ(box->isChecked(), ticked) << box->objectName().toStdString();
}

class ShippingRunWindow : public ::testing::Test
{
protected:
    // Runs once per suite. argc and argv are static because QApplication keeps references to them
    // for as long as it lives.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_shipping_run";
        static char* argv[] = {name, nullptr};
        // Another suite in the same process may already have made the application object.
        if (!qApp)
            new QApplication(argc, argv);
        // Every statement goes through the fault-injecting driver, passed on until a test arms it.
        s_faults = zarno::test::FaultInjectingDriver::install();
        // The login comes after the driver is installed, so the session's statements and the
        // package call below also pass through it, unarmed.
        DemoDatabase::instance().login();
        // Sets the session's company to 1, the same company that busiestLoadList filters on, so
        // the load list it returns is one the window can see.
        zarno::db::Query query("Data_Base");
        query.setSql({"BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;"});
        query.paramByName("empresa").setAsFloat(1);
        query.execSQL();
    }
    // Undoes the suite setup in reverse. The logout runs while the driver is still installed, and
    // only then is the driver removed and the shared fault plan dropped.
    static void TearDownTestSuite()
    {
        DemoDatabase::instance().logout();
        zarno::test::FaultInjectingDriver::uninstall();
        s_faults.reset();
    }

    // Every test gets fresh hooks and a fresh window. The presenter records each message and
    // answers Ok, so no real box blocks the run. The error handler records exception text. The
    // output hook takes the report's place and records the chosen output, the row count and the
    // request.
    void SetUp() override
    {
        zarno::ui::MessageBox::setPresenter([this](const zarno::ui::MessageBox::Request& request) {
            m_messages << request.text;
            return zarno::ui::MessageBox::Button::Ok;
        });
        zarno::ui::ErrorGuard::setHandler(
            [this](QObject*, const std::exception& error) { m_errors << QString::fromUtf8(error.what()); });
        m_output = std::make_unique<ShippingRun::ScopedOutput>(
            [this](TF_RExpedicao& window, const ReportRequest& request, bool printer) {
                m_outputs << (printer ? "Printer" : "Screen");
                // The row count is read while the output runs, which is the only moment this
                // fixture sees the main query's rows.
                m_rows = window.Q_Expedicao.recordCount();
                m_request = request;
            });
        // The window is made after the hooks, so any message it raises while opening goes to the
        // recorder. The clear at the end of SetUp then drops those messages.
        m_window = std::make_unique<TF_RExpedicao>();
        m_window->show();
        m_window->activateWindow();
        // The focus checks in the tests need an active window. The assertion stops the test here
        // if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // Puts the start and end of every date range on the same day, so no range is reversed and
        // each check passes until a test moves a start forward.
        for (auto* range :
             {m_window->AdrockDateTimeEdit1, m_window->AdrockDateTimeEdit2, m_window->cxDateEtiquetaInicial,
              m_window->cxDateEtiquetaFinal, m_window->AdrockDateTimeEdit5, m_window->AdrockDateTimeEdit6})
            range->setDate(kDay);
        // The movement range holds times as well as dates, so both of its ends get the same date
        // and the same hour.
        m_window->AdrockDateTimeEdit3->setDateTime(QDateTime(kDay, QTime(8, 0)));
        m_window->AdrockDateTimeEdit4->setDateTime(QDateTime(kDay, QTime(8, 0)));
        // Drops messages raised by the date changes, so each test sees only the messages its own
        // steps cause.
        m_messages.clear();
    }

    void TearDown() override
    {
        // The window goes first, while the output hook it may call and the hooks reset below are
        // still in place.
        m_window.reset();
        m_output.reset();
        zarno::ui::ErrorGuard::resetHandler();
        zarno::ui::MessageBox::resetPresenter();
    }

    // Types into a box and leaves it with Tab, as a user does.
    static void type(QWidget* box, const QString& text)
    {
        // Focus is set and pending events are handled before typing, so the box is ready to take
        // the keys.
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Ctrl+A followed by Backspace clears the old text, so the typed text replaces it instead
        // of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        // Leaving with Tab runs the box's exit handling, which a plain setText would not trigger.
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void click(QToolButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // Handles the events the click queued before any check reads the window's state.
        QApplication::processEvents();
    }

    // Returns the company 1 load list with the most order-item lot rows, so a run on it has rows
    // to show. When two lists have the same count, LIMIT 1 keeps whichever one the database
    // returns first.
    static double busiestLoadList()
    {
        return DemoDatabase::instance().scalar(
            "SELECT PED.SEQUENCIAL_ROMANEIO FROM \"ZARNO_VEN.PEDIDO\" PED"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO\" ITP ON ITP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO"
            " JOIN \"ZARNO_VEN.ITEM_PEDIDO_LOTE\" IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = "
            "ITP.SEQUENCIAL_ITEM_PEDIDO"
            " WHERE PED.CODIGO_EMPRESA = 1 AND PED.SEQUENCIAL_ROMANEIO IS NOT NULL"
            " GROUP BY PED.SEQUENCIAL_ROMANEIO ORDER BY COUNT(*) DESC LIMIT 1");
    }

    // Shared by the whole suite. Tests arm it and disarm it, and they read the statements and
    // failures it records.
    static inline std::shared_ptr<zarno::test::FaultPlan> s_faults;
    std::unique_ptr<ShippingRun::ScopedOutput> m_output;
    std::unique_ptr<TF_RExpedicao> m_window;
    QStringList m_messages;
    QStringList m_errors;
    QStringList m_outputs;
    // Stays at -1 until the output hook runs, so the greater-than-zero check also fails if no
    // output was ever produced.
    int m_rows = -1;
    ReportRequest m_request;
};

// One check of a run. The name becomes the test's suffix, set prepares the window, message is the
// only text expected, and focus returns the control that must end up holding the focus.
struct StopCase
{
    const char* name;
    std::function<void(TF_RExpedicao&)> set;
    const char* message;
    std::function<QWidget*(TF_RExpedicao&)> focus;
};

class ShippingRunStops : public ShippingRunWindow, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(ShippingRunStops, ShowsTheMessageAndMovesTheFocus)
{
    GetParam().set(*m_window);
    // Drops any message raised while the case was being set up, so only the click's messages are
    // compared.
    m_messages.clear();
    click(m_window->B_Visualiza);
    EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(QApplication::focusWidget(), GetParam().focus(*m_window))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_TRUE(m_outputs.isEmpty());
    // A stopped run must not leave the main query open.
    EXPECT_FALSE(m_window->Q_Expedicao.isActive());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

// Ticks the box and moves the start one day past its end, which makes the range reversed, since
// SetUp put both ends on the same day.
void reversed(QCheckBox* box, QDateTimeEdit* start)
{
    tick(box);
    start->setDateTime(start->dateTime().addDays(1));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ShippingRunStops,
    ::testing::Values(
        StopCase{"no criterion", [](TF_RExpedicao& w) { tick(w.cbRomaneio, false); },
                 "É Necessário escolher uma das opções!!!", [](TF_RExpedicao& w) { return w.cbRomaneio; }},
        StopCase{"only the region",
                 [](TF_RExpedicao& w) {
                     tick(w.cbRomaneio, false);
                     tick(w.cbRegiao);
                 },
                 "É Necessário escolher uma das opções!!!", [](TF_RExpedicao& w) { return w.cbRomaneio; }},
        StopCase{"production dates", [](TF_RExpedicao& w) { reversed(w.cbProducao, w.AdrockDateTimeEdit1); },
                 "Data de Produção Inválida!!!", [](TF_RExpedicao& w) { return w.AdrockDateTimeEdit1; }},
        StopCase{"packing dates", [](TF_RExpedicao& w) { reversed(w.CbEtiqueta, w.cxDateEtiquetaInicial); },
                 "Data de Produção Inválida!!!", [](TF_RExpedicao& w) { return w.cxDateEtiquetaInicial; }},
        StopCase{"movement", [](TF_RExpedicao& w) { reversed(w.cbMovimento, w.AdrockDateTimeEdit3); },
                 "Data de Movimentação Inválida!!!", [](TF_RExpedicao& w) { return w.AdrockDateTimeEdit3; }},
        StopCase{"invoicing", [](TF_RExpedicao& w) { reversed(w.cbFaturamento, w.AdrockDateTimeEdit5); },
                 "Data de Faturamento Inválida!!!", [](TF_RExpedicao& w) { return w.AdrockDateTimeEdit5; }},
        StopCase{"production order 0 alone",
                 [](TF_RExpedicao& w) {
                     tick(w.cbRomaneio, false);
                     tick(w.cbOp);
                     // A production order number of 0 counts as no number, so the order box alone
                     // still stops the run.
                     w.nEdit7->setText("0");
                 },
                 "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!",
                 [](TF_RExpedicao& w) { return w.cbOp; }},
        StopCase{"a bad line list",
                 [](TF_RExpedicao& w) {
                     tick(w.cbLinhas);
                     // The item 10 passes, and the message quotes the first item that does not,
                     // 2.5.
                     w.sEdit1->setText("10,2.5");
                 },
                 "Código de linha inválido na lista de linhas: \"2.5\"!!!",
                 [](TF_RExpedicao& w) { return w.sEdit1; }},
        StopCase{"box number alone in a synthetic run",
                 [](TF_RExpedicao& w) {
                     tick(w.cbRomaneio, false);
                     tick(w.cbCaixa);
                     w.sEdit4->setText("X");
                     // Switching to the synthetic type clears the box number, as the synthetic-run
                     // test also shows, so nothing is left to run on.
                     w.rgTipoImpressaoNovo->button(1)->click();
                 },
                 "É Necessário escolher uma das opções!!!", [](TF_RExpedicao& w) { return w.cbRomaneio; }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "production order 0 alone"
        // becomes production_order_0_alone.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(ShippingRunWindow, NoRowsShowsTheMessageWithItsLineBreak)
{
    // The load list box ticked with 0: the condition is added with 0 and nothing matches.
    click(m_window->B_Visualiza);
    EXPECT_EQ(m_messages,
              QStringList{"Não há nada para Imprimir ou Usuário sem permissões!\rPor favor verifique se seu "
                          "usuário pode visualizar todas as regiões de venda ou se tem permissão em pelo "
                          "menos uma!"});
    EXPECT_TRUE(m_outputs.isEmpty());
}

// Switching the type unticks the box, so the box is ticked again afterwards to show that the run
// itself also clears it.
TEST_F(ShippingRunWindow, SyntheticRunUnticksTheBoxNumberAndPrintsFromImprime)
{
    const double romaneio = busiestLoadList();
    type(m_window->nEdit1, QString::number(romaneio));
    tick(m_window->cbCaixa);
    m_window->sEdit4->setText("X");
    m_window->rgTipoImpressaoNovo->button(1)->click();
    tick(m_window->cbCaixa); // ticked again after the type change
    m_window->sEdit4->setText("X");
    m_messages.clear();
    click(m_window->B_Imprime);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(m_outputs, QStringList{"Printer"});
    EXPECT_GT(m_rows, 0);
    EXPECT_FALSE(m_window->cbCaixa->isChecked());
    EXPECT_TRUE(m_window->sEdit4->text().isEmpty());
    // The synthetic type runs from its own base statement, and the box-number condition is absent
    // from the report's lines.
    EXPECT_EQ(m_request.baseStatement, "Q_ExpedicaoSintetico");
    EXPECT_FALSE(m_request.report.lines.join('\n').contains("NUMERO_CAIXA = :CAIXA"));
    EXPECT_TRUE(m_window->Q_ResumoAbate.isActive());
}

TEST_F(ShippingRunWindow, VisualizaPreviewsTheLoadListWithTheNotesOfItsOrders)
{
    const double romaneio = busiestLoadList();
    type(m_window->nEdit1, QString::number(romaneio));
    m_window->rgTipoImpressaoNovo->button(1)->click();
    // This box makes the request carry the notes of the list's orders, shown and starting with the
    // order label.
    tick(m_window->CheckBox1);
    click(m_window->B_Visualiza);
    EXPECT_EQ(m_outputs, QStringList{"Screen"});
    EXPECT_TRUE(m_request.layoutSettings.loadListNotesVisible);
    EXPECT_TRUE(m_request.layoutSettings.loadListNotes.startsWith("(Pedido: "))
        << m_request.layoutSettings.loadListNotes.toStdString();
}

TEST_F(ShippingRunWindow, ADatabaseErrorLeavesTheQueryClosedAndTheWindowUsable)
{
    const double romaneio = busiestLoadList();
    type(m_window->nEdit1, QString::number(romaneio));
    m_messages.clear();

    // Which statement of a run is the slaughter-lot summary (the first click also leaves the box,
    // whose exit handler sends statements of its own).
    click(m_window->B_Visualiza);
    // Armed with no failures, the plan only records. The first click has already left the box, so
    // this recording holds the second run's statements alone.
    s_faults->arm({});
    click(m_window->B_Visualiza);
    ASSERT_EQ(m_outputs, (QStringList{"Screen", "Screen"}));
    int summary = 0;
    // Numbers the statements from 1. If more than one statement names the summary view, the last
    // one is kept.
    for (std::size_t i = 0; i < s_faults->statements.size(); ++i) {
        if (QString::fromStdString(s_faults->statements[i])
                .contains("V_LOTE_ABATE_ROMANEIO", Qt::CaseInsensitive))
            summary = static_cast<int>(i) + 1;
    }
    ASSERT_GT(summary, 0);

    // The summary's cursor opens and its rows fail to come: the query is left closed.
    m_outputs.clear();
    // Arms a failure on the summary's statement, using the same count as the recording run.
    s_faults->arm({}, {summary});
    click(m_window->B_Visualiza);
    // Copied before the plan is disarmed, so the checks read what this run recorded.
    const std::vector<std::string> failed = s_faults->failed;
    s_faults->disarm();
    ASSERT_EQ(failed.size(), 1u);
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.front().contains("ORA-03113")) << m_errors.front().toStdString();
    // The main query ran before the summary and stays open. The output is never reached.
    EXPECT_TRUE(m_window->Q_Expedicao.isActive());
    EXPECT_FALSE(m_window->Q_ResumoAbate.isActive());
    EXPECT_TRUE(m_outputs.isEmpty());

    m_errors.clear();
    // A following click must work with no error, produce output, and reopen the summary.
    click(m_window->B_Visualiza);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(m_outputs, QStringList{"Screen"});
    EXPECT_TRUE(m_window->Q_ResumoAbate.isActive());
}

} // namespace
