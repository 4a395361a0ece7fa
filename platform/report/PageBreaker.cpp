/*
 * Applies the page-break rules to bands known only by height and keep flags. paginate() walks the
 * list and asks decide() about the band at the front at each step. It tracks the space left and
 * the body height of the current page. A new page's body shrinks by the reprint height of the band
 * that opens it.
 */
#include "PageBreaker.h"

namespace zarno::report {
namespace {
// Slack for floating-point sums, so a band that exactly fills the space left still counts as
// fitting.
constexpr double kTolerance = 1e-6;
}

double PageBreaker::chainHeight(const std::vector<const BandFlow*>& ahead)
{
    double height = 0;
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        height += ahead[i]->height;
        const bool last = i + 1 == ahead.size();
        // The chain stops at the last band, at a sub-report's first band, or where neither side
        // keeps. Example: a header of 5 that keeps with next, then details of 3, gives a chain of
        // 8.
        if (last || ahead[i + 1]->startsNewSource ||
            !(ahead[i]->keepWithNext || ahead[i + 1]->keepWithPrevious))
            break;
    }
    return height;
}

PageBreaker::Decision PageBreaker::decide(const std::vector<const BandFlow*>& ahead, double spaceLeft,
                                          double pageBody, bool pageHasBody)
{
    const BandFlow& band = *ahead.front();
    if (band.height > spaceLeft + kTolerance) {
        // When the band fits on a fresh page it moves there whole. If it is taller than a page, or
        // this page is still empty, it is split instead.
        if (pageHasBody && band.height <= pageBody + kTolerance)
            return Decision::NextPage;
        return Decision::Split;
    }
    if (pageHasBody) {
        const double chain = chainHeight(ahead);
        // Example: space left 10, page body 250, chain 12 gives NextPage, so the header goes over
        // with its first line.
        if (chain > spaceLeft + kTolerance && chain <= pageBody + kTolerance)
            return Decision::NextPage;
    }
    return Decision::Place;
}

std::vector<int> PageBreaker::paginate(const std::vector<BandFlow>& bands, double firstPage, double page)
{
    std::vector<int> pages(bands.size(), 0);
    int current = 0;
    double space = firstPage;
    double body = firstPage;
    bool hasBody = false;
    BandFlow rest; // the part of a cut band still to place
    bool cut = false;
    const auto newPage = [&](const BandFlow& opening) {
        ++current;
        // The page that opens with this band loses its reprinted header height from its body.
        body = page - opening.reprintOnNewPage;
        space = body;
        hasBody = false;
    };
    // i advances only when a band, or the last piece of a cut band, is placed. NextPage and a cut
    // repeat the loop on the same i.
    for (std::size_t i = 0; i < bands.size();) {
        std::vector<const BandFlow*> ahead;
        ahead.push_back(cut ? &rest : &bands[i]);
        for (std::size_t j = i + 1; j < bands.size(); ++j)
            ahead.push_back(&bands[j]);
        switch (decide(ahead, space, body, hasBody)) {
        case Decision::Place:
            if (!cut)
                pages[i] = current;
            space -= ahead.front()->height;
            hasBody = true;
            cut = false;
            ++i;
            break;
        case Decision::NextPage:
            newPage(*ahead.front());
            break;
        case Decision::Split:
            // No room is left above the cut. On a page that already has something, the band simply
            // moves on.
            if (space <= kTolerance) { // nothing fits above the cut
                if (hasBody) {
                    newPage(*ahead.front());
                    break;
                }
                // On an empty page, placing the band as it stands keeps the loop from opening new
                // pages forever.
                if (!cut) // and nothing on the page yet: it stands as it is
                    pages[i] = current;
                space = 0;
                hasBody = true;
                cut = false;
                ++i;
                break;
            }
            if (!cut)
                pages[i] = current;
            // Example: page body 100 and a band of 250 on an empty page. Two cuts leave 150 and
            // then 50, and the 50 is placed on the third page; pages[i] stays 0, the page the band
            // started on.
            rest = *ahead.front();
            rest.height -= space;
            // The remainder keeps with nothing, so chain rules never push it off the page it
            // continues on.
            rest.keepWithNext = false;
            rest.keepWithPrevious = false;
            cut = true;
            newPage(rest);
            break;
        }
    }
    return pages;
}

} // namespace zarno::report
