/*
 * Draws one page's display list on a QPainter, mapping millimetres to device pixels as origin plus
 * the value times pixelsPerMm. Images are drawn first, each clipped to its box, then lines, then
 * texts, so text lies over pictures and rules. Device fonts are built on first use, once per
 * document font index within each paint call. Page-number items get their text from the document
 * for the page index being painted and are aligned at that time. On a PDF paint engine, texts are
 * drawn from a GlyphRunCache kept on the renderer; on any other engine they go to drawText.
 */
#include "PageRenderer.h"

#include "GlyphRunCache.h"
#include "ReportDocument.h"
#include "Units.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <vector>

namespace zarno::report {
namespace {

// Moves a text left (or right) just enough to lie within the printable area's width.
double keptInside(double textX, double width, const QRectF& area)
{
    // Shifts the text left so that its end meets the area's right edge, then never lets it start
    // left of the left edge. Example: with an area from 10 to 200 and a text at 190 that is 20
    // wide, the text moves to 180. A text wider than the area starts at its left edge.
    if (textX + width > area.right())
        textX = area.right() - width;
    return std::max(textX, area.left());
}

} // namespace

PageRenderer::PageRenderer(const ReportDocument& document) : m_document(document) {}

PageRenderer::~PageRenderer() = default;

GlyphRunCache* PageRenderer::glyphRuns(const QPainter& painter, double fontScale) const
{
    const QPaintEngine* engine = painter.paintEngine();
    // Only PDF engines get prepared glyph runs. Any other engine type returns null, and its texts
    // are drawn with drawText.
    if (!engine || engine->type() != QPaintEngine::Pdf)
        return nullptr;
    // Runs are valid for one device and one font scale only, so painting on another device or at
    // another zoom replaces the cache and drops the runs prepared earlier.
    if (!m_glyphRuns || m_glyphDevice != painter.device() || m_glyphScale != fontScale) {
        m_glyphRuns = std::make_unique<GlyphRunCache>();
        m_glyphDevice = painter.device();
        m_glyphScale = fontScale;
    }
    return m_glyphRuns.get();
}

void PageRenderer::paint(QPainter& painter, int pageIndex, double pixelsPerMm, QPointF origin) const
{
    const auto page = m_document.page(pageIndex);
    paint(painter, *page, pageIndex, pixelsPerMm, origin);
}

void PageRenderer::paint(QPainter& painter, const PageDisplayList& page, int pageIndex, double pixelsPerMm,
                         QPointF origin) const
{
    const double k = pixelsPerMm;
    auto px = [&](double mmX, double mmY) { return QPointF(origin.x() + mmX * k, origin.y() + mmY * k); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Fonts are sized so that a point on paper stays a point at this scale, whatever the
    // device's own resolution.
    const QPaintDevice* device = painter.device();
    const double deviceDpi = device ? device->logicalDpiY() : 96.0;
    // Makes a font's point size on paper independent of the device's resolution. When pixelsPerMm
    // is the device's dpi divided by millimetres per inch, the scale is 1; doubling the zoom on
    // screen doubles it.
    const double fontScale = k * kMmPerInch / deviceDpi;
    struct DeviceFont
    {
        QFont font;
        double ascent = 0;
        bool ready = false;
    };
    // Holds one slot per document font, filled by deviceFont only for the fonts this page uses.
    std::vector<DeviceFont> fonts(static_cast<size_t>(m_document.fontCount()));
    auto deviceFont = [&](int index) -> DeviceFont& {
        DeviceFont& f = fonts[static_cast<size_t>(index)];
        if (!f.ready) {
            f.font = m_document.font(index);
            f.font.setPointSizeF(f.font.pointSizeF() * fontScale);
            // The ascent is measured on the painting device, because items store their top and the
            // baseline is placed one ascent below it.
            f.ascent = QFontMetricsF(f.font, device).ascent();
            f.ready = true;
        }
        return f;
    };

    for (const DisplayImage& image : page.images()) {
        painter.save();
        painter.setClipRect(QRectF(px(image.clip.x(), image.clip.y()), image.clip.size() * k));
        painter.drawImage(QRectF(px(image.target.x(), image.target.y()), image.target.size() * k),
                          m_document.image(image.image));
        painter.restore();
    }

    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    for (const DisplayLine& line : page.lines()) {
        // Keeps hairlines visible by drawing them at least half a device pixel wide. For example,
        // a 0.1 mm line at 2 px/mm would be 0.2 px and is drawn at 0.5.
        pen.setWidthF(std::max(line.weight * k, 0.5));
        painter.setPen(pen);
        painter.drawLine(px(line.x1, line.y1), px(line.x2, line.y2));
    }

    painter.setPen(Qt::black);
    GlyphRunCache* prepared = glyphRuns(painter, fontScale);
    QFont painterFont;
    int currentFont = -1;
    const QString& buffer = page.textBuffer();
    for (const DisplayText& item : page.texts()) {
        DeviceFont& font = deviceFont(item.font);
        // Changes the painter's font only when the item's index differs from the previous item's.
        // painterFont keeps the font as the painter resolved it, which is the font the glyph-run
        // cache prepares runs for.
        if (currentFont != item.font) {
            painter.setFont(font.font);
            if (prepared)
                painterFont = painter.font();
            currentFont = item.font;
        }
        QString text;
        double textX = item.textX;
        double width = -1;
        if (item.kind == DisplayText::Plain) {
            // Plain text points into the page's shared buffer without copying it.
            text = QString::fromRawData(buffer.constData() + item.textOffset, item.textLength);
        } else {
            text = m_document.pageNumberText(item.kind, pageIndex);
            // Page numbers are measured now, in millimetres, to align them within the box.
            // Example: a box at 150 that is 40 wide, holding a text 8 wide aligned right, starts
            // at 182.
            width = QFontMetricsF(font.font, device).horizontalAdvance(text) / k;
            if (item.flags & DisplayText::AlignRight)
                textX = item.x + item.width - width;
            else if (item.flags & DisplayText::AlignCenter)
                textX = item.x + (item.width - width) / 2;
        }
        if (item.flags & DisplayText::KeepInside) {
            // A plain text's width is measured only when it must be kept inside the printable
            // area.
            if (width < 0)
                width = QFontMetricsF(font.font, device).horizontalAdvance(text) / k;
            textX = keptInside(textX, width, m_document.printableArea());
        }
        const QPointF at = px(textX, item.y) + QPointF(0, font.ascent);
        const QList<QGlyphRun>* runs = prepared ? prepared->runs(item.font, painterFont, text) : nullptr;
        auto draw = [&] {
            if (!runs) {
                painter.drawText(at, text);
                return;
            }
            const QPointF origin = GlyphRunCache::origin(at);
            for (const QGlyphRun& run : *runs)
                painter.drawGlyphRun(origin, run);
        };
        // Clipped items are cut at their own box, and the painter state is restored so the clip
        // does not reach the next item.
        if (item.flags & DisplayText::Clip) {
            painter.save();
            painter.setClipRect(QRectF(px(item.x, item.y), QSizeF(item.width * k, item.height * k)));
            draw();
            painter.restore();
        } else {
            draw();
        }
    }
    painter.restore();
}

} // namespace zarno::report
