/*
 * Checks the numbers in a rendered PDF page against the page image. faults() takes the word boxes
 * from poppler's text layer, keeps the words that look like numbers, and checks three things: each
 * must match one of the accepted value shapes, its first and last glyph boxes must hold dark
 * pixels near their outer edges, and numbers sharing a line must be at least m_gapMm apart.
 * Positions come in points and are scaled to pixels at m_dpi. m_checked counts numbers across all
 * calls and is never reset.
 */
#include "NumberInk.h"

#include <QRegularExpression>
#include <algorithm>
#include <poppler-qt6.h>

namespace {

// 72 points make an inch of 25.4 mm, so 1 pt is about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// A greyscale pixel darker than mid-grey (0 to 255 scale) counts as ink.
constexpr int kDark = 128;
// How far into its glyph box the ink of a whole first (last) glyph starts (ends) at most
// (at least): the narrowest digit, "1", inks from about a fifth to two thirds of its advance.
constexpr double kFirstInkBefore = 0.4;
constexpr double kLastInkAfter = 0.6;

// A token counts when it starts with an optional sign and a digit, or ends with a digit, and
// contains only digits and . , / : in between.
const QRegularExpression kNumberLike(QStringLiteral("^[-+]?[0-9][0-9.,/:]*$|^[-+]?[0-9.,/:]*[0-9]$"));
const QRegularExpression kValue(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]+$"  // 1.234,000
                                               "|^-?[0-9]+$"                          // 1234
                                               "|^-?[0-9]{1,3}(\\.[0-9]{3})+$"        // 1.234
                                               "|^[0-9]+(\\.[0-9]+)+$"                // codes: 1234.031226.0626
                                               "|^[0-9]{2}/[0-9]{2}/[0-9]{4}$"        // dates
                                               "|^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$")); // times

// A list of codes ("1,2,3,40") is not a number.
bool isNumberLike(const QString& text)
{
    // The digit test rejects tokens like "-" or "./", which the second alternative of the pattern
    // alone would accept.
    return text.count(QLatin1Char(',')) < 2 && kNumberLike.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

// Leftmost and rightmost dark column inside a rectangle of the image; (-1, -1) when none.
std::pair<int, int> inkColumns(const QImage& image, const QRect& rect)
{
    // The glyph box is clipped to the image first, so boxes at the page edge never index past a
    // scan line.
    const QRect r = rect.intersected(image.rect());
    int first = -1, last = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            if (line[x] < kDark) {
                if (first < 0 || x < first)
                    first = x;
                last = std::max(last, x);
            }
    }
    return {first, last};
}

} // namespace

NumberInk::NumberInk(const QString& pdfPath, double dpi, double gapMm)
    : m_document(Poppler::Document::load(pdfPath)), m_dpi(dpi), m_gapMm(gapMm)
{
    if (m_document) {
        m_document->setRenderHint(Poppler::Document::Antialiasing, true);
        m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
}

NumberInk::~NumberInk() = default;

int NumberInk::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

QStringList NumberInk::faults(int pageIndex)
{
    QStringList found;
    std::unique_ptr<Poppler::Page> page(m_document ? m_document->page(pageIndex) : nullptr);
    if (!page)
        return {QStringLiteral("page %1: cannot be read").arg(pageIndex + 1)};
    // Greyscale8 gives one byte per pixel, which is what inkColumns compares against kDark.
    const QImage image = page->renderToImage(m_dpi, m_dpi).convertToFormat(QImage::Format_Grayscale8);
    // At 300 dpi this is about 4.17, so a glyph box 10 pt wide covers about 41 pixels.
    const double px = m_dpi / 72.0; // pixels per point
    const auto pixels = [px](const QRectF& points) {
        return QRect(QPoint(int(points.left() * px), int(points.top() * px)),
                     QPoint(int(points.right() * px), int(points.bottom() * px)));
    };
    const auto fault = [&](const QString& text, const QString& why) {
        found << QStringLiteral("page %1: \"%2\" %3").arg(pageIndex + 1).arg(text, why);
    };

    struct Number
    {
        QString text;
        QRectF box; // points
    };
    std::vector<Number> numbers;
    for (const auto& box : page->textList()) {
        const QString text = box->text();
        // Checked before the number filter, so any word that has a digit and an ellipsis (U+2026)
        // is reported, even if it does not look like a number.
        if (text.contains(QChar(0x2026)) && text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
            fault(text, QStringLiteral("cut with an ellipsis"));
        if (!isNumberLike(text))
            continue;
        ++m_checked;
        numbers.push_back({text, box->boundingBox()});
        if (!kValue.match(text).hasMatch())
            fault(text, QStringLiteral("does not read as one value"));
        // text is non-empty here, because isNumberLike requires a digit, so both character indices
        // are valid.
        const QRectF firstGlyph = box->charBoundingBox(0);
        const QRectF lastGlyph = box->charBoundingBox(int(text.size()) - 1);
        const QRect first = pixels(firstGlyph);
        const QRect last = pixels(lastGlyph);
        const auto [firstLeft, firstRight] = inkColumns(image, first);
        const auto [lastLeft, lastRight] = inkColumns(image, last);
        // Example: a first glyph box starting at pixel 100 and 40 pixels wide must show ink at or
        // before column 116.
        if (firstLeft < 0 || firstLeft > first.left() + kFirstInkBefore * first.width())
            fault(text, QStringLiteral("first glyph not inked"));
        // Example: a last glyph box starting at pixel 200 and 40 pixels wide must show ink at or
        // after column 224.
        if (lastRight < 0 || lastRight < last.left() + kLastInkAfter * last.width())
            fault(text, QStringLiteral("last glyph not inked"));
    }
    // Two numbers on one line keep their distance.
    std::sort(numbers.begin(), numbers.end(),
              [](const Number& a, const Number& b) { return a.box.left() < b.box.left(); });
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const QRectF& a = numbers[i].box;
            const QRectF& b = numbers[j].box;
            // Two numbers count as on one line when their bottoms differ by no more than 30% of
            // the left number's height.
            if (std::abs(a.bottom() - b.bottom()) > 0.3 * a.height())
                continue;
            const bool dateAndTime = numbers[i].text.contains(QLatin1Char('/')) && numbers[j].text.contains(QLatin1Char(':'));
            // After the sort, b starts at or to the right of a; overlapping boxes give a negative
            // gap and are reported too.
            const double gap = (b.left() - a.right()) * kMmPerPoint;
            // A date followed by a time (dd/mm/yyyy hh:mm) is skipped whatever its spacing.
            if (dateAndTime)
                continue;
            // Only a neighbour starting within two line heights of a's right edge is flagged, so
            // far-apart columns on one row are not compared. Example: a 10 pt high number ending
            // at 100 pt and the next starting at 101.5 pt are 0.53 mm apart, which is below 0.9
            // mm.
            if (gap < m_gapMm && b.left() < a.right() + 2 * a.height())
                fault(numbers[i].text + QLatin1Char(' ') + numbers[j].text,
                      QStringLiteral("%1 mm apart").arg(gap, 0, 'f', 2));
        }
    return found;
}
