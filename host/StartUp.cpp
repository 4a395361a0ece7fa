#include "ExpedicaoLibrary.h"

// The library's start-up runs when it is loaded. This file is linked after every other object of
// the library (see CMakeLists.txt), so that every static object of the library is initialised
// before the start-up uses it. A failure is recorded and written to standard error; the exports
// then try again.
namespace {

__attribute__((constructor)) void startModule()
{
    (void)zarno::ExpedicaoLibrary::ensureStarted();
}

} // namespace
