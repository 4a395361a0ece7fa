/*
 * Implements the three C exports on top of ExpedicaoLibrary. Each wraps its work in runExport,
 * which finds the library (restarting it for DBSync and Ex_F_RExpedicao, never for LibExit) and
 * runs the body. It turns any exception into a line on standard error and, except for SilentAbort,
 * into an error shown to the user.
 */
#include "ExpedicaoExports.h"
#include "ExpedicaoLibrary.h"
#include "platform/ui/SilentAbort.h"

#include <QString>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

void reportFailure(const char* function, const char* reason) noexcept
{
    std::fprintf(stderr, "expedicao: %s: %s\n", function, reason);
    std::fflush(stderr);
}

enum class Start
{
    IfReleased, // the module starts again when LibExit released it
    // Used by LibExit, so that releasing a module already released does not start it just to
    // release it again.
    Never
};

// A C caller cannot receive a C++ exception: every export ends here instead. The error is written
// to standard error and shown to the user, who would otherwise see nothing happen.
void runExport(const char* function, Start start,
               const std::function<void(zarno::ExpedicaoLibrary&)>& body) noexcept
{
    try {
        zarno::ExpedicaoLibrary* library = start == Start::IfReleased
                                               ? zarno::ExpedicaoLibrary::ensureStarted()
                                               : zarno::ExpedicaoLibrary::instance();
        if (!library) {
            const auto& failure = zarno::ExpedicaoLibrary::startUpFailure();
            // A recorded failure gives "module not started: <reason>"; without one, as after
            // LibExit, the generic text is used.
            const QByteArray reason = failure ? ("module not started: " + *failure).toLocal8Bit()
                                              : QByteArray("module not started or already released");
            reportFailure(function, reason.constData());
            return;
        }
        body(*library);
    } catch (const zarno::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        reportFailure(function, e.what());
        // Standard error gets the exception's bytes as they are; the user sees them decoded as
        // UTF-8.
        zarno::ExpedicaoLibrary::presentError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportFailure(function, "unknown error");
        zarno::ExpedicaoLibrary::presentError(QStringLiteral("Unknown error"));
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(void* reserved1, zarno::db::DbHandle handle,
                                                   void* reserved3)
{
    (void)reserved1;
    (void)reserved3;
    runExport("DBSync", Start::IfReleased,
              [handle](zarno::ExpedicaoLibrary& library) { library.dbSync(handle); });
}

__attribute__((visibility("default"))) void Ex_F_RExpedicao(void* reserved, unsigned char modal)
{
    (void)reserved;
    runExport("Ex_F_RExpedicao", Start::IfReleased,
              [modal](zarno::ExpedicaoLibrary& library) { library.openShippingReport(modal != 0); });
}

__attribute__((visibility("default"))) void LibExit(void)
{
    // release is static, so the reference passed in is not needed.
    runExport("LibExit", Start::Never, [](zarno::ExpedicaoLibrary&) { zarno::ExpedicaoLibrary::release(); });
}
}
