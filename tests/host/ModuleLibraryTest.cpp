// The module loaded with dlopen, as a host loads it, driven through its three exports only. What
// the module does is read back through what a host shares with it: the engine session (the
// database "Data_Base" and the statements sent, recorded by a driver put in place of the real
// one), the session table, and the Qt application object with its windows.
//
// The library starts once per process (start-up at load, release in LibExit), so the tests of
// this suite run in order on one loaded module and the last one releases it.

#include "host/ExpedicaoExports.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/data/support/RecordingDriver.h"
#include "tests/data/support/StandinDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

using namespace zarno;

// Lets gtest print a QString in a failed expectation as quoted text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The connection name under which host-side Database and Query objects wrap the host's handle.
const QString kHost = QStringLiteral("HOST_TEST");
// The three statements the module sends, in this order, when it connects by itself.
const QString kRoleStatement = QStringLiteral("SET ROLE ZARNO_USER IDENTIFIED BY zarno_user");
const QString kNls = QStringLiteral("BEGIN ZARNO.SET_NLS_PARAMETERS; END;");
const QString kSetEmpresa = QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;");

// ZARNO_BINARY_DIR is a compile-time path to the build folder; the library is loaded from its bin
// folder.
QString libraryPath()
{
    return QStringLiteral(ZARNO_BINARY_DIR "/bin/libexpedicao.so");
}

struct Loaded
{
    std::unique_ptr<test::StandinDatabase> database;
    std::shared_ptr<test::StatementLog> log;
    db::DbHandle host = nullptr;
    void* library = nullptr;
    DBSyncFunction dbSync = nullptr;
    Ex_F_RExpedicaoFunction openWindow = nullptr;
    LibExitFunction libExit = nullptr;
};

// The function-local static gives one Loaded for the process, so every test sees the same loaded
// module.
Loaded& loaded()
{
    static Loaded state;
    return state;
}

// The module's own Database, looked up by name in the engine session. It is null once LibExit has
// released it.
db::Database* moduleDatabase()
{
    return db::EngineSession::instance().findDatabase(QStringLiteral("Data_Base"));
}

// Statements on the host's own connection, as the host runs them.
void hostExec(const QString& sql, const std::vector<std::pair<QString, QString>>& textParams = {})
{
    // Each call builds a Database named kHost attached to the host handle, and the Query finds it
    // by that name. Each named parameter is set as a string.
    db::Database host(kHost);
    host.attach(loaded().host);
    db::Query query(kHost);
    query.sql().setText(sql);
    for (const auto& [name, value] : textParams)
        query.paramByName(name).setAsString(value);
    query.execSQL();
}

// Ordering by n_value returns the rows in the order writeSessionRows was given.
QStringList sessionRowNames()
{
    db::Database host(kHost);
    host.attach(loaded().host);
    db::Query query(kHost);
    query.sql().setText(QStringLiteral("select name from zarno.zarno_session order by n_value"));
    query.open();
    QStringList names;
    for (query.first(); !query.eof(); query.next())
        names << query.field(0).asString();
    return names;
}

struct SessionRow
{
    const char* name;
    const char* value; // null: no c_value
};

// Empties the table, then inserts with n_value = index + 1. For example, rows A, B insert B with n
// 2 first and then A with n 1, so only n_value restores A, B.
void writeSessionRows(const std::vector<SessionRow>& rows)
{
    hostExec(QStringLiteral("delete zarno.zarno_session"));
    // Inserted last row first, so that only n_value can give the order back.
    for (int index = static_cast<int>(rows.size()) - 1; index >= 0; --index) {
        const SessionRow& row = rows[index];
        db::Database host(kHost);
        host.attach(loaded().host);
        db::Query query(kHost);
        query.sql().setText(QStringLiteral(
            "insert into zarno.zarno_session (name, c_value, n_value) values (:name, :value, :n)"));
        query.paramByName(QStringLiteral("name")).setAsString(QString::fromUtf8(row.name));
        if (row.value)
            query.paramByName(QStringLiteral("value")).setAsString(QString::fromUtf8(row.value));
        else
            query.paramByName(QStringLiteral("value")).clear();
        query.paramByName(QStringLiteral("n")).setAsInteger(index + 1);
        query.execSQL();
    }
}

// Translates a fixed source text through whatever translator the module installed. In the cases
// below it gives "Warning" for language 1 and for no or unreadable language, and "Advertencia" for
// language 2.
QString activeLanguageProbe()
{
    return QCoreApplication::translate("zarno::ui::MessageBox", "Warning");
}

// Calls `action` while a timer answers the modal windows it opens with `answer`, again on each tick
// while one stays open: a key sent before the window is active (the message window closes on Return
// through a window shortcut) is lost.
void whileAnsweringModals(const std::function<void()>& action, const std::function<void(QWidget*)>& answer)
{
    // The timer lives in this thread, so its ticks fire inside the nested event loop a modal
    // window runs. An answer that does not close the window is retried 20 ms later.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            answer(modal);
    });
    poll.start(20);
    action();
    poll.stop();
}

// The server reads whole seconds; staying clear of a second's edge keeps both reads in one second.
void waitForStartOfSecond()
{
    // Waits until the millisecond lies in 20 to 400. For example, at 450 ms it sleeps until 20 ms
    // into the next second.
    while (QTime::currentTime().msec() > 400 || QTime::currentTime().msec() < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class ModuleLibrary : public ::testing::Test
{
protected:
    // Setup order matters. The environment variable is set and the recording driver installed
    // before dlopen, so both are in place for the module's start-up and first connection. RTLD_NOW
    // resolves every symbol at load, so an unresolved one fails dlopen here. There is no
    // TearDownTestSuite: the last test releases the module.
    static void SetUpTestSuite()
    {
        Loaded& state = loaded();
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        state.database = std::make_unique<test::StandinDatabase>();
        state.database->writeSettings();
        qputenv("ZARNO_EXPEDICAO_SETTINGS", state.database->settingsFile().toLocal8Bit());
        state.log = test::RecordingDriver::install();
        state.host = state.database->openHostConnection();
        state.library = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(state.library, nullptr) << dlerror();
        state.dbSync = reinterpret_cast<DBSyncFunction>(dlsym(state.library, "DBSync"));
        state.openWindow = reinterpret_cast<Ex_F_RExpedicaoFunction>(dlsym(state.library, "Ex_F_RExpedicao"));
        state.libExit = reinterpret_cast<LibExitFunction>(dlsym(state.library, "LibExit"));
        ASSERT_TRUE(state.dbSync && state.openWindow && state.libExit);
    }
};

TEST_F(ModuleLibrary, ExportsExactlyTheThreeEntryPoints)
{
    // nm lists the defined dynamic symbols. Lines with three fields are address, type and name,
    // and absolute symbols (type A) are skipped.
    const QByteArray command = "nm -D --defined-only " + libraryPath().toLocal8Bit();
    FILE* pipe = popen(command.constData(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const QStringList fields = QString::fromLocal8Bit(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 3 && fields[1] != QLatin1String("A"))
            names.insert(fields[2].trimmed().toStdString());
    }
    // A non-zero status means nm itself failed, which would make the name set meaningless.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string>{"DBSync", "Ex_F_RExpedicao", "LibExit"}));
}

TEST_F(ModuleLibrary, StartUpCreatesItsApplicationAndHiddenSharedObjects)
{
    // Because SetUpTestSuite asserted that no application object existed before dlopen, this one
    // was made by the module's start-up.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QWidget* fErro = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_Erro"))
            fErro = widget;
    ASSERT_NE(fErro, nullptr);
    EXPECT_FALSE(fErro->isVisible());

    // At start-up Data_Base must be configured from the settings file but not yet connected.
    db::Database* database = moduleDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_FALSE(database->isConnected());
    EXPECT_EQ(database->driverName(), QStringLiteral("ORACLE"));
    EXPECT_EQ(database->params().value(QStringLiteral("SERVER NAME")), loaded().database->file());
    EXPECT_EQ(database->params().value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    // Before any hand-over, no language other than language 1 is active.
    EXPECT_EQ(activeLanguageProbe(), QStringLiteral("Warning"));
}

TEST_F(ModuleLibrary, QueryBeforeHandOverConnectsByItselfAndPreparesOnce)
{
    loaded().log->clear();
    // The modeless open, before any hand-over, makes the module connect by itself rather than
    // attach to the host handle.
    loaded().openWindow(nullptr, 0);
    db::Database* database = moduleDatabase();
    ASSERT_TRUE(database->isConnected());
    EXPECT_FALSE(database->isAttached());
    const auto& log = *loaded().log;
    EXPECT_EQ(log.count(kRoleStatement.toStdString()), 1);
    EXPECT_EQ(log.count(kNls.toStdString()), 1);
    EXPECT_EQ(log.count(kSetEmpresa.toStdString()), 1);
    ASSERT_GE(log.statements.size(), 3u);
    // The three preparing statements must be the first three the module sends, and each must be
    // sent exactly once.
    EXPECT_EQ(log.statements[0], kRoleStatement.toStdString());
    EXPECT_EQ(log.statements[1], kNls.toStdString());
    EXPECT_EQ(log.statements[2], kSetEmpresa.toStdString());

    loaded().log->clear();
    // A second open on the existing connection must not prepare it again.
    loaded().openWindow(nullptr, 0);
    EXPECT_FALSE(loaded().log->containsText("SET ROLE"));
    EXPECT_FALSE(loaded().log->containsText("SET_NLS_PARAMETERS"));
    EXPECT_FALSE(loaded().log->containsText("SET_EMPRESA"));

    // Before the hand-over a handler's error goes to the default error box, not to F_Erro.
    QToolButton* search = nullptr;
    // Takes the search button of the visible shipping window opened above.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_RExpedicao") && widget->isVisible())
            search = widget->findChild<QToolButton*>(QStringLiteral("B_Romaneio"));
    ASSERT_NE(search, nullptr);
    // Renaming the table makes the search fail. It is renamed back before any check, so later
    // tests find it.
    loaded().database->rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO_VEN.ROMANEIO\" RENAME TO \"ZARNO_VEN.ROMANEIO_X\""));
    QString boxName;
    QString boxText;
    whileAnsweringModals([&] { QTest::mouseClick(search, Qt::LeftButton); },
                         [&](QWidget* modal) {
                             boxName = modal->objectName();
                             for (const QLabel* label : modal->findChildren<QLabel*>())
                                 boxText += label->text();
                             // Escape closes the box; all its label texts were joined into boxText
                             // first.
                             QTest::keyClick(modal, Qt::Key_Escape);
                         });
    loaded().database->rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO_VEN.ROMANEIO_X\" RENAME TO \"ZARNO_VEN.ROMANEIO\""));
    EXPECT_NE(boxName, QStringLiteral("F_Erro"));
    EXPECT_NE(boxText.indexOf(QStringLiteral("ORA-00942: table or view does not exist")), -1)
        << boxText.toStdString();

    // Windows are hidden, not closed, so later counts of visible windows start from none.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->hide();
}

struct HandOverCase
{
    const char* title;
    std::vector<SessionRow> rows;
    QStringList expectedLines;
    QStringList rowsLeft;
    QString languageProbe;
};

TEST_F(ModuleLibrary, HandOverReadsAndDeletesOnlyTheBdeRowsInOrder)
{
    // Notable cases: "*BDE*A*BDE*B" becomes "AB"; rows with a small-letter prefix or no prefix
    // stay in the table; a value "2\nLANGUAGE=3" gives only "LANGUAGE=2", so later lines never
    // become entries of their own; and for a repeated name both lines are kept while the first one
    // sets the language.
    const std::vector<HandOverCase> cases = {
        {"no rows: empty list, Portuguese", {}, {}, {}, QStringLiteral("Warning")},
        {"language 2 is Spanish, company passed on",
         {{"*BDE*LANGUAGE", "2"}, {"*BDE*DEFAULT COMPANY", "12"}},
         {QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=12")},
         {},
         QStringLiteral("Advertencia")},
        {"language in letters reads as 1",
         {{"*BDE*LANGUAGE", "dois"}},
         {QStringLiteral("LANGUAGE=dois")},
         {},
         QStringLiteral("Warning")},
        {"empty language reads as 1",
         {{"*BDE*LANGUAGE", nullptr}},
         {QStringLiteral("LANGUAGE=")},
         {},
         QStringLiteral("Warning")},
        {"prefix removed wherever it occurs",
         {{"*BDE*USER NAME", "MARIA"}, {"*BDE*A*BDE*B", "x"}},
         {QStringLiteral("USER NAME=MARIA"), QStringLiteral("AB=x")},
         {},
         QStringLiteral("Warning")},
        {"small-letter prefix neither read nor deleted",
         {{"*bde*LANGUAGE", "2"}, {"*BDE*SERVER NAME", "db"}, {"OTHER", "kept"}},
         {QStringLiteral("SERVER NAME=db")},
         {QStringLiteral("*bde*LANGUAGE"), QStringLiteral("OTHER")},
         QStringLiteral("Warning")},
        {"same name twice: both lines, the first wins",
         {{"*BDE*LANGUAGE", "2"}, {"*BDE*LANGUAGE", "3"}},
         {QStringLiteral("LANGUAGE=2"), QStringLiteral("LANGUAGE=3")},
         {},
         QStringLiteral("Advertencia")},
        {"line break in a value: only its first line is kept",
         {{"*BDE*USER NAME", "MARIA\r\nPASSWORD=x"}, {"*BDE*LANGUAGE", "2\nLANGUAGE=3"}},
         {QStringLiteral("USER NAME=MARIA"), QStringLiteral("LANGUAGE=2")},
         {},
         QStringLiteral("Advertencia")},
        {"line break in a name: only its first line is kept",
         {{"*BDE*LANGUAGE\nPASSWORD", "3"}, {"*BDE*SERVER NAME\r", "db"}},
         {QStringLiteral("LANGUAGE=3"), QStringLiteral("SERVER NAME=db")},
         {},
         QStringLiteral("Warning")},
        {"value keeps its equals sign",
         {{"*BDE*PASSWORD", "a=b"}},
         {QStringLiteral("PASSWORD=a=b")},
         {},
         QStringLiteral("Warning")},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.title);
        writeSessionRows(c.rows);
        loaded().log->clear();
        // The first and third arguments are passed as null. The host handle is the only thing
        // handed over.
        loaded().dbSync(nullptr, loaded().host, nullptr);
        db::Database* database = moduleDatabase();
        ASSERT_NE(database, nullptr);
        EXPECT_TRUE(database->isAttached());
        EXPECT_EQ(database->handle(), loaded().host);
        // The params lines must equal the prefix-stripped rows in n_value order, and only prefixed
        // rows are deleted.
        EXPECT_EQ(database->params().lines(), c.expectedLines);
        EXPECT_EQ(sessionRowNames(), c.rowsLeft);
        EXPECT_EQ(activeLanguageProbe(), c.languageProbe);
        // On a hand-over the module sends neither the role statement nor the company call.
        EXPECT_FALSE(loaded().log->containsText("SET ROLE"));
        EXPECT_FALSE(loaded().log->containsText("SET_EMPRESA"));
    }
    // After the loop the params hold the last case. "PASSWORD=a=b" splits at the first '=', giving
    // PASSWORD the value a=b.
    EXPECT_EQ(moduleDatabase()->params().value(QStringLiteral("PASSWORD")), QStringLiteral("a=b"));
}

TEST_F(ModuleLibrary, HandOverWithAClosedHandleChangesNothing)
{
    // A good hand-over first sets language 2 and company 5; these are the state the failed call
    // must leave alone.
    writeSessionRows({{"*BDE*LANGUAGE", "2"}, {"*BDE*DEFAULT COMPANY", "5"}});
    loaded().dbSync(nullptr, loaded().host, nullptr);
    const QStringList before = moduleDatabase()->params().lines();

    db::DbHandle closed = loaded().database->openHostConnection();
    db::EngineSession::instance().closeDatabase(closed);
    writeSessionRows({{"*BDE*LANGUAGE", "3"}});
    // The failure reaches the user: the default error box with the engine's text.
    QString boxText;
    // The box's text is kept, then Escape closes it.
    whileAnsweringModals([&] { loaded().dbSync(nullptr, closed, nullptr); },
                         [&](QWidget* modal) {
                             if (auto* box = qobject_cast<QMessageBox*>(modal))
                                 boxText = box->text();
                             QTest::keyClick(modal, Qt::Key_Escape);
                         });
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("Invalid database handle"))) << boxText.toStdString();

    // After the failed call the module is not attached, its params and language are as before, and
    // the new row stays unread.
    EXPECT_FALSE(moduleDatabase()->isAttached());
    EXPECT_EQ(moduleDatabase()->params().lines(), before);
    EXPECT_EQ(activeLanguageProbe(), QStringLiteral("Advertencia"));
    EXPECT_EQ(sessionRowNames(), QStringList{QStringLiteral("*BDE*LANGUAGE")});
}

struct ClockCase
{
    const char* title;
    long long offsetSeconds;
    bool opens;
};

TEST_F(ModuleLibrary, ModalClockCheckOpensAtThreeHoursAndRefusesOneSecondMore)
{
    writeSessionRows({{"*BDE*LANGUAGE", "1"}});
    loaded().dbSync(nullptr, loaded().host, nullptr);
    // Exactly three hours either way still opens, and one second more is refused, so the limit is
    // inclusive. When the window is refused, the name of the modal seen is not checked.
    const std::vector<ClockCase> cases = {
        {"same clock", 0, true},
        {"server 3 h ahead", 3 * 3600, true},
        {"server 3 h behind", -3 * 3600, true},
        {"server 3 h 1 s ahead", 3 * 3600 + 1, false},
        {"server 3 h 1 s behind", -3 * 3600 - 1, false},
    };
    const auto shippingWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->objectName() == QLatin1String("F_RExpedicao") ? 1 : 0;
        return count;
    };
    const int windowsBefore = shippingWindows();
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.title);
        loaded().database->setClockOffset(c.offsetSeconds);
        QString seen;
        QString warning;
        // Without this, the local and server seconds could be read on either side of a tick,
        // making three hours look like three hours and one second.
        waitForStartOfSecond();
        whileAnsweringModals([] { loaded().openWindow(nullptr, 1); },
                             [&](QWidget* modal) {
                                 seen = modal->objectName();
                                 if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                                     warning = box->text();
                                     box->accept();
                                 } else {
                                     modal->close();
                                 }
                             });
        if (c.opens) {
            EXPECT_EQ(seen, QStringLiteral("F_RExpedicao"));
            EXPECT_TRUE(warning.isEmpty());
        } else {
            EXPECT_EQ(warning,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        // Deletions queued with deleteLater are carried out first, so the count below shows
        // whether the modal window was destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shippingWindows(), windowsBefore)
            << "the modal window is destroyed before the call returns";
    }
    loaded().database->setClockOffset(0);
}

TEST_F(ModuleLibrary, ModelessWindowsSkipTheClockCheckAndStay)
{
    // A server clock one day ahead would be refused by a modal open. Both modeless opens must
    // still show, and both windows stay open for the next test.
    loaded().database->setClockOffset(86400);
    loaded().openWindow(nullptr, 0);
    loaded().openWindow(nullptr, 0);
    loaded().database->setClockOffset(0);
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_RExpedicao") && widget->isVisible())
            ++shown;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ModuleLibrary, HandlerErrorAfterHandOverReachesTheMessageWindow)
{
    QToolButton* search = nullptr;
    QComboBox* companies = nullptr;
    // Uses the visible shipping windows left by the previous test; the last one found supplies
    // both widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_RExpedicao") && widget->isVisible()) {
            search = widget->findChild<QToolButton*>(QStringLiteral("B_Romaneio"));
            companies = widget->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
        }
    ASSERT_NE(search, nullptr);
    ASSERT_NE(companies, nullptr);

    // The load-list search reads a table that is gone meanwhile.
    hostExec(QStringLiteral("BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(1); END;"));
    // The window was opened before the session had a company: the user chooses company 1 (the
    // searches are the shown company's).
    const int companyOne = companies->findData(1);
    ASSERT_GE(companyOne, 0);
    companies->setCurrentIndex(companyOne);
    loaded().database->rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO_VEN.ROMANEIO\" RENAME TO \"ZARNO_VEN.ROMANEIO_X\""));
    QString shownText;
    QString windowName;
    whileAnsweringModals([&] { QTest::mouseClick(search, Qt::LeftButton); },
                         [&](QWidget* modal) {
                             windowName = modal->objectName();
                             // F_Erro shows its text in Memo1, and Return closes it.
                             if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                                 shownText = memo->toPlainText();
                             QTest::keyClick(modal, Qt::Key_Return);
                         });
    loaded().database->rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO_VEN.ROMANEIO_X\" RENAME TO \"ZARNO_VEN.ROMANEIO\""));

    EXPECT_EQ(windowName, QStringLiteral("F_Erro"));
    EXPECT_EQ(shownText,
              QStringLiteral("Tabela ou visão inexistente, ou usuário sem acesso a ela. Contate o suporte."));
    // Once answered, F_Erro must be hidden again, ready for the next error.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_Erro")) {
            EXPECT_FALSE(widget->isVisible());
        }
}

TEST_F(ModuleLibrary, LibExitReleasesEverythingAndKeepsTheHostConnection)
{
    // Closes every window before LibExit so that none outlives the module's release.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    loaded().libExit();

    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(moduleDatabase(), nullptr);
    // The host handle must still be valid, and the session table must still be writable and
    // readable through it.
    EXPECT_TRUE(db::EngineSession::instance().isValid(loaded().host));
    writeSessionRows({{"*BDE*LANGUAGE", "1"}});
    EXPECT_EQ(sessionRowNames(), QStringList{QStringLiteral("*BDE*LANGUAGE")});
    // dlclose returns 0 on success. The test then closes the host connection, which it opened
    // itself.
    EXPECT_EQ(dlclose(loaded().library), 0);
    db::EngineSession::instance().closeDatabase(loaded().host);
}

} // namespace
