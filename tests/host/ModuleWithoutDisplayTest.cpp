// The module loaded into a process that has no display: its start-up must fail without taking the
// host down, say why on standard error, and leave the exports harmless.

#include "host/ExpedicaoExports.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/data/support/StandinDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zarno;

namespace {

// Standard error of the calls made while it lives, read back as text.
class CapturedStandardError
{
public:
    // Flushing first keeps text already buffered from landing in the capture file. The saved
    // duplicate of descriptor 2 lets text() restore it. `file` can be closed once descriptor 2
    // refers to it.
    CapturedStandardError()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = ::open(m_dir.filePath(QStringLiteral("stderr")).toLocal8Bit().constData(),
                                O_CREAT | O_WRONLY | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        ::close(file);
    }
    // Ends the capture: it flushes, points descriptor 2 back at the saved one, and reads
    // everything written since construction.
    QString text()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        QFile file(m_dir.filePath(QStringLiteral("stderr")));
        file.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    // Holds the capture file, which goes away with the object.
    QTemporaryDir m_dir;
    int m_saved = -1;
};

TEST(ModuleWithoutDisplay, StartUpFailsVisiblyAndTheHostCarriesOn)
{
    // The test requires DISPLAY to be unset in the process running it.
    ASSERT_EQ(qgetenv("DISPLAY"), QByteArray());
    test::StandinDatabase database;
    db::DbHandle host = database.openHostConnection();
    // One *BDE* hand-over row is seeded so the count at the end can show the failed module left it
    // in place.
    database.rawSql(QStringLiteral("INSERT INTO \"ZARNO.ZARNO_SESSION\" (NAME, C_VALUE, N_VALUE) "
                                   "VALUES ('*BDE*LANGUAGE', '2', 1)"));

    // The capture starts before dlopen, so messages from loading and from each export call are
    // caught.
    CapturedStandardError captured;
    // RTLD_NOW makes an unresolved symbol fail here rather than at a first call. RTLD_LOCAL keeps
    // the module's symbols out of the global namespace.
    void* library = dlopen(ZARNO_BINARY_DIR "/bin/libexpedicao.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFunction>(dlsym(library, "DBSync"));
    auto openWindow = reinterpret_cast<Ex_F_RExpedicaoFunction>(dlsym(library, "Ex_F_RExpedicao"));
    auto libExit = reinterpret_cast<LibExitFunction>(dlsym(library, "LibExit"));
    ASSERT_TRUE(dbSync && openWindow && libExit);
    // The exports are still called after the failed start-up; each must only report that the
    // module is not started and return.
    dbSync(nullptr, host, nullptr);
    openWindow(nullptr, 1);
    libExit();
    // The capture ends before any expectation, so gtest's own output reaches the real standard
    // error.
    const QString errors = captured.text();

    // The module must not leave an application object behind in the host process.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_NE(errors.indexOf(QStringLiteral("expedicao: start-up: The module cannot show windows")), -1)
        << qPrintable(errors);
    EXPECT_NE(errors.indexOf(QStringLiteral("expedicao: DBSync: module not started")), -1)
        << qPrintable(errors);
    EXPECT_NE(errors.indexOf(QStringLiteral("expedicao: Ex_F_RExpedicao: module not started")), -1);
    EXPECT_EQ(db::EngineSession::instance().findDatabase(QStringLiteral("Data_Base")), nullptr);

    // The host's handle is attached under a name of the test's own, so the query below runs on the
    // host connection.
    db::Database hostDatabase(QStringLiteral("HOST_TEST"));
    hostDatabase.attach(host);
    db::Query rows(QStringLiteral("HOST_TEST"));
    rows.sql().setText(QStringLiteral("select count(*) N from zarno.zarno_session where name like '*BDE*%'"));
    rows.open();
    // A count of 1 means the row seeded above was neither consumed nor deleted.
    EXPECT_EQ(rows.field(0).asInteger(), 1) << "the hand-over rows stay for a module that can take them";
    dlclose(library);
    db::EngineSession::instance().closeDatabase(host);
}

} // namespace
