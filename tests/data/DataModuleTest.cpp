// The data module: its parameter list at creation, the session preparation it runs when Database1
// connects by itself (and only then), the role password kept out of errors, the settings file it
// refuses, and the localizer file beside the host executable.

#include "data/TDataModule_Library.h"
#include "data/U_ZARNO.h"
#include "platform/db/DatabaseError.h"
#include "tests/data/support/RecordingDriver.h"
#include "tests/data/support/StandinDatabase.h"
#include "tests/host/support/StandardErrorCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zarno;

namespace {

// These are the statements the module's own connection must send first, in this order, compared at
// positions 0, 1 and 2 of the log.
const std::string kRole = "SET ROLE ZARNO_USER IDENTIFIED BY zarno_user";
const std::string kNls = "BEGIN ZARNO.SET_NLS_PARAMETERS; END;";
const std::string kSetEmpresa = "BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;";

class DataModule : public ::testing::Test
{
protected:
    // One database and one recording driver serve the whole suite. The log's shared_ptr lives on
    // the heap so that TearDownTestSuite decides when it is released.
    static void SetUpTestSuite()
    {
        s_database = new test::StandinDatabase();
        s_log = new std::shared_ptr<test::StatementLog>(test::RecordingDriver::install());
    }
    static void TearDownTestSuite()
    {
        delete s_log;
        delete s_database;
    }
    // Each test starts from the default settings file and an empty log, so a test that writes
    // another password or file mode affects no other test.
    void SetUp() override
    {
        database().writeSettings();
        log().clear();
    }

    static test::StandinDatabase& database() { return *s_database; }
    static test::StatementLog& log() { return **s_log; }
    // Modules made here get the empty m_noLocalizer folder, so they never find a localizer file.
    std::unique_ptr<TDataModule_Library> create()
    {
        return std::make_unique<TDataModule_Library>(database().settingsFile(), m_noLocalizer.path());
    }

    // Empty temporary folder, one per test, passed as the host executable's folder.
    QTemporaryDir m_noLocalizer;
    static test::StandinDatabase* s_database;
    static std::shared_ptr<test::StatementLog>* s_log;
};

test::StandinDatabase* DataModule::s_database = nullptr;
std::shared_ptr<test::StatementLog>* DataModule::s_log = nullptr;

TEST_F(DataModule, StartsDetachedWithTheEngineParameterList)
{
    auto module = create();
    // SERVER NAME comes from the database file, and USER NAME and PASSWORD come from the settings
    // file. DEFAULT COMPANY=1 must stay last, because OwnConnectionSetsTheDefaultCompany removes
    // the last line.
    const QStringList expected = {
        QStringLiteral("SERVER NAME=") + database().file(),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=ZARNO"),
        QStringLiteral("PASSWORD=zarno"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    // QStringList equality compares order too, so the lines must come in exactly this sequence.
    EXPECT_EQ(module->Database1().params().lines(), expected);
    EXPECT_EQ(module->Database1().databaseName(), QStringLiteral("Data_Base"));
    EXPECT_EQ(module->Database1().driverName(), QStringLiteral("ORACLE"));
    EXPECT_FALSE(module->Database1().loginPrompt());
    EXPECT_FALSE(module->Database1().isConnected());
    EXPECT_EQ(module->activeLanguage(), 1);
    // Creating the module must not connect: nothing is sent.
    EXPECT_TRUE(log().statements.empty());
}

TEST_F(DataModule, OwnConnectionSetsTheDefaultCompany)
{
    struct Case
    {
        const char* title;
        std::optional<QString> value;
        int company;
    };
    // An absent line, an empty value or one that is not a number all fall back to company 1.
    // Surrounding spaces are trimmed, so " 7 " gives 7.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, 1},
        {"empty", QString(), 1},
        {"letters", QStringLiteral("doze"), 1},
        {"twelve", QStringLiteral("12"), 12},
        {"spaces around", QStringLiteral(" 7 "), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto module = create();
        db::ParamList params = module->Database1().params();
        QStringList lines = params.lines();
        // Drops DEFAULT COMPANY=1, which StartsDetachedWithTheEngineParameterList shows is the
        // last line.
        lines.removeLast();
        if (c.value)
            lines << QStringLiteral("DEFAULT COMPANY=") + *c.value;
        module->Database1().setParams(db::ParamList(lines));
        log().clear();
        // The first query connects the module's own connection. The preparation then makes the
        // parsed DEFAULT COMPANY the session's company, and EmpresaAtual reads it back.
        EXPECT_EQ(EmpresaAtual().toInt(), c.company);
    }
}

TEST_F(DataModule, PreparesItsOwnConnectionOnceAndAnAttachedOneNever)
{
    auto module = create();
    // The first call connects and prepares: role, NLS settings and company, then at least the
    // query of the call itself.
    UsuarioAtual();
    ASSERT_GE(log().statements.size(), 4u);
    EXPECT_EQ(log().statements[0], kRole);
    EXPECT_EQ(log().statements[1], kNls);
    EXPECT_EQ(log().statements[2], kSetEmpresa);
    log().clear();
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("ZARNO"));
    // The second call sends only its own query, so the preparation runs once per connection.
    EXPECT_EQ(log().statements.size(), 1u);

    // A connection opened outside the module and attached to it must never be prepared.
    db::DbHandle host = database().openHostConnection();
    module->Database1().close();
    module->Database1().attach(host);
    log().clear();
    EXPECT_EQ(UsuarioAtual(), QStringLiteral("ZARNO"));
    EXPECT_FALSE(log().containsText("SET ROLE"));
    EXPECT_FALSE(log().containsText("SET_NLS_PARAMETERS"));
    EXPECT_FALSE(log().containsText("SET_EMPRESA"));
    // Destroying the module leaves the attached handle open. The test closes it itself.
    module.reset();
    EXPECT_TRUE(db::EngineSession::instance().isValid(host));
    db::EngineSession::instance().closeDatabase(host);
}

TEST_F(DataModule, WrongRolePasswordFailsWithoutShowingIt)
{
    // Short passwords are letters of the words of the message too: masking them there would
    // garble it ("inv********lid") and tell the password by the letters gone.
    for (const char* password : {"wrongRole42", "a", "or", "ROLE"}) {
        SCOPED_TRACE(password);
        // The settings file is rewritten with a wrong role password, and then the module is
        // created so it reads that file.
        database().writeSettings(QString::fromLatin1(password));
        auto module = create();
        try {
            UsuarioAtual();
            ADD_FAILURE() << "the preparation passed";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.message(), "ORA-01979: missing or invalid password for role 'ZARNO_USER'");
            // The password in the reported statement is replaced by eight asterisks whatever its
            // length, from 1 to 11 characters in these cases. The database message itself is left
            // as it is.
            EXPECT_EQ(e.statement(), "SET ROLE ZARNO_USER IDENTIFIED BY ********");
            // The plain search is meaningful only for the long password. The short ones are
            // checked by the exact texts above.
            EXPECT_EQ(std::string(e.what()).find("wrongRole42"), std::string::npos);
        }
        // The connection stays open and is not prepared again.
        EXPECT_TRUE(module->Database1().isConnected());
        log().clear();
        EXPECT_EQ(UsuarioAtual(), QStringLiteral("ZARNO"));
        EXPECT_FALSE(log().containsText("SET ROLE"));
    }
}

TEST_F(DataModule, RolePasswordThatCouldChangeTheStatementIsNotSent)
{
    // A role password holding a semicolon and further statement text is refused before sending.
    // DatabaseError is thrown, and neither SET ROLE nor the extra text reaches the log.
    database().writeSettings(QStringLiteral("x; DROP TABLE t"));
    auto module = create();
    EXPECT_THROW(UsuarioAtual(), db::DatabaseError);
    EXPECT_FALSE(log().containsText("SET ROLE"));
    EXPECT_FALSE(log().containsText("DROP"));
}

TEST_F(DataModule, RefusedSettingsFileLeavesTheValuesEmpty)
{
    // Mode 0644 lets group and others read the file, which the settings loader refuses.
    database().writeSettings(test::StandinDatabase::rolePassword(), 0644);
    auto module = create();
    // The refusal is kept by the module rather than thrown from its constructor.
    ASSERT_TRUE(module->settingsProblem().has_value());
    EXPECT_NE(module->settingsProblem()->indexOf(QStringLiteral("group or others")), -1);
    // A refused file leaves every value empty, including the server name and the password.
    EXPECT_EQ(module->Database1().params().value(QStringLiteral("SERVER NAME")), QString());
    EXPECT_EQ(module->Database1().params().value(QStringLiteral("PASSWORD")), QString());
    // The first login attempt says which file was refused and why, and sends nothing.
    try {
        UsuarioAtual();
        ADD_FAILURE() << "a login without settings succeeded";
    } catch (const db::DatabaseError& e) {
        const QString text = QString::fromStdString(e.message());
        EXPECT_NE(text.indexOf(database().settingsFile()), -1) << e.what();
        EXPECT_NE(text.indexOf(QStringLiteral("group or others")), -1) << e.what();
        EXPECT_EQ(text.indexOf(test::StandinDatabase::rolePassword()), -1) << e.what();
    }
    // The failed login leaves Database1 disconnected and sends no statement.
    EXPECT_FALSE(module->Database1().isConnected());
    EXPECT_TRUE(log().statements.empty());
}

TEST_F(DataModule, SetEmpresaMakesTheCompanyCurrent)
{
    auto module = create();
    // Each SetEmpresa replaces the session's current company, so 2 follows 7.
    module->SetEmpresa(7);
    EXPECT_EQ(EmpresaAtual().toInt(), 7);
    module->SetEmpresa(2);
    EXPECT_EQ(EmpresaAtual().toInt(), 2);
}

TEST_F(DataModule, LocalizerFileBesideTheHostExecutable)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("traducaodevexpress.ini"));
    {
        auto module = std::make_unique<TDataModule_Library>(database().settingsFile(), folder.path());
        // Without the file there is no localizer.
        EXPECT_EQ(module->cxLocalizer(), nullptr);
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds two language sections, and the module must choose language index 1 and
        // activate it.
        file.write("[English]\nCopy=Copy\n[Portugu\xC3\xAAs (Brasil)]\nCopy=Copiar\n");
    }
    {
        auto module = std::make_unique<TDataModule_Library>(database().settingsFile(), folder.path());
        ASSERT_NE(module->cxLocalizer(), nullptr);
        EXPECT_EQ(module->cxLocalizer()->languageIndex(), 1);
        EXPECT_TRUE(module->cxLocalizer()->isActive());
    }
    // A file the module cannot use never stops it: the controls keep their own texts.
    QFile::remove(path);
    // A folder with the file's name takes its place: the module must still start, without a
    // localizer.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
    auto module = std::make_unique<TDataModule_Library>(database().settingsFile(), folder.path());
    EXPECT_EQ(module->cxLocalizer(), nullptr);
}

// Only a regular file of sensible size is read: a named pipe in its place would hold start-up
// forever, a link to /dev/zero would fill the memory. Each is reported once on standard error and
// the module starts with the controls' own texts.
TEST_F(DataModule, TranslationFileThatIsNoRegularFileOrTooLargeIsReportedOnce)
{
    struct Case
    {
        const char* name;
        std::function<bool(const QString&)> make; // puts the thing at the path
        const char* reason;                       // in the line on standard error; null: it is read
    };
    // regularFile(size) returns a maker that writes the two-section content padded with ';' to
    // exactly size bytes. It reports success only if all size bytes were written.
    const auto regularFile = [](qint64 size) {
        return [size](const QString& path) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            QByteArray bytes("[English]\nCopy=Copy\n[Portugu\xC3\xAAs (Brasil)]\nCopy=Copiar\n");
            bytes += QByteArray(size - bytes.size(), ';');
            return file.write(bytes) == size;
        };
    };
    // The limit is 1048576 bytes inclusive: a file of exactly that size is read, and one byte more
    // is refused.
    const std::vector<Case> cases = {
        {"a named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; },
         "it is not a regular file"},
        {"a link to /dev/zero",
         [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
         "it is not a regular file"},
        {"a file one byte over 1 MiB", regularFile(1024 * 1024 + 1), "it is larger than 1048576 bytes"},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }, "it is a folder"},
        {"a file of exactly 1 MiB", regularFile(1024 * 1024), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("traducaodevexpress.ini"));
        ASSERT_TRUE(c.make(path));
        // Standard error is captured only around the construction, so the counts below see the
        // module's start-up lines alone.
        test::StandardErrorCapture captured;
        auto module = std::make_unique<TDataModule_Library>(database().settingsFile(), folder.path());
        const QString errors = captured.text();
        if (!c.reason) {
            ASSERT_NE(module->cxLocalizer(), nullptr);
            EXPECT_EQ(module->cxLocalizer()->languageIndex(), 1);
            // A file that is read produces no line naming it.
            EXPECT_EQ(errors.count(QStringLiteral("traducaodevexpress.ini")), 0) << qPrintable(errors);
            continue;
        }
        EXPECT_EQ(module->cxLocalizer(), nullptr);
        // Exactly one mention of the path means the problem is reported once.
        EXPECT_EQ(errors.count(path), 1) << qPrintable(errors);
        EXPECT_NE(errors.indexOf(QString::fromLatin1(c.reason)), -1) << qPrintable(errors);
        // After a refused file the database side still works and gives the default company 1.
        EXPECT_EQ(EmpresaAtual().toInt(), 1) << "the module works";
    }
}

} // namespace
