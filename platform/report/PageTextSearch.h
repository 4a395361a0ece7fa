#pragma once
// PageTextSearch: finds a text in the pages of a report document, a few pages at a time, so that a
// long document is searched without holding up the window that shows it.
//
// - Loose matching (the default) ignores case and accents: "conferencia" finds "Conferência" and
//   "CONFERÊNCIA". Exact matching compares the text as it is.
// - A hit lies inside one text item of a page (a control's text); page numbers are searched as
//   they read on their page.
// - searchMore(n) searches up to n more pages. Pages the document gains while the run that fills
//   it goes on are searched by later calls, so a search started on the first pages goes on to the
//   last. isFinished() is true once every page of a complete document has been searched.
// - Hits are kept in page order, and in item order within a page.
// The document must outlive the search; the search never changes it.

#include <QRectF>
#include <QString>
#include <vector>

namespace zarno::report {

class ReportDocument;

class PageTextSearch
{
public:
    enum class Matching
    {
        Loose, // case and accents ignored
        Exact
    };

    struct Hit
    {
        int page;   // 0-based
        int item;   // index into the page's texts()
        int start;  // first character of the hit in the item's text
        int length; // characters of the item's text the hit covers
    };

    PageTextSearch(const ReportDocument& document, const QString& text, Matching matching = Matching::Loose);

    // Searches up to `pages` more pages; returns the number searched.
    int searchMore(int pages);
    bool isFinished() const;
    int searchedPages() const { return m_nextPage; }

    const std::vector<Hit>& hits() const { return m_hits; }
    // The hit after / before position `current` (an index into hits(), -1 for none yet), going
    // round at the ends; -1 when there is no hit.
    int nextHit(int current) const;
    int previousHit(int current) const;
    // The hits on page `page`, as a range of indexes into hits(): [first, last).
    std::pair<int, int> hitsOnPage(int page) const;

    // Where hit `hit` lies on its page, in millimetres from the paper's corner (the part of the
    // item's text it covers, the item's height).
    QRectF area(const Hit& hit) const;

    // The text as loose matching compares it; `origins`, when given, receives for each character
    // of the result the index of the character of `text` it comes from.
    static QString loosened(const QString& text, std::vector<int>* origins = nullptr);

private:
    void searchPage(int page);

    const ReportDocument& m_document;
    Matching m_matching;
    QString m_needle; // as compared
    int m_nextPage = 0;
    std::vector<Hit> m_hits;
};

} // namespace zarno::report
