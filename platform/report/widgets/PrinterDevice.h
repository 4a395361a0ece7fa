#pragma once
// The "Printer" device: lays the report out and prints the pages through QPrinter (CUPS), on
// the report's printer or the default one, showing the print dialog first when the report asks
// for it (Report::showPrintDialog, off by default; the dialog's page range is honoured, Cancel prints
// nothing). A machine without a usable printer is a ReportError, never a silent fallback to a file.
//
// installReportDevices() makes "Printer" available to Report::print and replaces "PDFFile" with
// the same PDF device plus the progress window; call it once at start-up (the preview window
// calls it too). While a long report is laid out, a progress window with a Cancel button appears
// after the first second (unless the report has its own progress handler); cancelling ends the
// run with ReportCancelled and prints or writes nothing.

#include "platform/report/ReportDevice.h"

#include <QString>

class QWidget;

namespace zarno::report {

class ReportDocument;

class PrinterDevice : public ReportDevice
{
public:
    // While one lives, printing shows the print dialog (printer, copies, pages) whatever the
    // report says; Cancel prints nothing. The user's print commands (a report window's or the
    // preview's "Imprime") hold one; printing by code never does, so it never waits on a dialog.
    class DialogScope
    {
    public:
        DialogScope();
        ~DialogScope();
        DialogScope(const DialogScope&) = delete;
        DialogScope& operator=(const DialogScope&) = delete;
        static bool active();
    };

    void print(Report& report) override;

    static void printDocument(const ReportDocument& document, const QString& printerName, bool showDialog,
                              QWidget* dialogParent = nullptr);
};

void installReportDevices();

} // namespace zarno::report
