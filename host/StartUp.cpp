#include "ExpedicaoLibrary.h"

#include <cstdio>
#include <exception>

// The library's start-up runs when it is loaded. This file is linked after every other object of
// the library (see CMakeLists.txt), so that every static object of the library is initialised
// before the start-up uses it.
namespace {

void reportStartUpFailure(const QString& reason) noexcept
{
    zarno::ExpedicaoLibrary::recordStartUpFailure(reason);
    std::fprintf(stderr, "expedicao: start-up: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
}

__attribute__((constructor)) void startModule()
{
    try {
        zarno::ExpedicaoLibrary::startUp();
    } catch (const std::exception& e) {
        reportStartUpFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportStartUpFailure(QStringLiteral("unknown error"));
    }
}

} // namespace
