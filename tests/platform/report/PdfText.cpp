/*
 * Reads a PDF with poppler to let tests check text placement and ink. Word boxes come out of the
 * text layer in points and are scaled to millimetres; lines() sorts and groups those words by
 * their bottom edge. Every accessor opens the page again for each call and returns an empty value
 * when the document or the page cannot be loaded.
 */
#include "PdfText.h"

#include <algorithm>
#include <cmath>
#include <poppler-qt6.h>

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;
}

PdfText::PdfText(const QString& path) : m_document(Poppler::Document::load(path)) {}

PdfText::~PdfText() = default;

int PdfText::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

std::vector<PdfWord> PdfText::words(int page) const
{
    std::vector<PdfWord> result;
    if (!m_document)
        return result;
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    if (!p)
        return result;
    for (const auto& box : p->textList()) {
        const QRectF b = box->boundingBox();
        // Only the scale changes, not the origin, so the box is in millimetres from the page's
        // top-left corner.
        result.push_back({box->text(), QRectF(b.x() * kMmPerPoint, b.y() * kMmPerPoint,
                                              b.width() * kMmPerPoint, b.height() * kMmPerPoint)});
    }
    return result;
}

QStringList PdfText::lines(int page) const
{
    std::vector<PdfWord> all = words(page);
    std::stable_sort(all.begin(), all.end(), [](const PdfWord& a, const PdfWord& b) {
        // Bottoms within 0.8 mm are treated as the same line and ordered left to right; otherwise
        // the higher word comes first.
        if (std::fabs(a.box.bottom() - b.box.bottom()) > 0.8)
            return a.box.bottom() < b.box.bottom();
        return a.box.left() < b.box.left();
    });
    QStringList lines;
    double lastBottom = -1000;
    for (const PdfWord& w : all) {
        // lastBottom is only set when a new line starts, so words are compared with the first word
        // of their line. Example: bottoms 50.0, 50.5 and 51.0 give one line, while 52.0 starts a
        // new one.
        if (std::fabs(w.box.bottom() - lastBottom) > 0.8 || lines.isEmpty()) {
            lines << w.text;
            lastBottom = w.box.bottom();
        } else {
            lines.last() += QLatin1Char(' ') + w.text;
        }
    }
    return lines;
}

QStringList PdfText::allLines() const
{
    QStringList all;
    // The pages are joined with no separator, so a test cannot tell from the result where one page
    // ends.
    for (int i = 0; i < pageCount(); ++i)
        all << lines(i);
    return all;
}

PdfWord PdfText::find(int page, const QString& text) const
{
    // An exact, case-sensitive match; if nothing matches, the default PdfWord is returned, with
    // empty text and a null box.
    for (const PdfWord& w : words(page))
        if (w.text == text)
            return w;
    return {};
}

QSizeF PdfText::pageSizeMm(int page) const
{
    if (!m_document)
        return {};
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    // poppler gives the size in points, which kMmPerPoint turns into millimetres.
    return p ? p->pageSizeF() * kMmPerPoint : QSizeF();
}

QImage PdfText::render(int page, double dpi) const
{
    if (!m_document)
        return {};
    std::unique_ptr<Poppler::Page> p(m_document->page(page));
    return p ? p->renderToImage(dpi, dpi) : QImage();
}

QRectF PdfText::inkBoxMm(int page, double dpi) const
{
    const QImage image = render(page, dpi).convertToFormat(QImage::Format_Grayscale8);
    // These start values let the min/max updates below narrow the box; a page with no dark pixel
    // leaves right at -1.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // The threshold of 160 counts mid and darker greys as ink, so very light tints do not
            // widen the box.
            if (line[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // Millimetres per pixel at this dpi: 0.3528 mm at the default 72 dpi.
    const double mm = 25.4 / dpi;
    // The +1 counts the end pixels, so a single dark pixel gives a box one pixel wide and high.
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}
