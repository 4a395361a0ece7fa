#pragma once
// The "PDFFile" device: paginates the report and writes it to outputFileName() with QPdfWriter.
// Text stays text (searchable, extractable in reading order), fonts are embedded, Arial is set
// in the metric-compatible Liberation Sans that fontconfig substitutes. A run that fails or is
// cancelled leaves no partial file behind.

#include "ReportDevice.h"

#include <QString>

namespace zarno::report {

class ReportDocument;

class PdfDevice : public ReportDevice
{
public:
    void print(Report& report) override;

    // Writes an already paginated document.
    static void write(const ReportDocument& document, const QString& path);
};

} // namespace zarno::report
