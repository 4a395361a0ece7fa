#pragma once
// A banded report layout: page set-up, the fixed bands (title, page header, detail, page footer,
// summary), groups outermost first, the pipeline it reads, its before-print event and the device
// it prints to.
//
// Printing (print()):
// - Runs on the calling (UI) thread. The before-print event runs once, then the bands print in
//   order with their own events: page header at the top of every page, title on the first page,
//   group headers, one detail band per row, group footers, the summary after the last row, and
//   the page footer at the bottom of every page. With no pipeline the detail prints once.
// - The device is chosen by name: "Screen" (the viewer attached with setScreenDevice),
//   "Printer" and "PDFFile" (outputFileName()). Devices other than "PDFFile" are installed with
//   ReportDevice::install. Unknown names and missing viewers are ReportErrors.
// - One run at a time: print() while the report runs is a ReportError.
// - Long runs call the progress handler after every page; a handler that returns false cancels
//   the run (ReportCancelled). The handler may process events, since print() refuses re-entry.
// - Settings changed by code (captions, fields, visibility, heights, device) stay until set
//   again.

#include "PageSetup.h"
#include "ReportBand.h"
#include "ReportGroup.h"
#include "ReportPipeline.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zarno::report {

class ReportDevice;
class ReportDocument;

class Report
{
public:
    using Event = std::function<void()>;
    // Pages produced so far; return false to cancel.
    using ProgressHandler = std::function<bool(const ReportDocument& document)>;

    explicit Report(const QString& name = QString());
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }

    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }

    ReportBand& title() { return m_title; }
    ReportBand& pageHeader() { return m_pageHeader; }
    ReportBand& detail() { return m_detail; }
    ReportBand& pageFooter() { return m_pageFooter; }
    ReportBand& summary() { return m_summary; }

    ReportGroup& addGroup(const QString& name, const QString& breakField); // inside the previous ones
    const std::vector<std::unique_ptr<ReportGroup>>& groups() const { return m_groups; }
    ReportGroup* group(const QString& name);

    // Look-up by name across bands, groups, regions and sub-reports; nullptr when absent.
    ReportBand* band(const QString& name);
    ReportControl* control(const QString& name);
    // As control(), but a ReportError naming the control when it is absent.
    ReportControl& controlByName(const QString& name);

    ReportPipeline* pipeline() const { return m_pipeline; }
    void setPipeline(ReportPipeline* pipeline) { m_pipeline = pipeline; } // not owned

    // The row being printed, for print-time events: -1 before the first row and without a
    // pipeline. The engine sets it (and the pipeline's current row) before each band's event.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    // The value of a field in the current row; null when there is no row or no such field.
    QVariant fieldValue(const QString& field) const;

    const Event& beforePrint() const { return m_beforePrint; }
    void setBeforePrint(Event event) { m_beforePrint = std::move(event); }

    const QString& deviceType() const { return m_deviceType; }
    void setDeviceType(const QString& device) { m_deviceType = device; }
    const QString& outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString& path) { m_outputFileName = path; }
    const QString& printerName() const { return m_printerName; } // empty: the default printer
    void setPrinterName(const QString& name) { m_printerName = name; }
    // With it on, the "Printer" device and the viewer's print show the print dialog first. Off by
    // default: direct printing goes to the report's printer (or the default one) at once.
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    const QString& documentTitle() const { return m_documentTitle; } // PDF title, print job name
    void setDocumentTitle(const QString& title) { m_documentTitle = title; }

    ReportDevice* screenDevice() const { return m_screen; }
    void setScreenDevice(ReportDevice* viewer) { m_screen = viewer; } // not owned

    const ProgressHandler& progressHandler() const { return m_progress; }
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    void print();
    bool isRunning() const { return m_running; }

    // Paginates the whole report into `document` (used by the devices); `progress` overrides
    // the report's progress handler when given.
    void generate(ReportDocument& document, const ProgressHandler& progress = nullptr);

private:
    friend class RunGuard;
    QString m_name;
    PageSetup m_pageSetup;
    ReportBand m_title;
    ReportBand m_pageHeader;
    ReportBand m_detail;
    ReportBand m_pageFooter;
    ReportBand m_summary;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    ReportPipeline* m_pipeline = nullptr;
    int m_currentRow = -1;
    Event m_beforePrint;
    QString m_deviceType = QStringLiteral("Screen");
    QString m_outputFileName;
    QString m_printerName;
    bool m_showPrintDialog = false;
    QString m_documentTitle;
    ReportDevice* m_screen = nullptr;
    ProgressHandler m_progress;
    bool m_running = false;
};

} // namespace zarno::report
