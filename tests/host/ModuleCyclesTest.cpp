// A host that loads the module for each use: load, hand over, open the Shipping Report window,
// LibExit, unload, and again, in one process. Every load must give a working module (its own
// application object, its windows, its error window) and nothing may pile up from one load to
// the next.

#include "tests/data/support/StandinDatabase.h"
#include "tests/host/support/HostSide.h"
#include "tests/host/support/LoadedModule.h"
#include "tests/host/support/ModalWatcher.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <unistd.h>

using namespace zarno;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long residentKiB()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

QWidget* visibleWindow(const char* objectName)
{
    if (!QCoreApplication::instance())
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    return nullptr;
}

struct CycleResult
{
    std::vector<test::SeenWindow> modal;      // what the modal opening showed
    std::vector<test::SeenWindow> failedSync; // what a hand-over without session table showed
    bool modelessShown = false;
    bool applicationGone = false;
};

// One use of the module as a host makes it.
CycleResult runCycle(test::StandinDatabase& database, test::HostSide& host)
{
    CycleResult result;
    test::LoadedModule module;
    EXPECT_TRUE(module.isLoaded()) << qPrintable(module.error());
    if (!module.isLoaded())
        return result;
    host.writeHandOver({{QStringLiteral("LANGUAGE"), QStringLiteral("1")},
                        {QStringLiteral("SERVER NAME"), database.file()}});
    module.DBSync(host.handle());
    EXPECT_TRUE(host.sessionRowNames().isEmpty()) << "the module took the hand-over rows";
    EXPECT_NE(QCoreApplication::instance(), nullptr);

    result.modal = test::ModalWatcher().run([&] { module.Ex_F_RExpedicao(true); });

    // An error inside an export reaches the user through the module's error window.
    database.rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO.ZARNO_SESSION\" RENAME TO \"ZARNO.ZARNO_SESSION_X\""));
    result.failedSync = test::ModalWatcher().run([&] { module.DBSync(host.handle()); });
    database.rawSql(
        QStringLiteral("ALTER TABLE \"ZARNO.ZARNO_SESSION_X\" RENAME TO \"ZARNO.ZARNO_SESSION\""));

    module.Ex_F_RExpedicao(false);
    if (QWidget* window = visibleWindow("F_RExpedicao")) {
        result.modelessShown = true;
        window->close();
    }
    module.LibExit();
    result.applicationGone = QCoreApplication::instance() == nullptr;
    EXPECT_TRUE(module.unload());
    EXPECT_TRUE(db::EngineSession::instance().isValid(host.handle())) << "the host's connection stays open";
    return result;
}

TEST(ModuleCycles, LoadUseReleaseUnloadThreeTimes)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the module brings its own application object";
    test::StandinDatabase database;
    database.writeSettings();
    qputenv("ZARNO_EXPEDICAO_SETTINGS", database.settingsFile().toLocal8Bit());
    test::HostSide host(database);

    std::vector<long> resident;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(QStringLiteral("cycle %1").arg(cycle).toStdString());
        const CycleResult result = runCycle(database, host);
        ASSERT_EQ(result.modal.size(), 1u);
        EXPECT_EQ(result.modal[0].objectName, QStringLiteral("F_RExpedicao"));
        EXPECT_TRUE(result.modelessShown);
        ASSERT_EQ(result.failedSync.size(), 1u);
        EXPECT_EQ(result.failedSync[0].objectName, QStringLiteral("F_Erro"));
        EXPECT_EQ(
            result.failedSync[0].text,
            QStringLiteral("Tabela ou visão inexistente, ou usuário sem acesso a ela. Contate o suporte."));
        EXPECT_TRUE(result.applicationGone);
        resident.push_back(residentKiB());
    }
    std::fprintf(stderr, "resident memory after each cycle (KiB): %ld, %ld, %ld\n", resident[0], resident[1],
                 resident[2]);
    if (kAddressSanitizer) {
        // AddressSanitizer keeps freed blocks in its quarantine, so resident memory grows with every
        // cycle whether anything leaks or not; in that build its leak check at exit does this job.
        std::fprintf(stderr, "resident memory bound not checked: AddressSanitizer build\n");
        return;
    }
    // Whatever one load leaves behind would grow with every load.
    constexpr long kBoundKiB = 4096;
    EXPECT_LE(resident[2] - resident[0], kBoundKiB)
        << "resident memory after each cycle (KiB): " << resident[0] << ", " << resident[1] << ", "
        << resident[2];
}

} // namespace
