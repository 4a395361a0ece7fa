#pragma once
// Where pages break, decided from band heights alone, so the rules can be tested without laying
// anything out. The paginator asks decide() about the band at the front of what is left to place
// (with the bands laid out after it, as far as the rules look); paginate() runs the same rules
// over a whole list and returns the page each band starts on.
//
// Rules, in this order:
// - A band that fits in the space left is placed, unless it starts a kept chain that does not fit
//   while the chain would fit on a page of its own: then the page breaks before it. A chain runs
//   on from a band that keeps with the next one (a group header, down to the first detail line)
//   and on to each band that keeps with the previous one (group footers after the group's last
//   line), so a footer never opens a page with all its group's lines on the page before: the last
//   line goes over with it.
// - A band taller than the space left moves to the next page whole when it fits on a page of its
//   own; one taller than a page (or one that meets a page with nothing on it yet) is cut where
//   the space ends and goes on at the top of the next page.
// - Nothing is moved off a page that has nothing on it yet.
//
// Heights in millimetres.

#include <cstddef>
#include <vector>

namespace zarno::report {

struct BandFlow
{
    double height = 0;
    bool keepWithNext = false;     // a group header
    bool keepWithPrevious = false; // a group footer
    // What prints again at the top of a page this band opens (the headers of the groups it
    // continues).
    double reprintOnNewPage = 0;
    bool startsNewSource = false; // the first band of a sub-report: no chain runs across it
};

class PageBreaker
{
public:
    enum class Decision
    {
        Place,     // put it on this page
        NextPage,  // end the page before it
        Split      // cut it where the space ends
    };

    // `ahead` holds the band to decide on first, then the bands after it that are known.
    static Decision decide(const std::vector<const BandFlow*>& ahead, double spaceLeft, double pageBody,
                           bool pageHasBody);
    // The height of the chain that starts at ahead[0] (ahead[0] alone when it keeps with nothing).
    static double chainHeight(const std::vector<const BandFlow*>& ahead);

    // The page (0-based) on which each band starts, `firstPage` and `page` being the body
    // heights of the first page and of the others.
    static std::vector<int> paginate(const std::vector<BandFlow>& bands, double firstPage, double page);
};

} // namespace zarno::report
