// Faults a real host runs into, each tried on a fresh load of the module inside a Qt host (the
// host's own QApplication): the error must reach the user in a window (read back from the window
// shown), stay on standard error, and leave the module working for the host's next call.
//
// The program is built into a folder of its own, as the translation file "traducaodevexpress.ini"
// is read from the host executable's folder.

#include "platform/db/Database.h"
#include "tests/data/support/StandinDatabase.h"
#include "tests/host/support/HostSide.h"
#include "tests/host/support/LoadedModule.h"
#include "tests/host/support/ModalWatcher.h"
#include "tests/host/support/StandardErrorCapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace zarno;

// Lets gtest print a QString in a failed expectation as quoted text rather than as raw bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The text the error window F_Erro must start with when the session table is missing. Only the
// first fault expects it.
const QString kNoTable =
    QStringLiteral("Tabela ou visão inexistente, ou usuário sem acesso a ela. Contate o suporte.");
// The start of the engine's message for a handle that is closed or was never issued. Three faults
// expect it.
const QString kInvalidHandle =
    QStringLiteral("Invalid database handle: it was not issued by this engine session or it is closed");

// These are static because QApplication keeps references to argc and argv for its whole life, so
// they must outlive the application object.
int s_argc = 1;
char s_name[] = "host_faults";
char* s_argv[] = {s_name, nullptr};

// Suite-wide state, made in SetUpTestSuite and released in TearDownTestSuite. The side is built on
// the database, so it is released before the database.
struct Host
{
    std::unique_ptr<QApplication> application;
    std::unique_ptr<test::StandinDatabase> database;
    std::unique_ptr<test::HostSide> side;
};

// The function-local static gives one Host for the whole process, built on first use.
Host& host()
{
    static Host state;
    return state;
}

// A handle the engine did issue but has already closed. The module must reject it as closed rather
// than as unknown.
db::DbHandle closedHandle()
{
    db::DbHandle handle = host().database->openHostConnection();
    db::EngineSession::instance().closeDatabase(handle);
    return handle;
}

// A pointer the engine never handed out. It is static so that the address stays valid and is the
// same on every call.
db::DbHandle foreignHandle()
{
    static int notAConnection = 0;
    return reinterpret_cast<db::DbHandle>(&notAConnection);
}

// The module looks for the translation file next to the host executable, which here is this test
// program.
QString translationFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
}

// Creates or truncates the file, then sets its permission bits. ASSERT_TRUE in a void helper
// returns only from this helper, so a failed open does not stop the calling test.
void writeFile(const QString& path, const QByteArray& bytes, int mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ::chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(mode));
}

void writeSettings(const QString& userName, const QString& rolePassword)
{
    const test::StandinDatabase& database = *host().database;
    writeFile(database.settingsFile(),
              QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\n")
                  .arg(database.file(), userName, test::StandinDatabase::password(), rolePassword)
                  .toUtf8(),
              0600);
}

// Counts occurrences of part in text. For example, standard error with two lines naming the
// translation file gives 2.
int countOf(const QString& text, const QString& part)
{
    return static_cast<int>(text.count(part));
}

// One row of the fault table: what to set up, the call that fails, how to undo the set-up, and
// what the user and standard error must then show.
struct Fault
{
    const char* title = "";
    QString userName = test::StandinDatabase::userName();
    QString rolePassword = test::StandinDatabase::rolePassword();
    QByteArray translationFile; // empty: no file
    // No-op defaults let a fault leave out set-up and undo. call has no default, so every entry
    // sets it.
    std::function<void()> arrange = [] {};
    std::function<void(test::LoadedModule&)> call;
    std::function<void()> restore = [] {};
    bool inErrorWindow = false; // F_Erro, else the default error box
    QString text;               // the start of the text shown
    QString button;             // a button caption the box shows; empty: not checked
    QString secret;             // must appear nowhere
    int translationReports = 0; // lines on standard error naming the translation file
};

std::vector<Fault> faults()
{
    std::vector<Fault> table;
    {
        Fault f;
        f.title = "hand-over without session table";
        // Renaming the session table makes the hand-over's read fail. The module reports this in
        // F_Erro, not in a message box.
        f.arrange = [] {
            host().database->rawSql(
                QStringLiteral("ALTER TABLE \"ZARNO.ZARNO_SESSION\" RENAME TO \"ZARNO.ZARNO_SESSION_X\""));
        };
        f.call = [](test::LoadedModule& m) { m.DBSync(host().side->handle()); };
        // Runs after the watched call, so the recovery hand-over below finds the table again.
        f.restore = [] {
            host().database->rawSql(
                QStringLiteral("ALTER TABLE \"ZARNO.ZARNO_SESSION_X\" RENAME TO \"ZARNO.ZARNO_SESSION\""));
        };
        f.inErrorWindow = true;
        f.text = kNoTable;
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "hand-over of a closed handle";
        // closedHandle runs inside the watched call, so the handle is opened and closed just
        // before DBSync sees it.
        f.call = [](test::LoadedModule& m) { m.DBSync(closedHandle()); };
        f.text = kInvalidHandle;
        // With no translation file the box keeps the untranslated caption.
        f.button = QStringLiteral("OK");
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "hand-over of a handle the engine never issued";
        f.call = [](test::LoadedModule& m) { m.DBSync(foreignHandle()); };
        f.text = kInvalidHandle;
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "own connection with a wrong role password";
        // The wrong role password is written into the settings, so the module's own connection
        // fails when Ex_F_RExpedicao(true) connects. The secret check requires this password to
        // appear neither on standard error nor in the window.
        f.rolePassword = QStringLiteral("senhaerrada");
        f.call = [](test::LoadedModule& m) { m.Ex_F_RExpedicao(true); };
        f.text = QStringLiteral("ORA-01979: missing or invalid password for role");
        f.secret = QStringLiteral("senhaerrada");
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "own connection with a locked login";
        f.userName = QStringLiteral("PEDRO");
        f.call = [](test::LoadedModule& m) { m.Ex_F_RExpedicao(true); };
        f.text = QStringLiteral("ORA-28000: the account is locked");
        table.push_back(f);
    }
    {
        // The error window's own translation needs the lost connection too: the original error
        // is shown, not the translation's failure.
        Fault f;
        f.title = "host closed its connection after the hand-over";
        // The hand-over attaches the module to the host connection. The host then closes that
        // connection, so opening the window fails on it. restore reopens the connection for the
        // recovery calls.
        f.call = [](test::LoadedModule& m) {
            host().side->writeHandOver({{QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
            m.DBSync(host().side->handle());
            host().side->closeConnection();
            m.Ex_F_RExpedicao(true);
        };
        f.restore = [] { host().side->reopen(); };
        f.text = QStringLiteral("The connection of database Data_Base is closed");
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "translation file in Windows-1252";
        // The literal is split after each hex escape because a following letter such as e or d
        // would otherwise be read as more hex digits. The expected button caption is the
        // Windows-1252 reading of these bytes. With translationReports left at 0, the file must
        // produce no line on standard error.
        f.translationFile = "; tradu\xE7\xF5"
                            "es\r\n[English]\r\nOK=OK\r\n[Portugu\xEAs]\r\nOK=Conclu\xED"
                            "do \x96 ok\r\n";
        f.call = [](test::LoadedModule& m) { m.DBSync(foreignHandle()); };
        f.text = kInvalidHandle;
        f.button = QStringLiteral("Conclu\u00EDdo \u2013 ok");
        table.push_back(f);
    }
    {
        Fault f;
        f.title = "translation file with lines that are not entries";
        // Lines before any section, a line without '=', an unclosed section header and an entry
        // with an empty name all come before OK=Fechar. The caption must still come from that
        // entry, with exactly one line on standard error naming the file.
        f.translationFile = "antes de tudo=x\n[English]\nOK=OK\nlinha sem sinal de igual\n[Portugu\xC3\xAAs\n"
                            "[Portugu\xC3\xAAs]\n=sem origem\nOK=Fechar\n";
        f.call = [](test::LoadedModule& m) { m.DBSync(closedHandle()); };
        f.text = kInvalidHandle;
        f.button = QStringLiteral("Fechar");
        f.translationReports = 1;
        table.push_back(f);
    }
    return table;
}

class HostFaults : public ::testing::Test
{
protected:
    // The host's QApplication is made before any module load, and the assertion makes sure no
    // other one exists. The environment variable is set before the first load so that every load
    // reads the suite's settings file.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        host().application = std::make_unique<QApplication>(s_argc, s_argv);
        host().database = std::make_unique<test::StandinDatabase>();
        qputenv("ZARNO_EXPEDICAO_SETTINGS", host().database->settingsFile().toLocal8Bit());
        host().side = std::make_unique<test::HostSide>(*host().database);
    }
    static void TearDownTestSuite()
    {
        // Removes the translation file so it does not stay in the executable's folder after the
        // suite.
        QFile::remove(translationFilePath());
        host().side.reset();
        host().database.reset();
        host().application.reset();
    }
};

// Finds the modeless Shipping Report window that Ex_F_RExpedicao(false) leaves open, or returns
// null.
QWidget* visibleShippingWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("F_RExpedicao") && widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(HostFaults, EachFaultIsShownAndTheModuleStaysUsable)
{
    // Settings and translation file are written before each fresh module load, so that load sees
    // this fault's files. An old translation file is always removed first.
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.title);
        writeSettings(fault.userName, fault.rolePassword);
        QFile::remove(translationFilePath());
        if (!fault.translationFile.isEmpty())
            writeFile(translationFilePath(), fault.translationFile, 0644);

        // Capture starts before loading, so standard error from load, fault and recovery all lands
        // in captured.
        test::StandardErrorCapture captured;
        test::LoadedModule module;
        ASSERT_TRUE(module.isLoaded()) << qPrintable(module.error());
        fault.arrange();
        // restore runs only after the watcher returns, so the fault is in place for the whole
        // call.
        const std::vector<test::SeenWindow> seen = test::ModalWatcher().run([&] { fault.call(module); });
        fault.restore();

        // This is an ASSERT because seen[0] is read below.
        ASSERT_EQ(seen.size(), 1u) << "one window tells the user";
        // Faults marked inErrorWindow must show F_Erro; all others must show a plain message box.
        EXPECT_EQ(seen[0].objectName == QLatin1String("F_Erro"), fault.inErrorWindow)
            << qPrintable(seen[0].objectName);
        EXPECT_EQ(seen[0].isMessageBox, !fault.inErrorWindow);
        EXPECT_TRUE(seen[0].text.startsWith(fault.text)) << qPrintable(seen[0].text);
        if (!fault.button.isEmpty()) {
            EXPECT_TRUE(seen[0].buttons.contains(fault.button))
                << qPrintable(seen[0].buttons.join(QLatin1Char('|')));
        }

        // The host's next calls work: a fresh hand-over, then a Shipping Report window.
        host().side->writeHandOver({{QStringLiteral("LANGUAGE"), QStringLiteral("1")}});
        // Recovery: a hand-over must show no window and must take every session row.
        const auto afterSync = test::ModalWatcher().run([&] { module.DBSync(host().side->handle()); });
        EXPECT_TRUE(afterSync.empty()) << qPrintable(afterSync.empty() ? QString() : afterSync[0].text);
        EXPECT_TRUE(host().side->sessionRowNames().isEmpty());
        // A modeless open must show no modal window, and the shipping window must be visible
        // afterwards.
        const auto afterOpen = test::ModalWatcher().run([&] { module.Ex_F_RExpedicao(false); });
        EXPECT_TRUE(afterOpen.empty()) << qPrintable(afterOpen.empty() ? QString() : afterOpen[0].text);
        QWidget* window = visibleShippingWindow();
        EXPECT_NE(window, nullptr);
        if (window)
            window->close();
        // After LibExit and unload, the host's application object must still exist.
        module.LibExit();
        EXPECT_TRUE(module.unload());
        EXPECT_NE(QCoreApplication::instance(), nullptr) << "the host's application object stays";

        const QString errors = captured.text();
        // Each run must leave at least one "expedicao: " line, the fault's report among them.
        EXPECT_NE(errors.indexOf(QStringLiteral("expedicao: ")), -1) << "the failure stays on standard error";
        // The count must match exactly, so a readable translation file must give no report at all.
        EXPECT_EQ(countOf(errors, QStringLiteral("traducaodevexpress.ini")), fault.translationReports)
            << qPrintable(errors);
        if (!fault.secret.isEmpty()) {
            // The secret is checked in both places the user or a log could see it.
            EXPECT_EQ(errors.indexOf(fault.secret), -1) << qPrintable(errors);
            EXPECT_EQ(seen[0].text.indexOf(fault.secret), -1);
        }
    }
}

} // namespace
