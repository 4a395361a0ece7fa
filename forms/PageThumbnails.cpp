/*
 * Draws the viewer's document as a vertical strip of page images. Each item is a Margin gap, the
 * image and a number row, so page k (1-based) starts at (k-1)*itemHeight + Margin in content
 * coordinates, shifted by the scroll value. documentGrew empties the cache when the viewer's
 * document object changes and recomputes the scroll range. followPage brings the current page into
 * view, and paintEvent draws only the visible items through pageImage, which caches pixmaps by
 * 0-based index. A click maps its y back to a page and asks the viewer to turn there.
 */
#include "PageThumbnails.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/widgets/ReportViewer.h"
#include "platform/ui/ErrorGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace zarno::forms {

namespace {

constexpr int Margin = 8;
constexpr int NumberHeight = 14;

} // namespace

PageThumbnails::PageThumbnails(report::ReportViewer* viewer, QWidget* parent)
    : QAbstractScrollArea(parent), m_viewer(viewer)
{
    setObjectName(QStringLiteral("PageThumbnails"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The width is the image plus a margin on each side, plus room for the vertical scroll bar and
    // the frame, so the image keeps its place whether or not the bar shows.
    setFixedWidth(ImageWidth + 2 * Margin + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                  2 * frameWidth());
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // The status changes as pages are produced; the page changes with every turn.
    connect(viewer, &report::ReportViewer::statusChanged, this,
            ui::guarded(this, [this] { documentGrew(); }));
    connect(viewer, &report::ReportViewer::pageChanged, this,
            ui::guarded(this, [this](int page) { followPage(page); }));
}

QSize PageThumbnails::sizeHint() const
{
    return QSize(width(), 200);
}

int PageThumbnails::pageCount() const
{
    return m_viewer->document() ? m_viewer->document()->pageCount() : 0;
}

int PageThumbnails::currentPage() const
{
    // absolutePageNo is asked only when pages exist, so a missing or empty document yields 0.
    return pageCount() > 0 ? m_viewer->absolutePageNo() : 0;
}

int PageThumbnails::imageHeight() const
{
    const report::ReportDocument* document = m_viewer->document();
    // The height keeps the paper's aspect ratio: with 210 by 297 it is 96 * 297 / 210 = 135.77,
    // rounded to 136.
    const QSizeF paper = document ? document->pageSize() : QSizeF(210, 297);
    return qRound(ImageWidth * paper.height() / paper.width());
}

int PageThumbnails::itemHeight() const
{
    return Margin + imageHeight() + NumberHeight;
}

QRect PageThumbnails::pageRect(int page) const
{
    // With an item height of 8 + 136 + 14 = 158 and scroll 0, page 3 starts at 2*158 + 8 = 324.
    // The left edge centres the image in the viewport.
    const int top = (page - 1) * itemHeight() + Margin - verticalScrollBar()->value();
    const int left = (viewport()->width() - ImageWidth) / 2;
    return QRect(left, top, ImageWidth, imageHeight());
}

void PageThumbnails::documentGrew()
{
    // A different document object means the cached pixmaps show other pages, so the cache is
    // emptied. A document that only grows keeps its images.
    if (m_viewer->document() != m_document) {
        m_document = m_viewer->document();
        m_images.clear();
    }
    // The range covers every item plus the trailing margin, minus one viewport. With 10 pages of
    // 158 and a viewport 600 high it is 10*158 + 8 - 600 = 988, and it is 0 when everything fits.
    verticalScrollBar()->setRange(0, std::max(0, pageCount() * itemHeight() + Margin - viewport()->height()));
    verticalScrollBar()->setSingleStep(itemHeight() / 4);
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void PageThumbnails::followPage(int page)
{
    // The range is refreshed first so that it already includes the page. QScrollBar::setValue
    // clamps to the current range, so an old range could stop the scroll short.
    documentGrew();
    const QRect shown = pageRect(page);
    // Scrolls only when the image or its number row lies outside the viewport, and then puts the
    // page's top Margin pixels below the viewport's top.
    if (shown.top() < 0 || shown.bottom() + NumberHeight > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shown.top() - Margin);
    viewport()->update();
}

const QPixmap& PageThumbnails::pageImage(int index)
{
    if (QPixmap* cached = m_images.object(index))
        return *cached;
    QImage image(ImageWidth, imageHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The scale is ImageWidth divided by the page width, so the page's full width maps to 96
        // pixels.
        report::PageRenderer(*m_document).paint(painter, index, ImageWidth / m_document->pageSize().width());
    }
    ++m_imagesDrawn;
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    // The cache owns the pixmap and may drop older ones when it holds more than its capacity of
    // 300.
    m_images.insert(index, pixmap);
    return *pixmap;
}

void PageThumbnails::paintEvent(QPaintEvent*)
{
    ui::ErrorGuard::run(this, [this] {
        // Catches a document that was replaced without a status signal, before anything is drawn.
        if (m_viewer->document() != m_document)
            documentGrew();
        QPainter painter(viewport());
        const int count = pageCount();
        if (!m_document || count == 0)
            return;
        // These are the first and last visible 0-based indices. With scroll 400, a viewport 600
        // high and items of 158, first = 392/158 = 2 and last = 1000/158 = 6, clamped to count -
        // 1.
        const int first = std::max(0, (verticalScrollBar()->value() - Margin) / itemHeight());
        const int last =
            std::min(count - 1, (verticalScrollBar()->value() + viewport()->height()) / itemHeight());
        for (int index = first; index <= last; ++index) {
            const QRect area = pageRect(index + 1);
            painter.drawPixmap(area.topLeft(), pageImage(index));
            const bool current = index + 1 == currentPage();
            painter.setPen(current ? QPen(QColor(10, 36, 106), 3) : QPen(Qt::black, 1));
            // The current page gets a 3-pixel frame drawn just outside its image, and the others a
            // 1-pixel frame inside it.
            painter.drawRect(current ? area.adjusted(-2, -2, 1, 1) : area.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::BrightText));
            painter.drawText(QRect(area.left(), area.bottom() + 1, area.width(), NumberHeight),
                             Qt::AlignCenter, QString::number(index + 1));
        }
    });
}

void PageThumbnails::mousePressEvent(QMouseEvent* event)
{
    ui::ErrorGuard::run(this, [&] {
        // Converts the click to content coordinates measured from the top of page 1's image. With
        // 158-pixel items, y = 200 gives page 2. A click in the top margin (y < 0) or below the
        // last item selects nothing.
        const int y = event->position().toPoint().y() + verticalScrollBar()->value() - Margin;
        const int page = y / itemHeight() + 1;
        if (y >= 0 && page <= pageCount())
            m_viewer->gotoPage(page);
    });
}

void PageThumbnails::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport height changes the scroll range and the page step, so both are recomputed
    // after the base class has resized the viewport.
    documentGrew();
}

} // namespace zarno::forms
