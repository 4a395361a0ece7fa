/*
 * Searches a document page by page in order and records each match as a hit within one text item,
 * in the text that item shows. Loose matching compares the loosened forms of the needle and each
 * shown text. It then maps matches back to the original characters through the origins that
 * loosened gives, so hits always index the item's real text. area() measures the hit's characters
 * again at 72 dpi to turn them into millimetres, aligning page numbers the same way the renderer
 * does. Hits are appended in page order, which hitsOnPage's binary search relies on.
 */
#include "PageTextSearch.h"

#include "ReportDocument.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace zarno::report {

PageTextSearch::PageTextSearch(const ReportDocument& document, const QString& text, Matching matching)
    : m_document(document), m_matching(matching),
      m_needle(matching == Matching::Loose ? loosened(text) : text)
{}

QString PageTextSearch::loosened(const QString& text, std::vector<int>* origins)
{
    QString result;
    result.reserve(text.size());
    if (origins) {
        origins->clear();
        origins->reserve(static_cast<size_t>(text.size()));
    }
    for (int i = 0; i < text.size(); ++i) {
        // Decomposed, an accented letter is its base letter followed by marks, which are dropped.
        const QString decomposed = QString(text.at(i)).normalized(QString::NormalizationForm_KD);
        for (const QChar c : decomposed) {
            if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
                continue;
            // Case folding can yield several characters for one, such as "ß" folding to "ss". Each
            // of them records the same origin index.
            for (const QChar folded : QString(c).toCaseFolded()) {
                result += folded;
                if (origins)
                    origins->push_back(i);
            }
        }
    }
    return result;
}

int PageTextSearch::searchMore(int pages)
{
    int searched = 0;
    // Searches only the pages that exist now. Pages added later are taken by later calls, since
    // m_nextPage remembers where the search stopped.
    while (searched < pages && m_nextPage < m_document.pageCount()) {
        searchPage(m_nextPage++);
        ++searched;
    }
    return searched;
}

bool PageTextSearch::isFinished() const
{
    return m_document.isComplete() && m_nextPage >= m_document.pageCount();
}

void PageTextSearch::searchPage(int page)
{
    // Returns at once for an empty needle, which would match at every position without the search
    // ever advancing.
    if (m_needle.isEmpty())
        return;
    const auto list = m_document.page(page);
    const std::vector<DisplayText>& items = list->texts();
    for (int item = 0; item < static_cast<int>(items.size()); ++item) {
        const DisplayText& text = items[static_cast<size_t>(item)];
        const QString shown =
            text.kind == DisplayText::Plain ? list->text(text) : m_document.pageNumberText(text.kind, page);
        if (m_matching == Matching::Exact) {
            // The next search starts after the end of the previous hit, so hits never overlap.
            // Example: needle "aa" in "aaa" gives one hit, at 0.
            for (qsizetype at = shown.indexOf(m_needle); at >= 0;
                 at = shown.indexOf(m_needle, at + m_needle.size()))
                m_hits.push_back({page, item, static_cast<int>(at), static_cast<int>(m_needle.size())});
            continue;
        }
        std::vector<int> origins;
        const QString loose = loosened(shown, &origins);
        for (qsizetype at = loose.indexOf(m_needle); at >= 0;
             at = loose.indexOf(m_needle, at + m_needle.size())) {
            // Turns the hit's first and last loosened characters back into the item's original
            // characters. Example: "Straße" loosens to "strasse", whose origins are 0,1,2,3,4,4,5.
            // Needle "sse" is found at 4, and origins 4 to 5 give start 4 and length 2.
            const int first = origins[static_cast<size_t>(at)];
            const int last = origins[static_cast<size_t>(at + m_needle.size() - 1)];
            m_hits.push_back({page, item, first, last - first + 1});
        }
    }
}

QRectF PageTextSearch::area(const Hit& hit) const
{
    const auto list = m_document.page(hit.page);
    const DisplayText& item = list->texts().at(static_cast<size_t>(hit.item));
    const QString shown =
        item.kind == DisplayText::Plain ? list->text(item) : m_document.pageNumberText(item.kind, hit.page);
    // Measured at 72 dots per inch, where a point of the font is a dot.
    QImage reference(1, 1, QImage::Format_Mono);
    // At 72 dots per inch, one dot is one point, so widths times 25.4/72 give millimetres.
    reference.setDotsPerMeterX(qRound(72 / 0.0254));
    reference.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF metrics(m_document.font(item.font), &reference);
    constexpr double kMmPerPoint = 25.4 / 72;
    double textX = item.textX;
    // Page-number items store no aligned start, so it is worked out here from the item's box and
    // flags.
    if (item.kind != DisplayText::Plain) {
        const double width = metrics.horizontalAdvance(shown) * kMmPerPoint;
        if (item.flags & DisplayText::AlignRight)
            textX = item.x + item.width - width;
        else if (item.flags & DisplayText::AlignCenter)
            textX = item.x + (item.width - width) / 2;
    }
    // The hit's left edge is the text start plus the width of the characters before the hit.
    const double left = textX + metrics.horizontalAdvance(shown.left(hit.start)) * kMmPerPoint;
    const double width = metrics.horizontalAdvance(shown.mid(hit.start, hit.length)) * kMmPerPoint;
    return QRectF(left, item.y, width, item.height);
}

int PageTextSearch::nextHit(int current) const
{
    if (m_hits.empty())
        return -1;
    // Going past the last hit wraps round to the first.
    return current + 1 < static_cast<int>(m_hits.size()) ? current + 1 : 0;
}

int PageTextSearch::previousHit(int current) const
{
    if (m_hits.empty())
        return -1;
    // A current value of -1, 0, or any index out of range goes to the last hit.
    return current > 0 && current <= static_cast<int>(m_hits.size()) ? current - 1
                                                                     : static_cast<int>(m_hits.size()) - 1;
}

std::pair<int, int> PageTextSearch::hitsOnPage(int page) const
{
    const auto byPage = [](const Hit& hit, int p) { return hit.page < p; };
    // Both bounds depend on m_hits being sorted by page, as searchPage appends them. The second
    // search starts from the first bound.
    const auto first = std::lower_bound(m_hits.begin(), m_hits.end(), page, byPage);
    const auto last = std::lower_bound(first, m_hits.end(), page + 1, byPage);
    return {static_cast<int>(first - m_hits.begin()), static_cast<int>(last - m_hits.begin())};
}

} // namespace zarno::report
