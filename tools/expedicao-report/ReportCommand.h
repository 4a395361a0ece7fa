#pragma once
// ReportCommand: one run of the Shipping Report window without a display, acting as its user
// would. The session's company is set first as the host sets it (--empresa, or the user's only
// company; with several and none given the command names them and stops with a usage error); then
// the window opens on it: the company chosen in the list, each criterion given ticked (its click handler), filled
// and left (its exit handler), every other criterion unticked, then the report type, the break and
// the options through their handlers, the title last; then the run of the report buttons
// (ShippingRun) with the report written to a PDF file and/or printed, or only explained as JSON.
// The window's messages go to standard error, a carriage return written as a line break.
//
// The files of a run (--pdf, --xlsx, --csv) are written all or nothing (ReportOutputs): outputs
// that could never be right are refused before any work, every file goes to its temporary file
// first and the targets are replaced only when all succeeded. SIGINT and SIGTERM remove the
// temporary files and end the run with 130 / 143 (InterruptCleanup). The explanation on standard
// output is checked to its end.
//
// With --excecoes the exceptions of the run's items (ShippingExceptions) are found once the checks
// passed, before any file is written, and written on standard output after the files; with --xlsx
// the workbook gains the sheet "Exceções". Without --pdf, --xlsx, --csv or --print the report
// statement is not opened: the checks run, then only the exceptions' statement.
//
// Exit codes: 0 done, 1 no rows, 2 usage (a company the list does not hold, no --empresa for a
// user of several companies, an output that could never be written: not a regular file, the
// database, two outputs on one file), 3 a check of the window stopped the run, 4 a database or
// output error (a full disk, a missing folder, no permission, standard output lost), 5 exceptions
// found with --excecoes-falham (in place of 0 or 1; the files are written all the same), 130 / 143
// interrupted.

#include "ReportCommandOptions.h"

#include "shipping/request/ShippingExceptions.h"

#include <QTextStream>
#include <memory>
#include <optional>
#include <vector>

namespace zarno::db {
class Database;
}
namespace zarno::shipping {
class TF_RExpedicao;
}

namespace zarno::tools {

class ReportOutputs;

class ReportCommand
{
public:
    enum ExitCode
    {
        Done = 0,
        NoRows = 1,
        Usage = 2,
        Stopped = 3,
        Failed = 4,
        ExceptionsFound = 5
    };

    ReportCommand(const ReportCommandOptions& options, QTextStream& out, QTextStream& err);
    ~ReportCommand();
    int run();

private:
    void login();
    void setSessionCompany();
    void chooseCompany(shipping::TF_RExpedicao& window);
    void fillCriteria(shipping::TF_RExpedicao& window);
    void chooseTypeAndOptions(shipping::TF_RExpedicao& window);
    int explain(shipping::TF_RExpedicao& window);
    int report(shipping::TF_RExpedicao& window, ReportOutputs& outputs);
    void findExceptions(shipping::TF_RExpedicao& window);
    int reportExceptions(int outcome);
    void writeError(const QString& text);

    const ReportCommandOptions& m_options;
    QTextStream& m_out;
    QTextStream& m_err;
    bool m_handlerFailed = false;
    std::unique_ptr<db::Database> m_database; // "Data_Base"
    std::optional<std::vector<shipping::ShippingException>> m_exceptions; // found for --excecoes
    shipping::ShippingExceptions::Checks m_exceptionChecks;
};

} // namespace zarno::tools
