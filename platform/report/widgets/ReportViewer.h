#pragma once
// The on-screen device: shows the pages of a report one at a time in a scroll area, and is the
// "Screen" device of the report attached with setReport().
//
// - print(report) (through Report::print with the device "Screen") lays the report out into a
//   new document on the UI thread; the first page shows as soon as it is finished, later pages
//   are added while the run goes on (events are processed between pages, every 100 ms at most),
//   and the page count is filled in at the end. cancel() (or hiding the viewer) stops a run: the
//   pages so far stay. Errors of the run go to the caller.
// - Zoom: page width, whole page or a percentage of the real size. The page is drawn in the page
//   colour on the background colour with deadSpace() pixels around it.
// - Navigation keeps to existing pages: a page number below 1 goes to the first, beyond the last
//   to the last. pageChanged() follows every change of the page shown, statusChanged() every
//   change of the status text.
// - printDocument() sends the pages already shown to the printer, through the print dialog when
//   the report asks for it.

#include "platform/report/ReportDevice.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <memory>
#include <vector>

namespace zarno::report {

class Report;
class ReportDocument;

class ReportViewer : public QAbstractScrollArea, public ReportDevice
{
    Q_OBJECT
public:
    enum class ZoomSetting
    {
        PageWidth,
        WholePage,
        Percentage
    };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    Report* report() const { return m_report; }
    void setReport(Report* report); // attaches this viewer as the report's screen device

    void print(Report& report) override;
    void cancel() { m_cancelled = true; }
    bool isGenerating() const { return m_generating; }
    const ReportDocument* document() const { return m_document.get(); }

    int absolutePageNo() const { return m_page + 1; }
    int pageCount() const;
    void gotoPage(int pageNo);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(int percent); // also switches the setting to Percentage
    double pixelsPerMm() const;          // the scale the page is drawn at

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    // Areas of the page in view to mark (found text), in millimetres from the paper's corner;
    // `current` (an index into them, -1 for none) is marked more strongly. Drawn over the page on
    // screen only: printing and PDF never see them. Cleared with an empty list.
    void setHighlights(std::vector<QRectF> areas, int current = -1);
    // Scrolls so that the area (millimetres) of the page in view is shown.
    void ensureVisibleMm(const QRectF& area);

    QString status() const { return m_status; }
    void printDocument();

signals:
    void pageChanged(int pageNo);
    void statusChanged(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizeMm() const;
    QSize pagePixels() const;
    void updateScrollBars();
    void setStatus(const QString& status);
    void showPage(int index);
    bool pageProduced(const ReportDocument& document);

    Report* m_report = nullptr; // not owned
    std::unique_ptr<ReportDocument> m_document;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    int m_deadSpace = 30;
    QColor m_pageColor;
    QColor m_background;
    QString m_status;
    bool m_generating = false;
    bool m_cancelled = false;
    qint64 m_lastEvents = 0;
    std::vector<QRectF> m_highlights;
    int m_currentHighlight = -1;
};

} // namespace zarno::report
