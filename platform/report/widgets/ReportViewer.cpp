/*
 * Lays a report out on the UI thread into the viewer's own document and paints one page of it at
 * the chosen zoom. During a run, pageProduced() is the generate callback: it shows the first page
 * at once and processes events at most every 100 ms. It returns false once cancel() or hideEvent()
 * has set m_cancelled. Navigation keeps m_page as a 0-based index, and the public numbers are
 * 1-based. The scroll bars, paintEvent() and ensureVisibleMm() all measure from the same deadSpace
 * offset and the same pixelsPerMm() scale.
 */
#include "ReportViewer.h"

#include "PrinterDevice.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"
#include "platform/ui/ErrorGuard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

namespace zarno::report {
namespace {
constexpr qint64 kEventInterval = 100; // ms between event processing while a report runs
constexpr int kLineStep = 16;
} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    m_background = palette().color(QPalette::Dark);
    m_pageColor = palette().color(QPalette::Window);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    setFocusPolicy(Qt::NoFocus);
}

ReportViewer::~ReportViewer()
{
    // Detaches only while still the report's screen device, so a report already handed to another
    // viewer keeps it.
    if (m_report && m_report->screenDevice() == this)
        m_report->setScreenDevice(nullptr);
}

void ReportViewer::setReport(Report* report)
{
    if (m_report && m_report->screenDevice() == this)
        m_report->setScreenDevice(nullptr);
    m_report = report;
    if (m_report)
        m_report->setScreenDevice(this);
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::print(Report& report)
{
    // Events are processed during a run, so a second print could arrive from the UI while the
    // first is still generating.
    if (m_generating)
        throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    // The previous document is dropped here; its pages are gone even if this run fails.
    m_document = std::make_unique<ReportDocument>();
    m_page = 0;
    m_cancelled = false;
    m_generating = true;
    m_lastEvents = 0;
    // Resets m_generating on every way out, including the rethrow below.
    struct Running
    {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_generating};
    setStatus(QStringLiteral("Gerando o relatório..."));
    viewport()->update();
    try {
        report.generate(*m_document,
                        [this](const ReportDocument& document) { return pageProduced(document); });
    } catch (const ReportCancelled&) {
        setStatus(QStringLiteral("Geração cancelada: %1 página(s)").arg(pageCount()));
        viewport()->update();
        return;
    } catch (...) {
        // The error goes on to whoever started the run; the status must not claim it still runs.
        setStatus(QStringLiteral("Geração interrompida por um erro: %1 página(s)").arg(pageCount()));
        viewport()->update();
        throw;
    }
    // Shows the current page again after the run, so the status and scroll bars match the finished
    // document.
    showPage(m_page);
}

bool ReportViewer::pageProduced(const ReportDocument& document)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first page is shown as soon as it exists, whatever the interval.
    if (document.pageCount() == 1) {
        showPage(0);
    } else if (now - m_lastEvents < kEventInterval && !m_cancelled) {
        return true;
    } else {
        setStatus(QStringLiteral("Gerando a página %1...").arg(document.pageCount()));
    }
    m_lastEvents = now;
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void ReportViewer::showPage(int index)
{
    m_page = index;
    updateScrollBars();
    viewport()->update();
    const int count = pageCount();
    if (count > 0) {
        // "?" stands for the total while the document is incomplete.
        const QString total = m_document->isComplete() ? QString::number(count) : QStringLiteral("?");
        setStatus(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(total));
    }
    emit pageChanged(m_page + 1);
}

void ReportViewer::gotoPage(int pageNo)
{
    const int count = pageCount();
    if (count == 0)
        return;
    // Out-of-range numbers are clamped: 0 goes to page 1, and 99 of 5 pages goes to page 5 (index
    // 4).
    showPage(std::clamp(pageNo, 1, count) - 1);
}

void ReportViewer::firstPage()
{
    gotoPage(1);
}

void ReportViewer::priorPage()
{
    // m_page is 0-based, so it is already the 1-based number of the page before. For example,
    // index 3 (page 4) goes to page 3.
    gotoPage(m_page);
}

void ReportViewer::nextPage()
{
    gotoPage(m_page + 2);
}

void ReportViewer::lastPage()
{
    gotoPage(pageCount());
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    // At least 1%, so the scale never becomes zero.
    m_zoomPercentage = std::max(1, percent);
    setZoomSetting(ZoomSetting::Percentage);
}

QSizeF ReportViewer::pageSizeMm() const
{
    if (m_document)
        return m_document->pageSize();
    if (m_report)
        return m_report->pageSetup().pageSize();
    // A4 in millimetres when neither a document nor a report gives a size.
    return QSizeF(210, 297);
}

double ReportViewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    // The floor of 1 keeps the fit scales positive when the viewport is no wider than the dead
    // space.
    const double availableWidth = std::max(1, viewport()->width() - 2 * m_deadSpace);
    const double availableHeight = std::max(1, viewport()->height() - 2 * m_deadSpace);
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        return availableWidth / page.width();
    case ZoomSetting::WholePage:
        return std::min(availableWidth / page.width(), availableHeight / page.height());
    case ZoomSetting::Percentage:
        break;
    }
    // The real size at 100% uses the screen's logical DPI; 96 dpi gives about 3.78 pixels per
    // millimetre.
    return logicalDpiX() / kMmPerInch * m_zoomPercentage / 100.0;
}

QSize ReportViewer::pagePixels() const
{
    const QSizeF page = pageSizeMm() * pixelsPerMm();
    return QSize(qRound(page.width()), qRound(page.height()));
}

void ReportViewer::updateScrollBars()
{
    const QSize page = pagePixels();
    const QSize view = viewport()->size();
    // Scrolls over the page plus dead space on both sides. For example, an 800-pixel page with 30
    // of dead space in a 600-pixel view gives a range of 0–260.
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * m_deadSpace - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * m_deadSpace - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor& color)
{
    m_pageColor = color;
    viewport()->update();
}

void ReportViewer::setBackgroundColor(const QColor& color)
{
    m_background = color;
    viewport()->update();
}

void ReportViewer::setStatus(const QString& status)
{
    // Avoids emitting statusChanged for a text that did not change.
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void ReportViewer::printDocument()
{
    if (m_generating)
        throw ReportError(QStringLiteral("Aguarde o fim da geração do relatório para imprimir."));
    if (!m_document || m_document->pageCount() == 0)
        throw ReportError(QStringLiteral("Não há páginas para imprimir."));
    // A run that failed or was cancelled left part of the report: it is shown, never printed.
    if (!m_document->isComplete())
        throw ReportError(QStringLiteral("O relatório não foi gerado por completo e não pode ser impresso."));
    // Without a report, the default printer is used and the dialog is shown.
    PrinterDevice::printDocument(*m_document, m_report ? m_report->printerName() : QString(),
                                 m_report ? m_report->showPrintDialog() : true, this);
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    ui::ErrorGuard::run(this, [this] {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), m_background);
        if (!m_document || m_document->pageCount() == 0)
            return;
        const QSize page = pagePixels();
        int x = m_deadSpace - horizontalScrollBar()->value();
        // A page narrower than the view is centred, and the horizontal scroll value is ignored.
        if (page.width() + 2 * m_deadSpace < viewport()->width())
            x = (viewport()->width() - page.width()) / 2;
        const int y = m_deadSpace - verticalScrollBar()->value();
        const QRect paper(QPoint(x, y), page);
        // Draws a translucent shadow 3 pixels below and to the right of the paper.
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(paper, m_pageColor);
        // Keeps the page's drawing inside the paper; the highlights drawn afterwards are clipped
        // too.
        painter.setClipRect(paper);
        PageRenderer(*m_document).paint(painter, m_page, pixelsPerMm(), paper.topLeft());
        const double k = pixelsPerMm();
        for (int i = 0; i < static_cast<int>(m_highlights.size()); ++i) {
            const QRectF& mm = m_highlights[static_cast<size_t>(i)];
            const QRectF area(paper.topLeft() + mm.topLeft() * k, mm.size() * k);
            // Each highlight is widened by one pixel on each side; the current one is drawn in a
            // stronger orange.
            painter.fillRect(area.adjusted(-1, 0, 1, 0),
                             i == m_currentHighlight ? QColor(255, 140, 0, 130) : QColor(255, 225, 0, 110));
        }
    });
}

void ReportViewer::setHighlights(std::vector<QRectF> areas, int current)
{
    m_highlights = std::move(areas);
    m_currentHighlight = current;
    viewport()->update();
}

void ReportViewer::ensureVisibleMm(const QRectF& area)
{
    const double k = pixelsPerMm();
    // Uses the same deadSpace offset as paintEvent's y. An area out of view is scrolled to sit a
    // third of the way down the viewport.
    const int top = m_deadSpace + static_cast<int>(area.top() * k);
    const int bottom = m_deadSpace + static_cast<int>(area.bottom() * k);
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value() || bottom > bar->value() + viewport()->height())
        bar->setValue(top - viewport()->height() / 3);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
    });
}

void ReportViewer::hideEvent(QHideEvent* event)
{
    // A viewer that goes away ends its run; the pages so far stay.
    m_cancelled = true;
    QAbstractScrollArea::hideEvent(event);
}

void ReportViewer::scrollContentsBy(int, int)
{
    // Only repaints, because paintEvent places the page from the scroll bar values itself.
    viewport()->update();
}

} // namespace zarno::report
