// Fault injection in the module's session statements: the module loaded with dlopen as a host
// loads it, with every database statement of an action made to fail in turn (a driver put in place
// of the real one fails the n-th statement). A table gives each statement's expected outcome; in
// every case the module's windows stay usable, no window is left behind, the host's hand-over rows
// are still there until a hand-over succeeds, and the session keeps its company and parameters.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/data/support/FaultInjectingDriver.h"
#include "tests/reliability/LoadedModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace zarno;

namespace {

const QString kHost = QStringLiteral("HOST_TEST");

// What a failing statement leads to, as the user or the host sees it.
enum class Reaction
{
    HostOnly,    // the export fails and reports to the host; no window of the module appears
    ErrorWindow, // the module's message window shows the database's text for the failure
    DefaultBox,  // the toolkit's default error box shows the failure as it came (the message
                 // window's own statement failed too)
    Previewed,   // no message: the report's preview comes up all the same
};

const char* reactionName(Reaction reaction)
{
    switch (reaction) {
    case Reaction::HostOnly:
        return "host only";
    case Reaction::ErrorWindow:
        return "error window";
    case Reaction::DefaultBox:
        return "default error box";
    case Reaction::Previewed:
        return "previewed";
    }
    return "?";
}

// The text the stand-in server gives for the dropped connection the driver pretends.
const QString kShownText =
    QStringLiteral("A conexão com o banco de dados foi perdida. Entre no sistema novamente.");

struct Expected
{
    const char* statement; // the start of the statement text
    Reaction reaction;
};

struct Loaded : test::LoadedModule
{
    std::shared_ptr<test::FaultPlan> plan;
};

Loaded& loaded()
{
    static Loaded state;
    return state;
}

db::Database* moduleDatabase()
{
    return db::EngineSession::instance().findDatabase(QStringLiteral("Data_Base"));
}

QStringList hostColumn(const QString& sql)
{
    db::Database host(kHost);
    host.attach(loaded().host);
    db::Query query(kHost);
    query.sql().setText(sql);
    query.open();
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.field(0).asString();
    return values;
}

void hostExec(const QString& sql)
{
    loaded().hostExec(kHost, sql);
}

const QStringList& handOverRows()
{
    static const QStringList rows = {QStringLiteral("*BDE*LANGUAGE=1"),
                                     QStringLiteral("*BDE*DEFAULT COMPANY=1"),
                                     QStringLiteral("*BDE*SERVER NAME=fault")};
    return rows;
}

void writeHandOverRows()
{
    hostExec(QStringLiteral("delete zarno.zarno_session"));
    for (int index = 0; index < handOverRows().size(); ++index) {
        const QStringList parts = handOverRows()[index].split(QLatin1Char('='));
        hostExec(
            QStringLiteral("insert into zarno.zarno_session (name, c_value, n_value) values ('%1', '%2', %3)")
                .arg(parts[0], parts[1])
                .arg(index + 1));
    }
}

QStringList sessionRows()
{
    return hostColumn(
        QStringLiteral("select name || '=' || c_value from zarno.zarno_session order by n_value"));
}

QString moduleCompany()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral("select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual"));
    query.open();
    return query.field(0).asString();
}

QWidgetList shippingWindows()
{
    QWidgetList windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_RExpedicao") && widget->isVisible())
            windows << widget;
    return windows;
}

int topLevelWidgetCount()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(QApplication::topLevelWidgets().size());
}

struct Seen
{
    QStringList modals;    // object names of the modal windows that came up, in order
    QString errorText;     // the text the message window showed, when it came up
    QString previewStatus; // the preview's status line when it was closed
    bool closedByEnter = true;
};

// A report preview is closed with Escape once its pages are made ("Página 1 de N") or an error
// was shown over it; after a minute without either it is closed whatever its state (then it does
// not count as closed by a key).
void closeWhenMade(QWidget* preview, Seen& seen, const QElapsedTimer& shown)
{
    const auto* status = preview->findChild<QLabel*>(QStringLiteral("L_Status"));
    const QString text = status ? status->text() : QString();
    const bool done = text.startsWith(QStringLiteral("Página ")) || seen.modals.size() > 1;
    if (!done && shown.elapsed() < 60000)
        return;
    seen.previewStatus = text;
    preview->activateWindow();
    QApplication::setActiveWindow(preview);
    if (done) {
        QTest::keyClick(preview, Qt::Key_Escape);
    } else {
        seen.closedByEnter = false;
        preview->close();
    }
}

// Runs `action` while a timer closes each modal window it opens (Enter on a message, Escape on a
// preview, as a user does).
Seen runAnsweringModals(const std::function<void()>& action)
{
    Seen seen;
    QTimer poll;
    QWidget* handled = nullptr;
    QElapsedTimer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            handled = nullptr; // the message window is one object, shown again for the next error
            return;
        }
        if (modal->objectName() == QLatin1String("F_Preview")) {
            if (modal != handled) {
                handled = modal;
                seen.modals << modal->objectName();
                shown.start();
            }
            closeWhenMade(modal, seen, shown);
            return;
        }
        if (modal != handled) {
            handled = modal;
            seen.modals << (modal->objectName().isEmpty()
                                ? QString::fromLatin1(modal->metaObject()->className())
                                : modal->objectName());
            if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                seen.errorText = memo->toPlainText();
            else if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen.errorText = box->text();
            // Keys reach a window's shortcuts only while it is the active window.
            modal->activateWindow();
            QApplication::setActiveWindow(modal);
            QTest::keyClick(modal, Qt::Key_Return);
        } else {
            seen.closedByEnter = false;
            modal->close();
        }
    });
    poll.start(10);
    action();
    poll.stop();
    return seen;
}

Reaction reactionSeen(const Seen& seen)
{
    if (seen.modals.contains(QStringLiteral("F_Erro")))
        return Reaction::ErrorWindow;
    if (seen.modals.contains(QStringLiteral("QMessageBox")))
        return Reaction::DefaultBox;
    if (seen.modals.contains(QStringLiteral("F_Preview")))
        return Reaction::Previewed;
    return Reaction::HostOnly;
}

void expectReaction(Reaction expected, const Seen& seen)
{
    EXPECT_STREQ(reactionName(reactionSeen(seen)), reactionName(expected))
        << "modals: " << seen.modals.join(QLatin1Char(',')).toStdString();
    if (expected == Reaction::ErrorWindow) {
        EXPECT_EQ(seen.errorText, kShownText);
    }
    if (expected == Reaction::DefaultBox) {
        EXPECT_TRUE(seen.errorText.contains(QLatin1String(test::FaultInjectingDriver::errorText())))
            << seen.errorText.toStdString();
    }
    EXPECT_TRUE(seen.closedByEnter);
}

const Expected* expectationFor(const std::vector<Expected>& table, const std::string& statement)
{
    for (const Expected& expected : table)
        if (statement.rfind(expected.statement, 0) == 0)
            return &expected;
    return nullptr;
}

class SessionFaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Loaded& state = loaded();
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        state.createDatabase();
        state.plan = test::FaultInjectingDriver::install();
        const QString failure = state.openHostAndLoad();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // The statements `action` sends when nothing fails.
    static std::vector<std::string> statementsOf(const std::function<void()>& action)
    {
        loaded().plan->arm({});
        runAnsweringModals(action);
        std::vector<std::string> statements = loaded().plan->statements;
        loaded().plan->disarm();
        return statements;
    }

    // A clean hand-over: the parameters applied, the rows gone.
    static void handOver()
    {
        writeHandOverRows();
        loaded().plan->disarm();
        loaded().dbSync(nullptr, loaded().host, nullptr);
        ASSERT_TRUE(moduleDatabase()->isAttached());
        ASSERT_EQ(moduleDatabase()->params().value(QStringLiteral("SERVER NAME")), QStringLiteral("fault"));
        ASSERT_TRUE(sessionRows().isEmpty());
    }
};

// Each statement of the hand-over fails in turn. Database1 is attached to the host's connection by
// then, so the export shows the failure in the module's error window (and on standard error); the
// rows stay in the session table, so that a repeated hand-over still finds them.
TEST_F(SessionFaults, HandOverStatementsFailInTurn)
{
    const std::vector<Expected> table = {
        {"select * from zarno.zarno_session where name like '*BDE*%'", Reaction::ErrorWindow},
        {"delete zarno.zarno_session where name like '*BDE*%'", Reaction::ErrorWindow},
    };
    writeHandOverRows();
    const std::vector<std::string> statements =
        statementsOf([] { loaded().dbSync(nullptr, loaded().host, nullptr); });
    ASSERT_FALSE(statements.empty());
    for (int n = 1; n <= static_cast<int>(statements.size()); ++n) {
        SCOPED_TRACE(statements[n - 1]);
        const Expected* expected = expectationFor(table, statements[n - 1]);
        ASSERT_NE(expected, nullptr) << "no expected outcome for this statement";
        writeHandOverRows();
        const int widgets = topLevelWidgetCount();
        loaded().plan->arm({n});
        const Seen seen = runAnsweringModals([] { loaded().dbSync(nullptr, loaded().host, nullptr); });
        ASSERT_EQ(loaded().plan->failed.size(), 1u);
        loaded().plan->disarm();
        expectReaction(expected->reaction, seen);
        EXPECT_EQ(sessionRows(), handOverRows()) << "a hand-over row was lost";
        EXPECT_EQ(topLevelWidgetCount(), widgets);
        handOver();
    }
}

// Each statement of opening the Shipping Report window (modeless) fails in turn, after a
// hand-over. The creation's failure goes to the host and leaves no window; the next opening works
// and the session keeps its parameters and company.
TEST_F(SessionFaults, OpeningStatementsFailInTurn)
{
    handOver();
    hostExec(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(1); END;"));
    const QString company = moduleCompany();
    const QStringList params = moduleDatabase()->params().lines();
    // The window's creation handlers run their statements guarded, after the window is up: each
    // failure reaches the message window and the window opens all the same.
    const std::vector<Expected> table = {
        {"select * from(\nselect codigo_empresa,", Reaction::ErrorWindow},
        {"SELECT VISUALIZAR_REGIOES", Reaction::ErrorWindow},
        {"select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual", Reaction::ErrorWindow},
        {" select /*PRG #344*/ p.filtro_digitacao_pedido", Reaction::ErrorWindow},
    };
    const auto open = [] { loaded().openWindow(nullptr, 0); };
    // The module keeps a modeless window until it is released; hiding it keeps the test's
    // windows apart.
    const auto closeAll = [] {
        for (QWidget* window : shippingWindows())
            window->hide();
    };
    const std::vector<std::string> statements = statementsOf(open);
    closeAll();
    for (int n = 1; n <= static_cast<int>(statements.size()); ++n) {
        SCOPED_TRACE(statements[n - 1]);
        const Expected* expected = expectationFor(table, statements[n - 1]);
        ASSERT_NE(expected, nullptr) << "no expected outcome for this statement";
        const int widgets = topLevelWidgetCount();
        loaded().plan->arm({n});
        const Seen seen = runAnsweringModals(open);
        ASSERT_EQ(loaded().plan->failed.size(), 1u);
        loaded().plan->disarm();
        const int shownAfterFault = static_cast<int>(shippingWindows().size());
        expectReaction(expected->reaction, seen);
        EXPECT_EQ(shownAfterFault, 1);
        // A window that opened is kept by the module until it is released; nothing else stays.
        EXPECT_EQ(topLevelWidgetCount(), widgets + shownAfterFault) << "a window was left behind";
        closeAll();
        runAnsweringModals(open);
        EXPECT_EQ(shippingWindows().size(), 1) << "the window no longer opens";
        closeAll();
        EXPECT_EQ(moduleCompany(), company);
        EXPECT_EQ(moduleDatabase()->params().lines(), params);
    }
}

// Each statement of a load-list search in the window fails in turn, alone and together with the
// statement that asks the database for the error's text.
TEST_F(SessionFaults, SearchStatementsFailInTurn)
{
    handOver();
    hostExec(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(1); END;"));
    runAnsweringModals([] { loaded().openWindow(nullptr, 0); });
    ASSERT_EQ(shippingWindows().size(), 1);
    QWidget* window = shippingWindows().first();
    auto* search = window->findChild<QToolButton*>(QStringLiteral("B_Romaneio"));
    ASSERT_NE(search, nullptr);
    const auto click = [search] { QTest::mouseClick(search, Qt::LeftButton); };
    const std::vector<std::string> statements = statementsOf(click);
    // The search dialog's list, the check of shipped items and the load list's description: each
    // failure reaches the message window; when the message window's own statement fails as well,
    // the default error box shows the original error.
    const std::vector<Expected> table = {
        {"SELECT * FROM (\n SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO", Reaction::ErrorWindow},
        {" SELECT 1  \n FROM zarno_ven.item_pedido_lote ipl,", Reaction::ErrorWindow},
        {"SELECT PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY') FROM ZARNO_VEN.ROMANEIO",
         Reaction::ErrorWindow},
    };
    const int widgets = topLevelWidgetCount();
    const QString company = moduleCompany();
    for (int n = 1; n <= static_cast<int>(statements.size()); ++n) {
        const Expected* expected = expectationFor(table, statements[n - 1]);
        ASSERT_NE(expected, nullptr) << "no expected outcome for: " << statements[n - 1];
        for (const bool translationFails : {false, true}) {
            SCOPED_TRACE(statements[n - 1] + (translationFails ? " (and its translation)" : ""));
            loaded().plan->arm(translationFails ? std::set<int>{n, n + 1} : std::set<int>{n});
            const Seen seen = runAnsweringModals(click);
            const std::vector<std::string> failed = loaded().plan->failed;
            loaded().plan->disarm();
            ASSERT_EQ(failed.size(), translationFails ? 2u : 1u);
            if (translationFails) {
                EXPECT_EQ(failed[1], "select zarno.pkg_erro.mensagem_erro(:1) mensagem from dual");
            }
            expectReaction(translationFails ? Reaction::DefaultBox : expected->reaction, seen);
            EXPECT_EQ(topLevelWidgetCount(), widgets) << "a window was left behind";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(moduleCompany(), company);
            EXPECT_TRUE(window->isVisible());
            // The search still works afterwards.
            EXPECT_EQ(statementsOf(click), statements);
        }
    }
}

// A Shipping Report window opened (modeless) as the host opens it, with the load list typed into
// its box, the synthetic report chosen and the orders' notes ticked, as a user sets them.
QWidget* reportWindowFor(const QString& loadList)
{
    for (QWidget* earlier : shippingWindows())
        earlier->close();
    runAnsweringModals([] { loaded().openWindow(nullptr, 0); });
    if (shippingWindows().size() != 1)
        return nullptr;
    QWidget* window = shippingWindows().first();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    auto* box = window->findChild<QWidget*>(QStringLiteral("nEdit1"));
    auto* notes = window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* type = window->findChild<QWidget*>(QStringLiteral("rgTipoImpressaoNovo"));
    const QList<QRadioButton*> types = type ? type->findChildren<QRadioButton*>() : QList<QRadioButton*>();
    if (!box || !notes || types.size() != 2)
        return nullptr;
    test::LoadedModule::typeInto(box, loadList);
    QRadioButton* synthetic = types[1];
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(synthetic), static_cast<QAbstractButton*>(notes)})
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(7, button->height() / 2));
    QApplication::processEvents();
    return synthetic->isChecked() && notes->isChecked() ? window : nullptr;
}

void clickVisualiza(QWidget* window)
{
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("B_Visualiza")), Qt::LeftButton);
}

// What a failing statement of a report run leads to: the reaction, whether the preview comes up
// (over an error, empty) and which queries may stay open until the window's next run or its
// closing (FormClose closes Q_Expedicao).
struct RunExpected
{
    const char* statement;
    Reaction reaction;
    bool previewComesUp;
    std::vector<const char*> mayStayOpen;
};

constexpr const char* kExpedicao = "SELECT   DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO";
constexpr const char* kResumoAbate = "SELECT v.data_impressa data_producao,";

bool startsWithAny(const std::string& statement, const std::vector<const char*>& prefixes)
{
    for (const char* prefix : prefixes)
        if (statement.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Statements with more cursors open now than in `before`.
std::vector<std::string> newlyOpen(const std::map<std::string, int>& before)
{
    std::vector<std::string> statements;
    for (const auto& [statement, count] : loaded().plan->openCursors) {
        const auto was = before.find(statement);
        if (count > (was == before.end() ? 0 : was->second))
            statements.push_back(statement);
    }
    return statements;
}

// Each statement of a report run (Visualiza) fails in turn, on a window of its own so that the
// statements only a window's first run sends (the layouts' user and logo) are among them; those
// that reach the message window fail again together with the message window's own statement.
// Afterwards no modal stays, no window is left behind, only the queries the table names stay open,
// the same window previews the report at the next click, and closing it leaves no query open.
TEST_F(SessionFaults, ReportRunStatementsFailInTurn)
{
    handOver();
    hostExec(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(1); END;"));
    const QString loadList = loaded().busiestLoadList();
    ASSERT_FALSE(loadList.isEmpty());
    // The shipped-items check, the load list's order notes, Q_Expedicao and Q_ResumoAbate reach the
    // message window and end the run; Q_Expedicao keeps its rows when Q_ResumoAbate fails, as the
    // window's data. The layouts' user is read while the preview makes the first page: the message
    // window comes up over the preview, which stays empty, and both queries keep what they had not
    // read. The logo is read guarded by design: the report prints without it.
    const std::vector<RunExpected> table = {
        {" SELECT 1  \n FROM zarno_ven.item_pedido_lote ipl,", Reaction::ErrorWindow, false, {}},
        {"SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM ZARNO_VEN.PEDIDO",
         Reaction::ErrorWindow,
         false,
         {}},
        {kExpedicao, Reaction::ErrorWindow, false, {}},
        {kResumoAbate, Reaction::ErrorWindow, false, {kExpedicao}},
        {"select user \"USER\" from dual", Reaction::ErrorWindow, true, {kExpedicao, kResumoAbate}},
        {"SELECT LOGOTIPO FROM ZARNO_FIS.EMPRESA", Reaction::Previewed, true, {}},
    };
    const auto expectationOf = [&table](const std::string& statement) -> const RunExpected* {
        for (const RunExpected& expected : table)
            if (statement.rfind(expected.statement, 0) == 0)
                return &expected;
        return nullptr;
    };

    const int cursorsBeforeWindows = loaded().plan->openCursorCount();
    QWidget* window = reportWindowFor(loadList);
    ASSERT_NE(window, nullptr);
    loaded().plan->arm({});
    const Seen clean = runAnsweringModals([window] { clickVisualiza(window); });
    const std::vector<std::string> statements = loaded().plan->statements;
    loaded().plan->disarm();
    ASSERT_STREQ(reactionName(reactionSeen(clean)), reactionName(Reaction::Previewed));
    ASSERT_TRUE(clean.previewStatus.startsWith(QStringLiteral("Página ")))
        << clean.previewStatus.toStdString();
    window->close();
    ASSERT_EQ(loaded().plan->openCursorCount(), cursorsBeforeWindows);

    for (int n = 1; n <= static_cast<int>(statements.size()); ++n) {
        const RunExpected* expected = expectationOf(statements[n - 1]);
        ASSERT_NE(expected, nullptr) << "no expected outcome for: " << statements[n - 1];
        std::vector<bool> variants = {false};
        if (expected->reaction == Reaction::ErrorWindow)
            variants.push_back(true);
        for (const bool translationFails : variants) {
            SCOPED_TRACE(statements[n - 1] + (translationFails ? " (and its translation)" : ""));
            window = reportWindowFor(loadList);
            ASSERT_NE(window, nullptr);
            const int widgets = topLevelWidgetCount();
            const std::map<std::string, int> cursors = loaded().plan->openCursors;
            loaded().plan->arm(translationFails ? std::set<int>{n, n + 1} : std::set<int>{n});
            const Seen seen = runAnsweringModals([window] { clickVisualiza(window); });
            const std::vector<std::string> failed = loaded().plan->failed;
            loaded().plan->disarm();
            ASSERT_EQ(failed.size(), translationFails ? 2u : 1u);
            if (translationFails) {
                EXPECT_EQ(failed[1], "select zarno.pkg_erro.mensagem_erro(:1) mensagem from dual");
            }
            expectReaction(translationFails ? Reaction::DefaultBox : expected->reaction, seen);
            EXPECT_EQ(seen.modals.contains(QStringLiteral("F_Preview")), expected->previewComesUp)
                << "modals: " << seen.modals.join(QLatin1Char(',')).toStdString();
            for (const std::string& statement : newlyOpen(cursors))
                EXPECT_TRUE(startsWithAny(statement, expected->mayStayOpen)) << "left open: " << statement;
            EXPECT_EQ(topLevelWidgetCount(), widgets) << "a window was left behind";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

            const Seen again = runAnsweringModals([window] { clickVisualiza(window); });
            EXPECT_STREQ(reactionName(reactionSeen(again)), reactionName(Reaction::Previewed))
                << "modals: " << again.modals.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(again.previewStatus.startsWith(QStringLiteral("Página ")))
                << again.previewStatus.toStdString();
            window->close();
            EXPECT_EQ(loaded().plan->openCursorCount(), cursorsBeforeWindows) << "a query stays open";
        }
    }
}

TEST_F(SessionFaults, LibExitAfterTheFaults)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    loaded().libExit();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // Every query of the module's windows went with them.
    EXPECT_EQ(loaded().plan->openCursorCount(), 0);
    EXPECT_TRUE(db::EngineSession::instance().isValid(loaded().host));
    EXPECT_EQ(dlclose(loaded().library), 0);
    db::EngineSession::instance().closeDatabase(loaded().host);
}

} // namespace
