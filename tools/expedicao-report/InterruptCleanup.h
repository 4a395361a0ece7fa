#pragma once
// InterruptCleanup: SIGINT and SIGTERM end expedicao-report at once, after removing the temporary
// files of the outputs being written (file::TemporaryFileRegistry), with the exit status of the
// shells' convention, 128 + the signal (130, 143), and a line on standard error. No output is
// left half-written and every file that was at a target stays as it was.
//
// While a Hold lives (the renaming of a run's outputs over their targets), a signal waits: it
// ends the program when the last Hold goes, so that a run's outputs are replaced all or none.

namespace zarno::tools {

class InterruptCleanup
{
public:
    static void install();

    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

} // namespace zarno::tools
