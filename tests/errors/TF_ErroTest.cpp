// The message window on a stand-in database attached as "Data_Base": path A shows the host's text
// for the error and keeps the raw one; path B records the accounting inconsistencies, shows them
// only when there are some, and clears them; the copied technical text is exact to the byte.

#include "errors/TF_Erro.h"

#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"
#include "tests/data/support/RecordingDriver.h"
#include "tests/data/support/StandinDatabase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace zarno;

// gtest uses this overload to print QString values in failed expectations as quoted UTF-8 text
// instead of raw bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// These are the exact texts path B sends, spaces included. They are compared whole through
// StatementLog::count, so a change in spacing breaks the match.
const std::string kRecord = "BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
const std::string kClear = "BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                           "ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;";

// Calls `action` while a timer hands every modal window it opens to `answer`, again on each tick
// while one stays open (a Return sent before the window is active is lost); returns their names.
QStringList whileAnsweringModals(const std::function<void()>& action,
                                 const std::function<void(QWidget*)>& answer)
{
    QStringList seen;
    QTimer poll;
    // The lambda captures by reference and fires only while action() runs an event loop, such as
    // the one a modal exec() starts.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A window that stays open over several ticks is listed once, while two windows shown in
        // turn are both listed, in order.
        if (seen.isEmpty() || seen.back() != modal->objectName())
            seen << modal->objectName();
        answer(modal);
    });
    // The timer polls every 20 ms and is stopped before returning, so it never fires after `seen`
    // and `answer` are gone.
    poll.start(20);
    action();
    poll.stop();
    return seen;
}

class MessageWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps the argc and argv it is given, so they are static to outlive it.
        static int argc = 1;
        static char name[] = "module_message_window";
        static char* argv[] = {name, nullptr};
        s_application = new QApplication(argc, argv);
        s_database = new test::StandinDatabase();
        // The database and the recording driver are set up once for the whole suite. The log is
        // kept behind a heap pointer so teardown controls when this copy is dropped.
        s_log = new std::shared_ptr<test::StatementLog>(test::RecordingDriver::install());
    }
    static void TearDownTestSuite()
    {
        // Deleted in reverse order of creation, so the QApplication goes last.
        delete s_log;
        delete s_database;
        delete s_application;
    }
    void SetUp() override
    {
        // Each test opens its own host connection after the recording driver is installed, so that
        // connection's statements reach the log.
        m_host = s_database->openHostConnection();
        // Queries in the tests and in the windows find this database by the name "Data_Base".
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_host);
        m_window = std::make_unique<TF_Erro>();
        // Cleared after attach and window creation, so set-up statements do not count against the
        // test.
        log().clear();
    }
    void TearDown() override
    {
        m_window.reset();
        // Widgets scheduled with deleteLater during the test are destroyed here, before the
        // database is released and the connection closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_database.reset();
        db::EngineSession::instance().closeDatabase(m_host);
    }

    static test::StatementLog& log() { return **s_log; }

    // Translates `message` and closes the window the way `close` does; returns what it showed.
    QString translate(const QString& message, const std::function<void(TF_Erro&)>& close = {})
    {
        QString shown;
        // Translate shows the window modally, so the answer runs inside that loop. It reads the
        // text shown, then closes the window with `close`, or with the OK button when `close` is
        // empty.
        const QStringList seen = whileAnsweringModals([&] { m_window->Translate(nullptr, message); },
                                                      [&](QWidget*) {
                                                          shown = m_window->Memo1()->toPlainText();
                                                          if (close)
                                                              close(*m_window);
                                                          else
                                                              m_window->SpeedButton1()->click();
                                                      });
        // Each translate must open the message window exactly once and no other window.
        EXPECT_EQ(seen, QStringList{QStringLiteral("F_Erro")});
        return shown;
    }

    void addPendingInconsistency(int company, const QString& kind, const QString& description)
    {
        // Writes through the host connection's own SQLite handle because a temp table exists only
        // on the connection that created it.
        auto* native =
            static_cast<sqlite3*>(db::EngineSession::instance().connection(m_host)->nativeHandle());
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(native,
                                     "INSERT INTO temp.\"ZARNO_FIS.TMP_INCONSISTENCIA_CONTABIL\""
                                     " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(insert, 1, company);
        // The date is bound as the engine's day count, the form the engine reads dates in.
        sqlite3_bind_double(insert, 2, db::toDayCount(QDate(2026, 11, 30)));
        // The key is 4711 plus the company, so company 1 gets 4712 and company 2 gets 4713.
        sqlite3_bind_int(insert, 3, 4711 + company);
        const QByteArray kindText = kind.toUtf8();
        const QByteArray descriptionText = description.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy bytes owned by QByteArrays that die at scope end; the
        // string literal in column 5 lasts for the whole run, so SQLITE_STATIC is enough.
        sqlite3_bind_text(insert, 4, kindText.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, "NF 1234", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, descriptionText.constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }

    int recordedInconsistencies()
    {
        // Counts through the engine on "Data_Base", the same path the module uses, instead of the
        // raw handle.
        db::Query count(QStringLiteral("Data_Base"));
        count.sql().setText(QStringLiteral("select count(*) N from zarno_fis.inconsistencia_contabilizacao"));
        count.open();
        return static_cast<int>(count.field(0).asInteger());
    }

    db::DbHandle m_host = nullptr;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_Erro> m_window;
    static QApplication* s_application;
    static test::StandinDatabase* s_database;
    static std::shared_ptr<test::StatementLog>* s_log;
};

QApplication* MessageWindow::s_application = nullptr;
test::StandinDatabase* MessageWindow::s_database = nullptr;
std::shared_ptr<test::StatementLog>* MessageWindow::s_log = nullptr;

TEST_F(MessageWindow, PathAShowsTheHostsTextAndKeepsTheRawOne)
{
    struct Case
    {
        const char* title;
        QString raw;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"known code", QStringLiteral("ORA-00001: unique constraint (ZARNO.PK_X) violated"),
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        {"text without a code is shown as it is", QStringLiteral("Falha de comunicação"),
         QStringLiteral("Falha de comunicação")},
        {"marker in small letters stays on path A", QStringLiteral("ORA-01722: invalid number (ctb_online)"),
         QStringLiteral("Número inválido.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The log is cleared per case, so the final check sees only this case's statements.
        log().clear();
        EXPECT_EQ(translate(c.raw), c.shown);
        EXPECT_EQ(m_window->sMensagemTecnica(), c.raw);
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_EQ(m_window->result(), QDialog::Accepted);
        // No statement mentioning INCONSISTENCIA may be sent on path A.
        EXPECT_FALSE(log().containsText("INCONSISTENCIA"));
    }
}

TEST_F(MessageWindow, EnterClosesItLikeTheOkButton)
{
    struct Case
    {
        const char* title;
        std::function<void(TF_Erro&)> close;
    };
    // Each of the five ways to close must leave the window hidden with an Accepted result.
    const std::vector<Case> cases = {
        {"OK button", [](TF_Erro& w) { QTest::mouseClick(w.SpeedButton1(), Qt::LeftButton); }},
        {"Return", [](TF_Erro& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"Return in the text box", [](TF_Erro& w) { QTest::keyClick(w.Memo1(), Qt::Key_Return); }},
        {"keypad Enter", [](TF_Erro& w) { QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"menu item Fechar",
         [](TF_Erro& w) { w.PopupMenu1()->findChild<QAction*>(QStringLiteral("Fechar1"))->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The same window is reused, so each case shows it again from a closed state.
        translate(QStringLiteral("Erro qualquer"), c.close);
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_EQ(m_window->result(), QDialog::Accepted);
    }
}

TEST_F(MessageWindow, CopiedTechnicalTextIsExact)
{
    struct Case
    {
        const char* title;
        QString raw;
        QByteArray clipboard;
    };
    // Expected clipboard bytes are written as UTF-8. A literal is split after an escape because an
    // escape like \xA9 would otherwise swallow the following hex letter. Lines end in CR LF, yet
    // the raw text keeps its own LF in the technical part.
    const std::vector<Case> cases = {
        {"one-line texts", QStringLiteral("ORA-00001: unique constraint (ZARNO.PK_X) violated"),
         "****** Mensagem Exibida ******\r\n"
         "Registro j\xC3\xA1 cadastrado. Verifique os dados informados.\r\n"
         "\r\n"
         "****** Mensagem T\xC3\xA9"
         "cnica ******\r\n"
         "ORA-00001: unique constraint (ZARNO.PK_X) violated\r\n"},
        {"shown text of several lines", QStringLiteral("linha um\nlinha dois"),
         "****** Mensagem Exibida ******\r\n"
         "linha um\r\nlinha dois\r\n"
         "\r\n"
         "****** Mensagem T\xC3\xA9"
         "cnica ******\r\n"
         "linha um\nlinha dois\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The clipboard is preset so that a copy that does nothing fails the comparison instead of
        // matching text left by an earlier case.
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        translate(c.raw, [](TF_Erro& w) {
            // The copy runs while the window is still shown, then the OK button closes it.
            w.PopupMenu1()->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
            w.SpeedButton1()->click();
        });
        EXPECT_EQ(QApplication::clipboard()->text().toUtf8(), c.clipboard);
    }
}

TEST_F(MessageWindow, PathBShowsRecordedInconsistenciesAndClearsThem)
{
    // A path A message sets the technical text that the later path B call must leave unchanged.
    translate(QStringLiteral("ORA-00001: primeiro erro"));
    const QString longDescription =
        QStringLiteral("Conta contábil não encontrada para o lançamento. ").repeated(6);
    // Each repeat is 49 characters, so the text is 294 long; it must pass 250 for the truncation
    // check at the end to mean anything.
    ASSERT_GT(longDescription.size(), 250);
    addPendingInconsistency(1, QStringLiteral("NFE"), longDescription);
    addPendingInconsistency(2, QStringLiteral("CTE"), QStringLiteral("Centro de custo inválido"));
    log().clear();

    QPointer<TF_ProcessarContabilizacaoInconsistencia> shown;
    QStringList captions;
    QString footer;
    QString gridDescription;
    int rows = 0;
    const QStringList seen = whileAnsweringModals(
        [&] {
            m_window->Translate(nullptr, QStringLiteral("ORA-20100: CTB_ONLINE falha na contabilização"));
        },
        [&](QWidget* modal) {
            shown = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(modal);
            if (shown) {
                QTableView* grid = shown->cxGrid1DBTableView1();
                QHeaderView* header = grid->horizontalHeader();
                // Walks visual positions and maps each to its model column, so captions come in
                // on-screen order and hidden columns are skipped.
                for (int visual = 0; visual < header->count(); ++visual) {
                    const int logical = header->logicalIndex(visual);
                    if (!grid->isColumnHidden(logical))
                        captions << grid->model()->headerData(logical, Qt::Horizontal).toString();
                }
                rows = grid->model()->rowCount();
                footer = shown->footerSummary()->text();
                // logicalIndex(5) maps the sixth visual position to its model column.
                const int description = header->logicalIndex(5);
                // Ordered by date, then kind: the "NFE" row comes second.
                gridDescription = grid->model()->index(1, description).data().toString();
            }
            // Escape closes the inconsistency window so Translate can return.
            QTest::keyClick(modal, Qt::Key_Escape);
        });

    EXPECT_EQ(seen, QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Data"),
                                     QStringLiteral("Chave"), QStringLiteral("Espécie"),
                                     QStringLiteral("Documento"), QStringLiteral("Descrição")}));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer, QStringLiteral("Total:2"));
    // The grid holds only the first 250 of the 294 characters.
    EXPECT_EQ(gridDescription, longDescription.left(250));
    // Each package statement is sent once, and the table is empty afterwards.
    EXPECT_EQ(log().count(kRecord), 1);
    EXPECT_EQ(log().count(kClear), 1);
    EXPECT_EQ(recordedInconsistencies(), 0);
    // The message window kept the previous error and was not shown.
    EXPECT_EQ(m_window->sMensagemTecnica(), QStringLiteral("ORA-00001: primeiro erro"));
    EXPECT_FALSE(m_window->isVisible());
    // Running deferred deletes lets the inconsistency window, if it was scheduled with
    // deleteLater, be destroyed, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the inconsistency window is destroyed once shown";
}

TEST_F(MessageWindow, PathBWithoutInconsistenciesShowsNothingYetClears)
{
    const QStringList seen =
        whileAnsweringModals([&] { m_window->Translate(nullptr, QStringLiteral("CTB_ONLINE")); },
                             [](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(seen.isEmpty());
    // Other statements may come between the two, so only the first and last are checked.
    ASSERT_GE(log().statements.size(), 2u);
    EXPECT_EQ(log().statements.front(), kRecord);
    EXPECT_EQ(log().statements.back(), kClear);
}

TEST_F(MessageWindow, FailureInsideTranslateLeavesItWithoutShowingTheWindow)
{
    // The database is closed and left with empty params, and Translate is then expected to throw
    // DatabaseError.
    m_database->close();
    m_database->setParams(db::ParamList());
    bool shown = false;
    whileAnsweringModals(
        [&] {
            EXPECT_THROW(m_window->Translate(nullptr, QStringLiteral("ORA-00001: x")), db::DatabaseError);
        },
        [&](QWidget* modal) {
            shown = true;
            modal->close();
        });
    EXPECT_FALSE(shown);
    // The technical text is stored even though the call threw.
    EXPECT_EQ(m_window->sMensagemTecnica(), QStringLiteral("ORA-00001: x"));
}

TEST_F(MessageWindow, InconsistencyReportHeaderAndWholeDescription)
{
    const QString longDescription =
        QStringLiteral("Histórico padrão ausente no lançamento contábil. ").repeated(7);
    addPendingInconsistency(3, QStringLiteral("NFE"), longDescription);
    {
        db::Query record(QStringLiteral("Data_Base"));
        // Sends the same record statement path B sends, before the report window is created.
        record.sql().setText(QString::fromStdString(kRecord));
        record.execSQL();
    }
    auto window = forms::TF_Single_Form5::create<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(window->sEmpresaContabil(), QStringLiteral("<Todas>")) << "no current company";
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(window->sPeriodoContabil(), today + QStringLiteral(" a ") + today);
    EXPECT_EQ(window->Relatorio().controlByName(QStringLiteral("pplbEmpresa")).caption(),
              QStringLiteral("-"));

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("inconsistencias.pdf"));
    window->Relatorio().setDeviceType(QStringLiteral("PDFFile"));
    window->Relatorio().setOutputFileName(pdf);
    window->Relatorio().print();
    QProcess text;
    // Reads the printed PDF back as text with the pdftotext tool, waiting at most 30 seconds.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_NE(printed.indexOf(QStringLiteral("Relação Inconsistências Contabilização")), -1);
    EXPECT_NE(printed.indexOf(QStringLiteral("<Todas>")), -1);
    EXPECT_NE(printed.indexOf(today + QStringLiteral(" a ") + today), -1);
    EXPECT_NE(printed.indexOf(QStringLiteral("Zarno - Sistemas Corporativos - RB")), -1);
    // Whitespace is stripped from both the output and the description because text pulled from a
    // PDF breaks lines wherever the layout wraps.
    printed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_NE(printed.indexOf(QString(longDescription).remove(QRegularExpression(QStringLiteral("\\s")))), -1)
        << "the report prints the whole description";

    // Printing may throw on a machine without a printer; the device type is checked either way.
    try {
        window->B_ImprimeClick();
    } catch (const std::exception&) {
        // No printer on this machine: the device choice is what is checked here.
    }
    EXPECT_EQ(window->Relatorio().deviceType(), QStringLiteral("Printer"));
}

} // namespace
