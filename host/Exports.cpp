#include "ExpedicaoExports.h"
#include "ExpedicaoLibrary.h"

#include <cstdio>
#include <exception>
#include <functional>

namespace {

void reportFailure(const char* function, const char* reason) noexcept
{
    std::fprintf(stderr, "expedicao: %s: %s\n", function, reason);
    std::fflush(stderr);
}

// A C caller cannot receive a C++ exception: every export ends here instead.
void runExport(const char* function, const std::function<void(zarno::ExpedicaoLibrary&)>& body) noexcept
{
    try {
        zarno::ExpedicaoLibrary* library = zarno::ExpedicaoLibrary::instance();
        if (!library) {
            const auto& failure = zarno::ExpedicaoLibrary::startUpFailure();
            const QByteArray reason = failure ? ("module not started: " + *failure).toLocal8Bit()
                                              : QByteArray("module not started or already released");
            reportFailure(function, reason.constData());
            return;
        }
        body(*library);
    } catch (const std::exception& e) {
        reportFailure(function, e.what());
    } catch (...) {
        reportFailure(function, "unknown error");
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(void* reserved1, zarno::db::DbHandle handle,
                                                   void* reserved3)
{
    (void)reserved1;
    (void)reserved3;
    runExport("DBSync", [handle](zarno::ExpedicaoLibrary& library) { library.dbSync(handle); });
}

__attribute__((visibility("default"))) void Ex_F_RExpedicao(void* reserved, unsigned char modal)
{
    (void)reserved;
    runExport("Ex_F_RExpedicao",
              [modal](zarno::ExpedicaoLibrary& library) { library.openShippingReport(modal != 0); });
}

__attribute__((visibility("default"))) void LibExit(void)
{
    runExport("LibExit", [](zarno::ExpedicaoLibrary&) { zarno::ExpedicaoLibrary::release(); });
}
}
