#pragma once
// The reference report of the engine's figures (a dense A4 table of 7 pt lines, about 90 rows of
// 8 columns a page, two group levels with running sums, "page n of m" in the footer) and its
// floor: the same rows read and the same detail strings drawn by QPdfWriter with no layout.
// Shared by the engine's bench and the Shipping Report bench, which compares against the floor.

#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ctime>

namespace zarno::report::bench {

// CPU time of this process, in milliseconds.
class CpuClock
{
public:
    void start() { m_start = now(); }
    qint64 elapsed() const { return static_cast<qint64>(now() - m_start); }
    double nsecsElapsed() const { return (now() - m_start) * 1e6; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    double m_start = 0;
};

constexpr int kRowsPerPage = 88; // what the reference layout fits, measured once

extern const QStringList kColumns;
QVariant cell(int row, int column);
QString cellText(const QVariant& value, int column);

struct ReferenceReport
{
    MemoryPipeline rows;
    Report report;

    explicit ReferenceReport(int pages);
};

// CPU seconds of the floor writing `pages` pages to `path`.
double floorSeconds(int pages, const QString& path);

// Peak resident memory of this process's own image (VmHWM), in MB. A child's ru_maxrss is no use
// here: Linux carries the peak of the image it replaced across execve, and a child spawned from
// the bench starts as the bench.
double peakResidentMb();

} // namespace zarno::report::bench
