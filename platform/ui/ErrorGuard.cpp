#include "ErrorGuard.h"

#include "MessageBox.h"
#include "ModuleApplication.h"
#include "SilentAbort.h"

#include <QString>
#include <cstdio>
#include <stdexcept>

namespace zarno::ui {

namespace {

// Not a Qt object: a plain callable, cleared by resetHandler() before the library is released.
ErrorGuard::Handler& installedHandler()
{
    static ErrorGuard::Handler handler;
    return handler;
}

} // namespace

unsigned long ErrorGuard::s_silentEnds = 0;

void ErrorGuard::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

void ErrorGuard::resetHandler()
{
    installedHandler() = nullptr;
}

bool ErrorGuard::hasHandler()
{
    return static_cast<bool>(installedHandler());
}

bool ErrorGuard::run(QObject* sender, const std::function<void()>& action) noexcept
{
    try {
        action();
        return true;
    } catch (...) {
        handleCurrentException(sender);
        return false;
    }
}

void ErrorGuard::handleCurrentException(QObject* sender) noexcept
{
    try {
        throw;
    } catch (const SilentAbort&) {
        ++s_silentEnds;
    } catch (const std::exception& error) {
        dispatch(sender, error);
    } catch (...) {
        dispatch(sender, std::runtime_error("Unknown error"));
    }
}

void ErrorGuard::leaveFocus(const std::function<void()>& focusMove)
{
    const unsigned long before = s_silentEnds;
    focusMove();
    if (s_silentEnds != before)
        abortSilently();
}

void ErrorGuard::dispatch(QObject* sender, const std::exception& error) noexcept
{
    // Copied so that a handler replacing itself while it runs does not destroy the running callable.
    Handler handler = installedHandler();
    if (!handler) {
        showDefaultErrorBox(error);
        return;
    }
    try {
        handler(sender, error);
    } catch (const SilentAbort&) {
    } catch (const std::exception& failure) {
        // The handler's own failure (its translation query on a lost connection) would hide the
        // error the user was meant to see: that one is shown, the failure goes to standard error.
        std::fprintf(stderr, "expedicao: the error handler failed (%s); the error is shown as it is\n",
                     failure.what());
        std::fflush(stderr);
        showDefaultErrorBox(error);
    } catch (...) {
        showDefaultErrorBox(error);
    }
}

void ErrorGuard::showDefaultErrorBox(const std::exception& error) noexcept
{
    try {
        MessageBox::show(nullptr, QString::fromUtf8(error.what()),
                         QString::fromUtf8(ModuleApplication::title()), MessageBox::Icon::Error,
                         {MessageBox::Button::Ok});
    } catch (...) {
        // Nothing is left to report to; the error must not cross the Qt frame above us.
    }
}

} // namespace zarno::ui
