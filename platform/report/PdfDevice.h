#pragma once
// The "PDFFile" device: paginates the report and writes it to outputFileName() with QPdfWriter.
// Text stays text (searchable, extractable in reading order), fonts are embedded, Arial is set
// in the metric-compatible Liberation Sans that fontconfig substitutes.
//
// The file is written whole or not at all (file::OutputFile): the target is checked and its
// temporary file made before the first page, every write is checked, and the file replaces the
// target only once complete. A run that fails or is cancelled leaves no partial file behind and a
// file that was at the target as it was. Write failures are ReportErrors with the cause and the
// path in Portuguese ("Disco cheio ao gravar /tmp/r.pdf").

#include "ReportDevice.h"

#include <QString>

namespace zarno::file {
class OutputFile;
}

namespace zarno::report {

class ReportDocument;

class PdfDevice : public ReportDevice
{
public:
    void print(Report& report) override;

    // Paginates `report` into `file` and completes it, without committing: the caller renames it
    // over its target (together with other outputs of the same run).
    static void printTo(Report& report, file::OutputFile& file);

    // Writes an already paginated document to `path`.
    static void write(const ReportDocument& document, const QString& path);
    // The same into `file`, completed, not committed.
    static void write(const ReportDocument& document, file::OutputFile& file);
};

} // namespace zarno::report
