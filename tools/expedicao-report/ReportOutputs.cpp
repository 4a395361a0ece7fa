/*
 * Turns the three output options into a list of targets, each holding the address of the member
 * that will own its open file, then walks that list in three phases. check compares file
 * identities before any file is touched, open creates every output, and commit completes all of
 * them before renaming any. The order of the list (pdf, xlsx, csv) fixes the order of the checks,
 * of the messages that name two options, and of the renames.
 */
#include "ReportOutputs.h"

#include "InterruptCleanup.h"
#include "platform/file/FileError.h"
#include "platform/file/FileIdentity.h"
#include "platform/file/OutputFile.h"

namespace zarno::tools {

using file::FileIdentity;

ReportOutputs::ReportOutputs(const ReportCommandOptions& options)
{
    // Each Target points at its member unique_ptr, so open() fills m_pdf, m_workbook or m_csv
    // through the list; a target with an empty path is skipped and its member stays null, which is
    // what the accessors return.
    const Target all[] = {{QStringLiteral("--pdf"), options.pdf, &m_pdf},
                          {QStringLiteral("--xlsx"), options.xlsx, &m_workbook},
                          {QStringLiteral("--csv"), options.csv, &m_csv}};
    for (const Target& target : all) {
        if (!target.path.isEmpty())
            m_targets.push_back(target);
    }
}

ReportOutputs::~ReportOutputs() = default;

void ReportOutputs::check(const QString& database) const
{
    // The database and the files SQLite keeps beside it while it works.
    std::vector<FileIdentity> databaseFiles;
    // The empty suffix checks the database path itself; only the files that exist at this moment
    // are compared.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const FileIdentity identity = FileIdentity::of(database + QLatin1String(suffix));
        if (identity.exists())
            databaseFiles.push_back(identity);
    }
    std::vector<FileIdentity> seen;
    for (const Target& target : m_targets) {
        try {
            file::OutputFile::checkTarget(target.path);
        } catch (const file::FileError& error) {
            throw OutputRefused(QStringLiteral("%1: %2").arg(target.option, error.message()));
        }
        // File identities are compared, not path strings, so two spellings of one file still
        // collide.
        const FileIdentity identity = FileIdentity::of(target.path);
        for (const FileIdentity& databaseFile : databaseFiles) {
            if (identity == databaseFile)
                throw OutputRefused(QStringLiteral("%1: %2 é o banco de dados do relatório (--db)")
                                        .arg(target.option, target.path));
        }
        // seen grows in step with m_targets, so index earlier names the matching option: with
        // --pdf a.x and --csv a.x the message reads "--pdf e --csv gravariam o mesmo arquivo a.x".
        for (std::size_t earlier = 0; earlier < seen.size(); ++earlier) {
            if (identity == seen[earlier])
                throw OutputRefused(QStringLiteral("%1 e %2 gravariam o mesmo arquivo %3")
                                        .arg(m_targets[earlier].option, target.option, target.path));
        }
        seen.push_back(identity);
    }
}

void ReportOutputs::open()
{
    for (const Target& target : m_targets)
        *target.output = std::make_unique<file::OutputFile>(target.path);
}

void ReportOutputs::commit()
{
    // Every output is completed before any is renamed, so a failure while completing leaves every
    // target as it was.
    for (const Target& target : m_targets)
        (*target.output)->complete();
    InterruptCleanup::Hold hold;
    for (const Target& target : m_targets)
        (*target.output)->commit();
}

} // namespace zarno::tools
