#pragma once
// Draws pages of a document on any painter: the viewer's widget, a printer or a PDF writer,
// so the three devices show the same pages. `pixelsPerMm` is the scale on the painter's device
// (its resolution / 25.4, times the zoom on screen); `origin` is where the paper's corner goes.
//
// On a PDF painter (the PDF writer, the printer) texts are drawn as glyph runs prepared once per
// font and text for the renderer's life (GlyphRunCache), the same glyphs in the same places as
// drawText would give; keep one renderer for all the pages of a document.

#include <QPointF>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace zarno::report {

class ReportDocument;
class PageDisplayList;
class GlyphRunCache;

class PageRenderer
{
public:
    explicit PageRenderer(const ReportDocument& document);
    ~PageRenderer();

    void paint(QPainter& painter, int pageIndex, double pixelsPerMm, QPointF origin = QPointF()) const;
    void paint(QPainter& painter, const PageDisplayList& page, int pageIndex, double pixelsPerMm,
               QPointF origin = QPointF()) const;

private:
    // The prepared texts for this device and scale (started again when either changes), or null
    // where texts go to drawText.
    GlyphRunCache* glyphRuns(const QPainter& painter, double fontScale) const;

    const ReportDocument& m_document;
    mutable std::unique_ptr<GlyphRunCache> m_glyphRuns;
    mutable const QPaintDevice* m_glyphDevice = nullptr;
    mutable double m_glyphScale = 0;
};

} // namespace zarno::report
