#pragma once
// ReportOutputs: the files one run of expedicao-report writes (--pdf, --xlsx, --csv), all or
// nothing.
//
// check(database) refuses, before any work, outputs that could never be right (OutputRefused,
// exit 2): a target that is not a regular file (a folder, a device, a pipe), the database file
// itself or its journal (the same file, whatever the path says), and two outputs naming one file.
// open() makes the temporary file of every output beside its target, so that a missing folder or
// one without permission fails before the report is run (file::FileError). pdf(), workbook() and
// csv() give the open outputs (nullptr when not asked for). commit() renames every output over its
// target once all of them are complete, with signals held (InterruptCleanup::Hold); until then the
// files at the targets are untouched. Outputs not committed are removed with the object.

#include "ReportCommandOptions.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zarno::file {
class OutputFile;
}

namespace zarno::tools {

class OutputRefused : public std::runtime_error
{
public:
    explicit OutputRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class ReportOutputs
{
public:
    explicit ReportOutputs(const ReportCommandOptions& options);
    ~ReportOutputs();
    ReportOutputs(const ReportOutputs&) = delete;
    ReportOutputs& operator=(const ReportOutputs&) = delete;

    void check(const QString& database) const;
    void open();

    file::OutputFile* pdf() const { return m_pdf.get(); }
    file::OutputFile* workbook() const { return m_workbook.get(); }
    file::OutputFile* csv() const { return m_csv.get(); }

    void commit();

private:
    struct Target
    {
        QString option;
        QString path;
        std::unique_ptr<file::OutputFile>* output;
    };

    std::vector<Target> m_targets;
    std::unique_ptr<file::OutputFile> m_pdf;
    std::unique_ptr<file::OutputFile> m_workbook;
    std::unique_ptr<file::OutputFile> m_csv;
};

} // namespace zarno::tools
