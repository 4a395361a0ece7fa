// zarno-host, the host stand-in, run as a user runs it: on a virtual display it opens the Shipping
// Report window on a stand-in database (modally, or modelessly inside its own event loop) and
// ends cleanly; without a display it says so and ends with a failure code.

#include "tests/data/support/StandinDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

// The path is fixed at compile time from ZARNO_BINARY_DIR.
const QString kHost = QStringLiteral(ZARNO_BINARY_DIR "/bin/zarno-host");

struct HostRun
{
    int exitCode = -1;
    QString errors;
};

// Waits up to 120 s. A crash gives exit code -1, so it cannot pass for a success. Only standard
// error is kept.
HostRun runHost(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Dropping QT_QPA_PLATFORM and WAYLAND_DISPLAY stops an inherited offscreen or Wayland choice from
// steering the host away from the X display.
QProcessEnvironment displayEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

TEST(ZarnoHost, OpensTheWindowOnAVirtualDisplay)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): no virtual display to run on";
    zarno::test::StandinDatabase database;
    QTemporaryDir pictures;
    struct Case
    {
        const char* title;
        QStringList options;
    };
    const std::vector<Case> cases = {
        {"modal", {}},
        {"modeless, in the host's loop",
         {QStringLiteral("--modeless"), QStringLiteral("--language"), QStringLiteral("3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The first five letters give distinct files per case, for example "modal" gives modal.png
        // and "modeless, in the host's loop" gives model.png.
        const QString picture =
            pictures.filePath(QString::fromLatin1(c.title).left(5) + QStringLiteral(".png"));
        // -a lets xvfb-run pick a free server number; every argument after kHost goes to the host,
        // and --quit-after 60 ends each run.
        QStringList arguments = {
            QStringLiteral("-a"),           kHost,   QStringLiteral("--db"),         database.file(),
            QStringLiteral("--screenshot"), picture, QStringLiteral("--quit-after"), QStringLiteral("60")};
        arguments << c.options;
        const HostRun result = runHost(xvfbRun, arguments, displayEnvironment());
        EXPECT_EQ(result.exitCode, 0) << qPrintable(result.errors);
        // The window's title must appear in the host's standard error.
        EXPECT_NE(result.errors.indexOf(QStringLiteral("(Relatório de Expedição)")), -1)
            << qPrintable(result.errors);
        const QImage image(picture);
        EXPECT_FALSE(image.isNull());
        // A width above 200 shows that a real window was captured, not an empty picture.
        EXPECT_GT(image.width(), 200);
    }
}

// A modal window holds the host inside the module's call; --quit-after, Ctrl+C and SIGTERM must
// still end the run, normally and with the module released.
TEST(ZarnoHost, ModalRunEndsOnQuitAfterAndOnSignals)
{
    zarno::test::StandinDatabase database;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the modal window be shown with no display at all.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    struct Case
    {
        const char* title;
        QStringList options;
        int signal; // 0: none, the run ends by itself
    };
    const std::vector<Case> cases = {
        {"--quit-after", {QStringLiteral("--quit-after"), QStringLiteral("1")}, 0},
        {"SIGTERM", {}, SIGTERM},
        {"Ctrl+C", {}, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QProcess process;
        process.setProcessEnvironment(environment);
        // The signal cases pass no --quit-after, so only the signal can end them.
        process.start(kHost, QStringList{QStringLiteral("--db"), database.file()} + c.options);
        ASSERT_TRUE(process.waitForStarted());
        // This makes waitForReadyRead() wait for standard error output.
        process.setReadChannel(QProcess::StandardError);
        QString errors;
        // Output is gathered until "window shown" appears, the host ends, or 60 s pass with
        // nothing new.
        while (errors.indexOf(QStringLiteral("window shown")) < 0 && process.state() == QProcess::Running &&
               process.waitForReadyRead(60000))
            errors += QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_NE(errors.indexOf(QStringLiteral("window shown: ")), -1) << qPrintable(errors);
        // The signal is sent only after the window is shown, so it arrives while the modal window
        // holds the host inside the module's call.
        if (c.signal != 0)
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
        // waitForFinished() answers false for a process that has already ended.
        const bool finished = process.state() == QProcess::NotRunning || process.waitForFinished(60000);
        // A host that did not end is killed so it does not outlive the test; the failure is
        // reported below.
        if (!finished)
            process.kill();
        // Output written after "window shown" is read as well, so every failure message includes
        // it.
        errors += QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(finished) << qPrintable(errors);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << qPrintable(errors);
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(errors);
        // No line may carry the module's "expedicao:" prefix.
        EXPECT_EQ(errors.indexOf(QStringLiteral("expedicao:")), -1) << qPrintable(errors);
    }
}

TEST(ZarnoHost, WithoutADisplaySaysSoAndFails)
{
    QProcessEnvironment environment = displayEnvironment();
    // DISPLAY is removed on top of the platform variables, so the host finds no display.
    environment.remove(QStringLiteral("DISPLAY"));
    const HostRun result =
        runHost(kHost, {QStringLiteral("--db"), QStringLiteral("/nonexistent/demo.db")}, environment);
    // Exit code 3 is the host's answer to a missing display.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.errors.indexOf(QStringLiteral("no display")), -1) << qPrintable(result.errors);
    // The database path sits in a folder that does not exist, and the host must not create it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/demo.db")));
}

// A mistyped --db fails with the database's "could not resolve" error and leaves nothing behind;
// only zarno-demo-db creates the demo database.
TEST(ZarnoHost, NeverCreatesTheDatabaseItIsGiven)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A folder named folder.db is a path that exists but is not a database file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.db")));
    for (const QString name : {QStringLiteral("typo.db"), QStringLiteral("folder.db")}) {
        SCOPED_TRACE(name.toStdString());
        const HostRun result = runHost(
            kHost, {QStringLiteral("--db"), dir.filePath(name), QStringLiteral("--quit-after"), QStringLiteral("5")},
            environment);
        // Both the missing file and the folder must end with exit code 4.
        EXPECT_EQ(result.exitCode, 4) << qPrintable(result.errors);
        EXPECT_NE(result.errors.indexOf(QStringLiteral(
                      "zarno-host: database: ORA-12154: TNS:could not resolve the connect identifier specified")),
                  -1)
            << qPrintable(result.errors);
        // The folder must still hold only folder.db afterwards, so neither run created typo.db or
        // anything else.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("folder.db")});
    }
}

} // namespace
