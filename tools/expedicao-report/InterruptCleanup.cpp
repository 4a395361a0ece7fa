/*
 * Sends SIGINT and SIGTERM to one handler. While no Hold lives, the handler ends the process at
 * once through endNow. While a Hold lives, the signal is stored in g_pendingSignal, and the
 * destructor of the last Hold ends the process with it.
 */
#include "InterruptCleanup.h"

#include "platform/file/TemporaryFileRegistry.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace zarno::tools {

namespace {

std::atomic<int> g_holds{0};
std::atomic<int> g_pendingSignal{0};

static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

// Async-signal-safe only: unlink(), write(), _exit().
[[noreturn]] void endNow(int signal)
{
    file::TemporaryFileRegistry::removeAll();
    static const char message[] = "expedicao-report: interrompido\n";
    (void)::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(128 + signal);
}

void onSignal(int signal)
{
    if (g_holds.load() > 0) {
        g_pendingSignal.store(signal);
        return;
    }
    endNow(signal);
}

} // namespace

void InterruptCleanup::install()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Both signals stay blocked while the handler runs, so a second signal cannot interrupt endNow
    // halfway through removing the files.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

InterruptCleanup::Hold::Hold()
{
    g_holds.fetch_add(1);
}

InterruptCleanup::Hold::~Hold()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last Hold.
    if (g_holds.fetch_sub(1) == 1) {
        if (const int signal = g_pendingSignal.exchange(0))
            endNow(signal);
    }
}

} // namespace zarno::tools
