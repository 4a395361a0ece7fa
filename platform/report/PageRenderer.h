#pragma once
// Draws pages of a document on any painter: the viewer's widget, a printer or a PDF writer,
// so the three devices show the same pages. `pixelsPerMm` is the scale on the painter's device
// (its resolution / 25.4, times the zoom on screen); `origin` is where the paper's corner goes.

#include <QPointF>
#include <vector>

class QPainter;

namespace zarno::report {

class ReportDocument;
class PageDisplayList;

class PageRenderer
{
public:
    explicit PageRenderer(const ReportDocument& document) : m_document(document) {}

    void paint(QPainter& painter, int pageIndex, double pixelsPerMm, QPointF origin = QPointF()) const;
    void paint(QPainter& painter, const PageDisplayList& page, int pageIndex, double pixelsPerMm,
               QPointF origin = QPointF()) const;

private:
    const ReportDocument& m_document;
};

} // namespace zarno::report
