#pragma once
// The silent abort: an exception that ends the current action and that no error handler reports.
//
// A handler throws it after it has shown its own validation message, and a guard throws it to
// refuse an action (a second click on a report button while the first still runs). ErrorGuard
// swallows it without calling the application's error handler; code that catches exceptions to
// release resources rethrows it like any other.

#include <exception>

namespace zarno::ui {

class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Ends the current action silently.
[[noreturn]] inline void abortSilently()
{
    throw SilentAbort();
}

} // namespace zarno::ui
